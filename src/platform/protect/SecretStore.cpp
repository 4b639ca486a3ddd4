/*
 * Seals short secrets such as the mail password with libsodium's secretbox, under a random
 * per-user key kept in a file, and opens them again. protect reads the key file, or makes it on
 * first use, and returns the prefix followed by the base64 of nonce, tag and ciphertext. unprotect
 * reverses this and gives no value for any text, key or tag that does not check out. Both start
 * the library before touching the key. The key lives in a Key object that zeroes itself when the
 * call ends.
 */
#include "platform/protect/SecretStore.h"

#include "platform/core/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretStore {

namespace {

// Every sealed value starts with this marker; unprotect strips it before base64 decoding.
const QString Prefix = QStringLiteral("qvp1:");
const QString KeyFileName = QStringLiteral("mail.key");
// Code passed with every Failure thrown from this file.
constexpr int KeyFailure = 75;  // path/file access error

// Wipes the key from memory when it goes out of scope.
class Key {
public:
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    Key() = default;
    // Copying is forbidden, so no second, unwiped copy of the key bytes can exist.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

void startSodium()
{
    if (sodium_init() < 0)
        throw Failure(KeyFailure, QStringLiteral("The cipher library could not be started."));
}

QString keyPath()
{
    return QDir(keyFolder()).filePath(KeyFileName);
}

// Reads the key file; false when it is missing or not a key.
bool readKey(Key& key)
{
    const QByteArray path = QFile::encodeName(keyPath());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The file must be a regular file of exactly the key length, read in one call; a short, long
    // or irregular file counts as no key.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == off_t(sizeof key.bytes)
              && ::read(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes);
    // Someone loosened the file's mode: take it back to the user alone.
    if (ok && (info.st_mode & 077))
        ::fchmod(fd, 0600);
    ::close(fd);
    return ok;
}

// Makes the folder (user only when we create it) and a new key file, written
// beside the target with mode 0600 from the start and linked into place, so
// a key that another process made meanwhile is never replaced.
void makeKey(Key& key)
{
    const QString folder = keyFolder();
    QDir dir(folder);
    if (!dir.exists()) {
        // Parent folders get default modes; only the key folder itself is created owner-only.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // A failed mkdir is accepted when the folder exists afterwards, for instance one made
        // meanwhile by another process.
        if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !dir.exists())
            throw Failure(KeyFailure, QStringLiteral("The folder %1 for the password key could not be made.").arg(folder));
    }
    randombytes_buf(key.bytes, sizeof key.bytes);
    const QByteArray target = QFile::encodeName(keyPath());
    // The process id in the name keeps two processes from writing the same temporary file; a
    // leftover under this name is removed first so O_EXCL can succeed.
    const QByteArray temporary = target + ".new" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Failure(KeyFailure, QStringLiteral("The password key could not be written in %1: %2")
                                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    const bool written = ::write(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes) && ::fsync(fd) == 0;
    ::close(fd);
    // link refuses with EEXIST rather than replacing an existing key file.
    const bool linked = written && ::link(temporary.constData(), target.constData()) == 0;
    // errno is saved before unlink can change it.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return;
    // Another process placed its key first: its key is read back over the random bytes, so both
    // processes seal with the same key.
    if (written && linkError == EEXIST && readKey(key))
        return;
    throw Failure(KeyFailure, QStringLiteral("The password key could not be written in %1.").arg(folder));
}

}  // namespace

QString keyFolder()
{
    const QString overridden = qEnvironmentVariable("QUIREVALE_KEY_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool isProtected(const QString& text)
{
    return text.startsWith(Prefix);
}

QString protect(const QString& plaintext)
{
    startSodium();
    Key key;
    if (!readKey(key))
        makeKey(key);
    const QByteArray message = plaintext.toUtf8();
    // Layout: the nonce first, then secretbox_easy writes tag and ciphertext after it; a 5-byte
    // password gives 24 + 16 + 5 = 45 bytes.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.bytes);
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> unprotect(const QString& text)
{
    if (!isProtected(text))
        return std::nullopt;
    // Strict decoding: any character outside base64 gives no value instead of a partial decode.
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(Prefix.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& sealed = *decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus tag cannot hold a sealed message.
    if (sealed.size() < overhead)
        return std::nullopt;
    startSodium();
    Key key;
    // No key is made here: a fresh key could not open text sealed under an earlier one.
    if (!readKey(key))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    // The tag is checked before any plaintext is written; a wrong key or altered text fails and
    // gives no value.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, key.bytes) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

}  // namespace SecretStore
