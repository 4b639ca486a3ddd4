#include "platform/ui/CommonDialog.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Handler.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {
CommonDialogSeam::Chooser chooser;

// How much wider than listWidth the file list must be to show every visible
// column whole, its scroll bar beside them.
int missingWidth(const QFileDialog& dialog, const QTreeView& files, int listWidth)
{
    const QHeaderView* header = files.header();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i))
            columns += header->sectionSize(i);
    const int scrollBar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return columns + scrollBar + 2 * files.frameWidth() - listWidth;
}

void growWithinScreen(QFileDialog& dialog, int width, int height)
{
    if (const QScreen* screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        width = std::min(width, room.width() * 9 / 10);
        height = std::min(height, room.height() * 9 / 10);
    }
    dialog.resize(std::max(width, dialog.width()), std::max(height, dialog.height()));
}

// The dialog opens wide enough for the whole of its name, size, type and
// date columns beside the side bar, and tall enough for a good page of files.
// Once a folder's files are listed, the columns widen to their texts (a
// type's name, a date in the user's format) and the dialog with them.
void sizeToShowEveryColumn(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    const QSize hint = dialog.sizeHint();
    int width = hint.width();
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files) {
        // What the list lacks at the hinted size.
        width += std::max(0, missingWidth(dialog, *files, files->sizeHint().width()));
    }
    const int lines = dialog.fontMetrics().height();
    growWithinScreen(dialog, width, std::max(hint.height(), lines * 30));

    auto* listed = dialog.findChild<QFileSystemModel*>();
    if (!files || !listed)
        return;
    QPointer<QTreeView> list(files);
    connectHandler(listed, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, list](const QString&) {
        if (!list)
            return;
        for (int i = 0; i < list->header()->count(); ++i) {
            if (list->header()->isSectionHidden(i))
                continue;
            // Widened to the texts, never narrowed.
            const int before = list->columnWidth(i);
            list->resizeColumnToContents(i);
            if (list->columnWidth(i) < before)
                list->setColumnWidth(i, before);
        }
        const int missing = missingWidth(dialog, *list, list->width());
        if (missing <= 0)
            return;
        const int before = dialog.width();
        growWithinScreen(dialog, before + missing, dialog.height());
        // On a screen too small for all of it the name column gives way: a
        // chosen file's whole name stands in the file name box.
        const int lacking = missing - (dialog.width() - before);
        if (lacking > 0) {
            const int least = std::max(list->header()->sectionSizeHint(0), list->fontMetrics().averageCharWidth() * 16);
            list->setColumnWidth(0, std::max(least, list->columnWidth(0) - lacking));
        }
    });
}

// The program's filter read as pairs of a description and its patterns:
// "Text Files(*.txt, *.rtf)|*.txt;*.rtf" gives one filter of two patterns.
struct NameFilter {
    QString description;
    QStringList patterns;
};

QList<NameFilter> nameFilters(const QString& filter)
{
    QList<NameFilter> result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        NameFilter f{parts.at(i).trimmed(), {}};
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty())
                f.patterns << pattern.trimmed();
        result << f;
    }
    return result;
}

// The one extension a filter names ("*.set" gives "set"); empty when it names
// several, or a pattern that is not one extension ("*.*").
QString soleExtension(const QList<NameFilter>& filters, int index)
{
    if (index < 1 || index > filters.size() || filters.at(index - 1).patterns.size() != 1)
        return {};
    const QString& pattern = filters.at(index - 1).patterns.first();
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = pattern.mid(2);
    for (const QChar ch : extension)
        if (QStringView(u"*?[] ").contains(ch))
            return {};
    return extension;
}

// A saved file gets its filter's extension unless its name already ends in it,
// so that it shows in the Open list of its kind ("Set For 03.08.26" included).
// A name ending in another extension of the same kind of file keeps it:
// "Sunday.html" is not made "Sunday.html.htm".
QString withExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        return path;
    const QMimeType kind =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("name.") + extension, QMimeDatabase::MatchExtension);
    if (!kind.isDefault() && kind.suffixes().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + extension;
}

// Asked by the program itself, after the extension is on, so that the question
// is about the file that is really written, whichever dialog Qt shows.
bool replaceAgreed(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return true;
    const QString question = QStringLiteral("%1 already exists.\rDo you want to replace it?");
    return MsgBox(question.arg(QDir::toNativeSeparators(path)), vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

}  // namespace

void CommonDialogSeam::setChooser(Chooser c)
{
    chooser = std::move(c);
}

QStringList CommonDialog::qtFilters(const QString& filter)
{
    // Qt reads a filter's patterns from inside its last brackets, split at
    // blanks only: the brackets get the pattern part, whatever the description
    // held there ("Text Files(*.txt, *.rtf)" would list no .txt file).
    QStringList result;
    // "*.*" names every file, but Qt would list only names holding a dot.
    for (const NameFilter& f : nameFilters(filter)) {
        QStringList qtPatterns = f.patterns;
        for (QString& pattern : qtPatterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        const QString patterns = qtPatterns.isEmpty() ? QStringLiteral("*") : qtPatterns.join(QLatin1Char(' '));
        QString description = f.description;
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
        else
            description += QStringLiteral(" (%1)").arg(patterns);
        result << description;
    }
    return result;
}

bool CommonDialog::ShowOpen()
{
    return show(Mode::Open);
}

bool CommonDialog::ShowSave()
{
    return show(Mode::Save);
}

bool CommonDialog::ShowIn(Mode mode, const QString& folder, const QString& filter)
{
    CancelError = true;
    Flags = cdlOFNOverwritePrompt;
    Filter = filter;
    InitDir = ProgramFolder::file(folder);
    return show(mode);
}

std::optional<QStringList> CommonDialog::choose(Mode mode, bool multi, const QString& fileName,
                                                const QString& initDir, int* filterIndex) const
{
    if (chooser) {
        if (*filterIndex < 1 || *filterIndex > nameFilters(Filter).size())
            *filterIndex = 1;
        return chooser({mode, fileName, Filter, initDir, DialogTitle,
                        Flags | (multi ? int(cdlOFNAllowMultiselect) : 0), CancelError});
    }

    QFileDialog dialog(QApplication::activeWindow(), DialogTitle);
    dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile
                                          : (multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    // The program asks before replacing, about the name with its extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (*filterIndex >= 1 && *filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(*filterIndex - 1));
    }
    const QFileInfo preset(fileName);
    if (!initDir.isEmpty())
        dialog.setDirectory(initDir);
    else if (preset.isAbsolute())
        dialog.setDirectory(preset.absolutePath());
    if (!fileName.isEmpty())
        dialog.selectFile(preset.fileName());
    sizeToShowEveryColumn(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles();
}

bool CommonDialog::show(Mode mode)
{
    const bool multi = (Flags & cdlOFNAllowMultiselect) && mode == Mode::Open;
    // Multiple selection belongs to the use that asked for it only.
    Flags &= ~cdlOFNAllowMultiselect;

    QString presetName = FileName;
    QString presetDir = InitDir;
    for (;;) {
        int filterIndex = FilterIndex;
        const std::optional<QStringList> chosen = choose(mode, multi, presetName, presetDir, &filterIndex);
        if (!chosen || chosen->isEmpty())
            return false;
        QStringList paths;
        for (const QString& path : *chosen)
            paths << QFileInfo(path).absoluteFilePath();
        if (mode == Mode::Save) {
            const QString typed = paths.first();
            paths.first() = withExtension(typed, soleExtension(nameFilters(Filter), filterIndex));
            // No shows the dialog again, on the name and folder just chosen.
            if ((Flags & cdlOFNOverwritePrompt) && !replaceAgreed(paths.first())) {
                presetName = typed;
                presetDir = QFileInfo(typed).absolutePath();
                continue;
            }
        }
        fileNames_.clear();
        for (const QString& path : paths)
            fileNames_ << QDir::toNativeSeparators(path);
        FileName = fileNames_.first();
        lastFolder_ = QFileInfo(FileName).absolutePath();
        return true;
    }
}

QString CommonDialog::lastFolder() const
{
    return QDir::toNativeSeparators(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
}

bool CommonDialog::ShowHelp()
{
    return HelpViewer::show(HelpFile);
}
