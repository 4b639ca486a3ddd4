#include "platform/ui/CommonDialog.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {
CommonDialogSeam::Chooser chooser;

// The dialog opens wide enough for the whole of its name, size, type and
// date columns beside the side bar, and tall enough for a good page of files.
void sizeToShowEveryColumn(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    const QSize hint = dialog.sizeHint();
    int width = hint.width();
    const auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files) {
        const QHeaderView* header = files->header();
        int columns = 0;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                columns += header->sectionSize(i);
        // What the list lacks at the hinted size, plus room for its scroll bar.
        const int scrollBar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int missing = columns + scrollBar + 2 * files->frameWidth() - files->sizeHint().width();
        width += std::max(0, missing);
    }
    const int lines = dialog.fontMetrics().height();
    int height = std::max(hint.height(), lines * 30);
    if (const QScreen* screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        width = std::min(width, room.width() * 9 / 10);
        height = std::min(height, room.height() * 9 / 10);
    }
    dialog.resize(width, height);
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
