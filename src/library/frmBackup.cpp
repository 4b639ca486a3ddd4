#include "library/frmBackup.h"

#include "common/LastPlayed.h"
#include "common/Records.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Handler.h"
#include "platform/core/Failure.h"
#include "platform/core/ProgramFolder.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <filesystem>

namespace {

struct Item {
    QString caption;
    QString folder;  // the data folder; empty for the database
    QString backupName, restoreName, backupLine, restoreLine;
    QString extension;  // of the files the data folder holds
};

const std::array<Item, 4>& items()
{
    static const std::array<Item, 4> all{{
        {QStringLiteral("Database"), QString(), QStringLiteral("Copy Database Here"),
         QStringLiteral("Restore Database From"), QStringLiteral("Copied Database To: "),
         QStringLiteral("Restored Database To: ")},
        {QStringLiteral("Saved Sets"), QStringLiteral("saved sets"), QStringLiteral("Copy Saved Sets Here"),
         QStringLiteral("Restore Saved Sets From"), QStringLiteral("Copied Saved Sets To: "),
         QStringLiteral("Restored Saved Sets To: "), QStringLiteral("set")},
        {QStringLiteral("Set Designs"), QStringLiteral("set designs"), QStringLiteral("Copy Set Designs Here"),
         QStringLiteral("Restore Set Designs From"), QStringLiteral("Copied Set Designs To: "),
         QStringLiteral("Restored Set Designs To: "), QStringLiteral("sdl")},
        {QStringLiteral("Schedules"), QStringLiteral("schedules"), QStringLiteral("Copy Schedules Here"),
         QStringLiteral("Restore Schedules From"), QStringLiteral("Copied Schedules To: "),
         QStringLiteral("Restored Schedules To: "), QStringLiteral("scd")},
    }};
    return all;
}

const QString databaseFile = QStringLiteral("db1.mdb");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

FileCopy::Problem problem(int number, const QString& text)
{
    return FileCopy::Problem{number, text};
}

// The first lines of a long report: a refusal is read in a box, not searched.
QString briefly(const QString& text)
{
    constexpr int kLines = 3;
    constexpr int kChars = 300;
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool more = lines.size() > kLines;
    lines = lines.mid(0, kLines);
    QString result = lines.join(QLatin1Char('\n'));
    if (result.size() > kChars)
        result = result.left(kChars) + QStringLiteral("...");
    else if (more)
        result += QStringLiteral("\n...");
    return result;
}

// SQLite's quick check of every page: empty when the database reads back
// whole, else the first of what it found.
QString databaseDamage(db::Connection& connection)
{
    try {
        db::Recordset rs = connection.query(QStringLiteral("PRAGMA quick_check"));
        const QString verdict = rs.atEnd() ? QString() : rs.text(0);
        return verdict == QLatin1String("ok") ? QString() : briefly(verdict);
    } catch (const Failure& failure) {
        return briefly(failure.text());
    }
}

// A candidate for restore must open as our database and read back whole.
bool usableDatabase(const QString& path, QString* why)
{
    db::Connection probe;
    if (!probe.open(path, databaseSchema(), why)) {
        *why = briefly(*why);
        return false;
    }
    const QString damage = databaseDamage(probe);
    if (!damage.isEmpty()) {
        *why = QStringLiteral("The file %1 is damaged: %2").arg(shown(path), damage);
        return false;
    }
    return true;
}

// Opens dbConnection on db1.mdb again. Its failure is thrown, never passed
// over: nothing afterwards can work without the database.
void reopenDatabase()
{
    QString error;
    if (!Module1::openDatabase(&error))
        throw Failure(Failure::DatabaseError, error);
}

// Puts a checked candidate in place of db1.mdb and reopens dbConnection on it.
// Whatever goes wrong, the old database is back in place and open.
QList<FileCopy::Problem> replaceDatabase(const QString& candidate)
{
    const QString ours = Module1::databasePath();
    const QString previous = ours + QStringLiteral(".previous");
    std::error_code ec;
    std::filesystem::remove(fsPath(previous), ec);

    QString error;
    dbConnection.close();
    std::filesystem::create_hard_link(fsPath(ours), fsPath(previous), ec);
    if (ec && !QFile::copy(ours, previous)) {
        std::filesystem::remove(fsPath(candidate), ec);
        reopenDatabase();
        return {problem(FileCopy::PathFileAccessError,
                        QStringLiteral("The current database could not be set aside in %1; it has not been "
                                       "changed.")
                            .arg(shown(previous)))};
    }
    std::filesystem::rename(fsPath(candidate), fsPath(ours), ec);
    if (ec) {
        const QString reason = QString::fromStdString(ec.message());
        std::filesystem::remove(fsPath(candidate), ec);
        std::filesystem::remove(fsPath(previous), ec);
        reopenDatabase();
        return {problem(FileCopy::PathFileAccessError,
                        QStringLiteral("The database %1 could not be replaced: %2. It has not been changed.")
                            .arg(shown(ours), reason))};
    }
    if (!Module1::openDatabase(&error)) {
        std::filesystem::rename(fsPath(previous), fsPath(ours), ec);
        reopenDatabase();
        return {problem(Failure::DatabaseError,
                        QStringLiteral("The restored database could not be opened: %1. The previous database "
                                       "is back in place.")
                            .arg(error))};
    }
    std::filesystem::remove(fsPath(previous), ec);
    return {};
}

}  // namespace

frmBackup::frmBackup(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Backup Files"));
    resize(Twips::toPixels(4200), Twips::toPixels(3300));

    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        ckBU[i] = new QCheckBox(items()[i].caption, this);
        ckBU[i]->setObjectName(QStringLiteral("ckBU_%1").arg(i));
        layout->addWidget(ckBU[i]);
    }
    auto* buttons = new QHBoxLayout;
    cmdBack = new QPushButton(QStringLiteral("Save"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdRestore = new QPushButton(QStringLiteral("Restore"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdRestore);
    layout->addLayout(buttons);

    lblReformatDB = new PictureBox(QStringLiteral("Reformat Database"), this);
    lblReformatDB->setObjectName(QStringLiteral("lblReformatDB"));
    lblReformatDB->setTextFormat(Qt::PlainText);
    lblReformatDB->setCursor(Qt::PointingHandCursor);
    QFont link = lblReformatDB->font();
    link.setUnderline(true);
    lblReformatDB->setFont(link);
    QPalette palette = lblReformatDB->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    lblReformatDB->setPalette(palette);
    layout->addWidget(lblReformatDB);
    TabOrder::set({ckBU[0], ckBU[1], ckBU[2], ckBU[3], cmdBack, cmdRestore, lblReformatDB});

    connectHandler(cmdBack, &QPushButton::clicked, this, &frmBackup::cmdBack_Click);
    connectHandler(cmdRestore, &QPushButton::clicked, this, &frmBackup::cmdRestore_Click);
    connectHandler(lblReformatDB, &PictureBox::clicked, this, &frmBackup::lblReformatDB_Click);
}

void frmBackup::cmdBack_Click()
{
    copyTicked(Direction::Backup);
}

void frmBackup::cmdRestore_Click()
{
    copyTicked(Direction::Restore);
}

void frmBackup::copyTicked(Direction direction)
{
    const bool backup = direction == Direction::Backup;
    CommonDialog& cd = frmMDI::instance()->cd;
    QString message;
    QList<FileCopy::Problem> failures;

    for (int i = 0; i < 4; ++i) {
        if (!ckBU[i]->isChecked())
            continue;
        const Item& item = items()[i];
        cd.CancelError = true;
        cd.FileName = backup ? item.backupName : item.restoreName;
        // Where the dialog was last used, never the folder the program was started from.
        cd.InitDir = cd.lastFolder();
        // Only the folder of the chosen name counts, for a restore too: the
        // name offered never exists there, and an open dialog takes only a
        // file that does, through whatever filter the last use left. A restore
        // only reads what is chosen, so it asks about replacing nothing; the
        // flags are left as they were found.
        const int flagsFound = cd.Flags;
        if (!backup)
            cd.Flags &= ~CommonDialog::cdlOFNOverwritePrompt;
        const bool chosen = cd.ShowSave();
        cd.Flags |= flagsFound & CommonDialog::cdlOFNOverwritePrompt;
        if (!chosen)
            continue;
        QString folder = QFileInfo(cd.FileName).absolutePath();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');

        QString line;
        QList<FileCopy::Problem> problems;
        try {
            problems = backup ? backupItem(i, folder, &line) : restoreItem(i, folder, &line);
        } catch (const Failure& failure) {
            problems = {problem(failure.number(), failure.text())};
        }
        if (problems.isEmpty())
            message += line;
        for (const FileCopy::Problem& p : problems)
            failures << problem(p.number, item.caption + QStringLiteral(": ") + p.text);
    }

    if (!message.isEmpty())
        MsgBox(message, vbOKOnly, QStringLiteral("Copy(s) Sucessfull!"));
    if (failures.isEmpty())
        return;
    QString report;
    for (const FileCopy::Problem& failure : failures)
        report += QStringLiteral("Error Number %1\n%2%3\n")
                      .arg(failure.number)
                      .arg(backup ? QStringLiteral("Description: ") : QStringLiteral("Description "), failure.text);
    report += QStringLiteral("Please Contact Quirevale");
    if (backup)
        MsgBox(report, vbOKOnly | vbCritical, QStringLiteral("Error"));
    else
        MsgBox(report, vbOKOnly, QStringLiteral("Quirevale"));
}

QList<FileCopy::Problem> frmBackup::backupItem(int index, const QString& folder, QString* line)
{
    const Item& item = items()[index];
    if (item.folder.isEmpty()) {
        const QString target = folder + databaseFile;
        if (FileCopy::sameEntry(target, Module1::databasePath()))
            return {problem(FileCopy::PathFileAccessError,
                            QStringLiteral("%1 is the program's own database; choose another folder.").arg(shown(target)))};
        // A damaged database is not copied: it would replace a good backup.
        // (Checked here rather than at start-up: on a large library the check
        // takes a good part of the start-up time.)
        const QString damage = databaseDamage(dbConnection);
        if (!damage.isEmpty())
            return {problem(Failure::DatabaseError,
                            QStringLiteral("The database is damaged and was not backed up: %1\nPlease restore the "
                                           "database from a backup (Restore, with Database ticked).")
                                .arg(damage))};
        // A snapshot through SQLite holds every committed change, whatever
        // the journal keeps beside the file.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            return {problem(FileCopy::PathFileAccessError,
                            QStringLiteral("No temporary folder for the copy: %1").arg(scratch.errorString()))};
        const QString snapshot = scratch.filePath(databaseFile);
        try {
            dbConnection.execute(QStringLiteral("VACUUM INTO ?"), {snapshot});
        } catch (const Failure& failure) {
            return {problem(failure.number(), QStringLiteral("The database could not be read: %1").arg(failure.text()))};
        }
        FileCopy::Problem failed;
        if (!FileCopy::copyFile(snapshot, target, &failed))
            return {failed};
        *line = item.backupLine + shown(folder) + QStringLiteral("\n\n");
        return {};
    }

    const QString target = folder + item.folder;
    const QString source = ProgramFolder::file(item.folder);
    // Checked before the folder is made: a backup folder inside the data
    // folder would take copies of itself.
    if (FileCopy::liesWithin(target, source) || FileCopy::liesWithin(folder, source))
        return {problem(FileCopy::PathFileAccessError,
                        QStringLiteral("%1 is the program's own folder or lies in it; choose another folder.")
                            .arg(shown(target)))};
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
        return {problem(FileCopy::PathFileAccessError, QStringLiteral("The folder %1 could not be created.").arg(shown(target)))};
    // A data folder the program folder lacks holds nothing to copy.
    if (QFileInfo(source).isDir()) {
        const QList<FileCopy::Problem> problems = FileCopy::copyFolderContents(source, target);
        if (!problems.isEmpty())
            return problems;
    }
    *line = item.backupLine + shown(target) + QStringLiteral("\n\n");
    return {};
}

QList<FileCopy::Problem> frmBackup::restoreItem(int index, const QString& folder, QString* line)
{
    const Item& item = items()[index];
    if (item.folder.isEmpty()) {
        const QString source = folder + databaseFile;
        const QString ours = Module1::databasePath();
        if (QFileInfo(source).isDir())
            return {problem(FileCopy::PathFileAccessError,
                            QStringLiteral("%1 is a folder, not a database file. The database has not been changed.")
                                .arg(shown(source)))};
        if (!QFileInfo(source).isFile())
            return {problem(FileCopy::FileNotFound,
                            QStringLiteral("There is no %1 in %2. The database has not been changed.")
                                .arg(databaseFile, shown(folder)))};
        if (FileCopy::sameEntry(source, ours))
            return {problem(FileCopy::PathFileAccessError,
                            QStringLiteral("%1 is the program's own database; choose the folder of a backup.")
                                .arg(shown(source)))};
        const QString candidate = ours + QStringLiteral(".restore");
        QFile::remove(candidate);
        FileCopy::Problem failed;
        if (!FileCopy::copyFile(source, candidate, &failed)) {
            QFile::remove(candidate);
            failed.text += QStringLiteral(" The database has not been changed.");
            return {failed};
        }
        QString why;
        if (!usableDatabase(candidate, &why)) {
            QFile::remove(candidate);
            return {problem(Failure::DatabaseError,
                            QStringLiteral("%1 cannot be restored. %2 The database has not been changed.")
                                .arg(shown(source), why.replace(candidate, source)))};
        }
        const QList<FileCopy::Problem> problems = replaceDatabase(candidate);
        if (!problems.isEmpty())
            return problems;
        *line = item.restoreLine + shown(folder) + QStringLiteral("\n\n");
        return {};
    }

    QString source = folder;
    source.chop(1);
    const QString target = ProgramFolder::file(item.folder);
    if (!QFileInfo(source).isDir())
        return {problem(FileCopy::PathNotFound, QStringLiteral("The folder %1 was not found.").arg(shown(source)))};
    if (FileCopy::liesWithin(target, source))
        return {problem(FileCopy::PathFileAccessError,
                        QStringLiteral("%1 is the program's own folder or holds it; choose the folder of a backup.")
                            .arg(shown(source)))};
    // Without one file of the kind right in it, the folder is no backup of
    // this item (an empty folder, the backup's own folder with the database,
    // the home folder): its contents must not be copied in.
    if (QDir(source).entryList({QStringLiteral("*.") + item.extension}, QDir::Files).isEmpty())
        return {problem(FileCopy::FileNotFound,
                        QStringLiteral("There are no %1 in %2. Please open the \"%1\" folder that the backup made. "
                                       "The %1 have not been changed.")
                            .arg(item.folder, shown(folder)))};
    const QList<FileCopy::Problem> problems = FileCopy::copyFolderContents(source, target);
    if (!problems.isEmpty())
        return problems;
    *line = item.restoreLine + shown(source) + QStringLiteral("\n\n");
    return {};
}

void frmBackup::lblReformatDB_Click()
{
    const QString warning = QStringLiteral("Clicking 'YES' below will erase all ") +
                            QStringLiteral("the information in the database.\n\nPROCEED WITH CAUTION");
    // No is the default: Enter must never empty the database.
    if (MsgBox(warning, vbYesNo | vbDefaultButton2, QStringLiteral("WARNING!")) != vbYes)
        return;
    {
        // Every play goes one by one past the kept latest plays: seconds on
        // a large library.
        BusyPointer busy;
        // All of it or none of it.
        db::Connection::Transaction transaction(dbConnection);
        dbConnection.execute(QStringLiteral("DELETE FROM songs"));
        dbConnection.execute(QStringLiteral("DELETE FROM categories WHERE name <> ?"), {QStringLiteral("Hymns")});
        // Emptied first, so that no deleted play makes a song's row be counted again.
        if (LastPlayed::kept(dbConnection))
            dbConnection.execute(QStringLiteral("DELETE FROM last_played"));
        dbConnection.execute(QStringLiteral("DELETE FROM played_on"));
        dbConnection.execute(QStringLiteral("DELETE FROM schedule"));
        dbConnection.execute(QStringLiteral("DELETE FROM personell"));
        dbConnection.execute(QStringLiteral("DELETE FROM vacation"));
        transaction.commit();
    }
    MsgBox(QStringLiteral("Your database is empty."), vbInformation);
}
