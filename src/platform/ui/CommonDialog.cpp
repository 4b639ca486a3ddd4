#include "platform/ui/CommonDialog.h"

#include "platform/ui/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
CommonDialogSeam::Chooser chooser;
}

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
