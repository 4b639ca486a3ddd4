/*
 * Tests AtomicFile, which writes a file so the target holds either its old or its new content, and
 * the temporary files such a write can leave. A write killed in a forked child shows that the old
 * file stays whole. The same case shows that the leftover temporary is hidden from listings by
 * extension and from FileCopy, and that removeStale removes it only once it is old. Refused
 * targets and the naming rule for temporaries are checked separately.
 */
#include "platform/core/AtomicFile.h"

#include "library/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Includes hidden and system entries, so a dot-named temporary shows up in the listings that check
// nothing was left behind.
const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", which matches no expected content here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs a save of `size` bytes in a child process that the system kills once
// 64 KB are written: what a crash or power cut in mid-save leaves behind.
void saveKilledMidway(const QString& path, qsizetype size)
{
    const QByteArray content(size, 'n');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Limits the child's file size to 64 KB; writing past it raises SIGXFSZ, whose default
        // action ends the process, so a larger save stops partway.
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        AtomicFile::write(path, content);
        // _exit skips the test framework's exit handling in the child; reaching it means the write
        // was not stopped, which the parent's check then reports.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFSIGNALED is true only when the child ended by a signal, as the size limit causes.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not stopped";
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("03-01-26.set"));
    ASSERT_TRUE(AtomicFile::write(target, "old"));
    // Owner-only permissions, so the last check shows whether the replaced file kept them.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    ASSERT_TRUE(AtomicFile::write(target, "new"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(everything), QStringList{QStringLiteral("03-01-26.set")});
    EXPECT_FALSE(QFileInfo(target).permissions() & QFile::ReadOther) << "a replaced file keeps its permissions";
}

TEST(AtomicFile, AFolderOrAMissingFolderIsRefusedAndLeavesNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("a.set"));
    QString error;
    // A folder at the target path is refused with a message, and a target inside a folder that
    // does not exist is refused as well.
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("a.set")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("none/b.set")), "x"));
    EXPECT_EQ(QDir(dir.path()).entryList(everything), QStringList{QStringLiteral("a.set")});
}

// A save killed midway keeps the old file whole, and what it leaves is shown by
// no listing by extension, copied by no backup, and cleared once it is stale.
TEST(AtomicFile, ASaveKilledMidwayLeavesATemporaryThatNothingTakes)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("03-01-26.set"));
    ASSERT_TRUE(AtomicFile::write(target, "the old set"));
    saveKilledMidway(target, 1 << 20);
    EXPECT_EQ(readFile(target), "the old set");

    const QStringList all = QDir(dir.path()).entryList(everything);
    ASSERT_EQ(all.size(), 2) << all.join(QLatin1Char(' ')).toStdString();
    // Picks whichever of the two entries is not the set file.
    const QString left = all.at(all.at(0) == QLatin1String("03-01-26.set") ? 1 : 0);
    EXPECT_TRUE(AtomicFile::isTemporary(left)) << left.toStdString();
    // The temporary's name starts with a dot and ends in .quirevale-tmp, so neither a "*.set"
    // filter, even with hidden files, nor a plain file listing, which leaves out dot-files, shows
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.set")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("03-01-26.set")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("03-01-26.set")});

    QTemporaryDir backup;
    // The copy must return an empty list and leave only the set file in the backup.
    EXPECT_TRUE(FileCopy::copyFolderContents(dir.path(), backup.path()).isEmpty());
    EXPECT_EQ(QDir(backup.path()).entryList(everything), QStringList{QStringLiteral("03-01-26.set")});

    // Fresh, it may still be a save in progress; after ten minutes it is stale.
    EXPECT_EQ(AtomicFile::removeStale(dir.path()), 0);
    QFile leftFile(dir.filePath(left));
    ASSERT_TRUE(leftFile.open(QIODevice::ReadWrite));
    // Backdates the temporary by eleven minutes, so removeStale counts it as stale and returns
    // one.
    ASSERT_TRUE(leftFile.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60), QFileDevice::FileModificationTime));
    leftFile.close();
    EXPECT_EQ(AtomicFile::removeStale(dir.path()), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(everything), QStringList{QStringLiteral("03-01-26.set")});
}

TEST(AtomicFile, OnlyItsOwnTemporariesCount)
{
    // Only names that start with a dot and end in ".quirevale-tmp" are taken; a name missing
    // either part, or using another suffix, is not.
    for (const char* name : {".a.set.Ab12Cd.quirevale-tmp", ".x.quirevale-tmp"})
        EXPECT_TRUE(AtomicFile::isTemporary(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.set", ".hidden.set", "a.set.quirevale-tmp", ".a.set.tmp", "lsl"})
        EXPECT_FALSE(AtomicFile::isTemporary(QString::fromLatin1(name))) << name;
}

}  // namespace
