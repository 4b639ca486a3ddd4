/*
 * Tests SecretStore, which turns a password into protected text and back with a key file kept in a
 * folder. Each fixture instance points QUIREVALE_KEY_DIR at a fresh temporary folder in SetUp and
 * restores the previous value in TearDown, so tests never share a key. The suites check several
 * things: the round trip for varied passwords, that repeated protection differs, the key file's
 * size and permissions, and where the key folder is by default. A table of spoiling cases must
 * each make unprotect return nullopt, either by altering the stored text or by disturbing the key
 * file.
 */
#include "platform/core/ProgramFolder.h"
#include "platform/protect/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Each test gets its own key folder through QUIREVALE_KEY_DIR.
class SecretStoreTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // qgetenv yields a null array when the variable is unset, which lets TearDown tell "unset"
        // apart from "set".
        previous_ = qgetenv("QUIREVALE_KEY_DIR");
        useKeyFolder(dir_.filePath(QStringLiteral("keys")));
    }
    void TearDown() override
    {
        if (previous_.isNull())
            qunsetenv("QUIREVALE_KEY_DIR");
        else
            qputenv("QUIREVALE_KEY_DIR", previous_);
    }

    static void useKeyFolder(const QString& folder) { qputenv("QUIREVALE_KEY_DIR", QFile::encodeName(folder)); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("keys/mail.key")); }
    // Returns only the permission bits, such as 0600, or -1 when stat fails, so a missing file
    // never matches an expected mode.
    static int mode(const QString& path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

class RoundTripTest : public SecretStoreTest, public ::testing::WithParamInterface<QString> {};

TEST_P(RoundTripTest, Protect_UnprotectGivesThePasswordBack)
{
    const QString stored = SecretStore::protect(GetParam());
    EXPECT_TRUE(SecretStore::isProtected(stored));
    // The check is skipped for the empty password because every string contains the empty string.
    if (!GetParam().isEmpty()) {
        EXPECT_FALSE(stored.contains(GetParam()));
    }
    EXPECT_EQ(SecretStore::unprotect(stored), std::optional<QString>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(SecretStoreTest, RoundTripTest,
                         ::testing::Values(QString(), QStringLiteral("hymn"), QStringLiteral("Pässwörd 🎵;'\"\\"),
                                           QString(QStringLiteral("long")).repeated(300)));

TEST_F(SecretStoreTest, Protect_SamePasswordGivesDifferentTextEachTime)
{
    // Protecting the same password twice must give different text, so protect cannot be
    // deterministic.
    EXPECT_NE(SecretStore::protect(QStringLiteral("hymn")), SecretStore::protect(QStringLiteral("hymn")));
}

TEST_F(SecretStoreTest, Key_IsMadeOnceAndReadableByTheUserOnly)
{
    // The key file must not exist until the first protect call creates it.
    ASSERT_FALSE(QFile::exists(keyFile()));
    const QString first = SecretStore::protect(QStringLiteral("hymn"));
    ASSERT_TRUE(QFile::exists(keyFile()));
    EXPECT_EQ(mode(keyFile()), 0600);
    EXPECT_EQ(mode(dir_.filePath(QStringLiteral("keys"))), 0700);
    const QByteArray key = contents(keyFile());
    EXPECT_EQ(key.size(), 32);

    SecretStore::protect(QStringLiteral("other"));
    // A second protect must reuse the existing 32-byte key rather than rewrite it, and text
    // protected earlier must still come back.
    EXPECT_EQ(contents(keyFile()), key) << "a second protect replaced the key";
    EXPECT_EQ(SecretStore::unprotect(first), std::optional<QString>(QStringLiteral("hymn")));
    // Only mail.key may remain in the folder, so no temporary or extra files are left behind.
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("keys"))).entryList(QDir::Files), QStringList({"mail.key"}));
}

TEST_F(SecretStoreTest, Key_LoosenedModeIsTakenBackToTheUser)
{
    const QString stored = SecretStore::protect(QStringLiteral("hymn"));
    // Widens the key file to 0644 (owner read and write, group and others read). Unprotect must
    // still succeed and put the mode back to 0600.
    QFile::setPermissions(keyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther);
    EXPECT_EQ(SecretStore::unprotect(stored), std::optional<QString>(QStringLiteral("hymn")));
    EXPECT_EQ(mode(keyFile()), 0600);
}

TEST_F(SecretStoreTest, KeyFolder_IsOutsideTheProgramFolderByDefault)
{
    // Clears the override so the default folder is used. TearDown restores the saved value
    // afterwards.
    qunsetenv("QUIREVALE_KEY_DIR");
    const QString folder = QDir::cleanPath(SecretStore::keyFolder());
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.startsWith(QDir::cleanPath(ProgramFolder::path()))) << folder.toStdString();
}

struct SpoilCase {
    const char* name;
    // Receives the freshly protected text and the running fixture, and returns the text to pass to
    // unprotect. Some cases return it unchanged and disturb the key instead.
    std::function<QString(const QString& stored, SecretStoreTest& test)> spoil;
};

// Exposes the fixture's helpers to the table below.
class UnprotectTest : public SecretStoreTest, public ::testing::WithParamInterface<SpoilCase> {
public:
    QString key() const { return keyFile(); }
    QString folder(const QString& name) const { return dir_.filePath(name); }
};

TEST_P(UnprotectTest, Unprotect_GivesNothingForWhatWillNotDecipher)
{
    const QString stored = SecretStore::protect(QStringLiteral("hymn"));
    // Spoiling runs after protect, so any change made to the key file affects only the unprotect
    // call.
    const QString spoiled = GetParam().spoil(stored, *this);
    EXPECT_EQ(SecretStore::unprotect(spoiled), std::nullopt);
}

// Puts 'A' at the index, or 'B' when the character already was 'A', so the text always changes.
// The index must lie inside the string.
QString flipCharacter(const QString& text, qsizetype at)
{
    QString spoiled = text;
    spoiled[at] = spoiled[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    return spoiled;
}

INSTANTIATE_TEST_SUITE_P(
    SecretStoreTest, UnprotectTest,
    ::testing::Values(
        SpoilCase{"AlteredCipherText", [](const QString& s, SecretStoreTest&) { return flipCharacter(s, s.size() - 6); }},
        SpoilCase{"AlteredNonce", [](const QString& s, SecretStoreTest&) { return flipCharacter(s, 8); }},
        SpoilCase{"Truncated", [](const QString& s, SecretStoreTest&) { return s.left(20); }},
        SpoilCase{"NotBase64", [](const QString&, SecretStoreTest&) { return QStringLiteral("qvp1:!!not base64!!"); }},
        SpoilCase{"PlainOldPassword", [](const QString&, SecretStoreTest&) { return QStringLiteral("hymn"); }},
        SpoilCase{"AnotherUsersKey",
                  [](const QString& s, SecretStoreTest& t) {
                      // The cast holds because spoil is only called from UnprotectTest with *this.
                      auto& test = static_cast<UnprotectTest&>(t);
                      // Switching the folder and protecting once creates a second, different key
                      // there, and unprotect then reads that key.
                      SecretStoreTest::useKeyFolder(test.folder(QStringLiteral("other")));
                      SecretStore::protect(QStringLiteral("makes the other key"));
                      return s;
                  }},
        SpoilCase{"KeyFileLost",
                  [](const QString& s, SecretStoreTest& t) {
                      QFile::remove(static_cast<UnprotectTest&>(t).key());
                      return s;
                  }},
        SpoilCase{"KeyFileDamaged",
                  [](const QString& s, SecretStoreTest& t) {
                      QFile file(static_cast<UnprotectTest&>(t).key());
                      file.open(QIODevice::Append);
                      // Appending one byte leaves a 33-byte key file.
                      file.write("x");
                      return s;
                  }}),
    [](const ::testing::TestParamInfo<SpoilCase>& info) { return std::string(info.param.name); });

TEST_F(SecretStoreTest, IsProtected_TellsOldPlainValuesApart)
{
    EXPECT_FALSE(SecretStore::isProtected(QStringLiteral("hymn")));
    // Plain passwords and the null string must both read as unprotected.
    EXPECT_FALSE(SecretStore::isProtected(QString()));
    EXPECT_TRUE(SecretStore::isProtected(SecretStore::protect(QStringLiteral("hymn"))));
}

}  // namespace
