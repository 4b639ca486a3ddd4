#include "platform/ui/CommonDialog.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Handler.h"
#include "platform/ui/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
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

}  // namespace

void CommonDialogSeam::setChooser(Chooser c)
{
    chooser = std::move(c);
}

QStringList CommonDialog::qtFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(QLatin1Char('(')))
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

bool CommonDialog::show(Mode mode)
{
    const bool multi = (Flags & cdlOFNAllowMultiselect) && mode == Mode::Open;
    // Multiple selection belongs to the use that asked for it only.
    Flags &= ~cdlOFNAllowMultiselect;

    std::optional<QStringList> chosen;
    if (chooser) {
        chosen = chooser({mode, FileName, Filter, InitDir, DialogTitle,
                          Flags | (multi ? int(cdlOFNAllowMultiselect) : 0), CancelError});
    } else {
        QFileDialog dialog(QApplication::activeWindow(), DialogTitle);
        dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile
                                              : (multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
        if (!(Flags & cdlOFNOverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = qtFilters(Filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            if (FilterIndex >= 1 && FilterIndex <= filters.size())
                dialog.selectNameFilter(filters.at(FilterIndex - 1));
        }
        const QFileInfo preset(FileName);
        if (!InitDir.isEmpty())
            dialog.setDirectory(InitDir);
        else if (preset.isAbsolute())
            dialog.setDirectory(preset.absolutePath());
        if (!FileName.isEmpty())
            dialog.selectFile(preset.fileName());
        sizeToShowEveryColumn(dialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles();
    }

    if (!chosen || chosen->isEmpty())
        return false;
    fileNames_.clear();
    for (const QString& path : *chosen)
        fileNames_ << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    FileName = fileNames_.first();
    lastFolder_ = QFileInfo(FileName).absolutePath();
    return true;
}

QString CommonDialog::lastFolder() const
{
    return QDir::toNativeSeparators(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
}

bool CommonDialog::ShowHelp()
{
    return HelpViewer::show(HelpFile);
}
