#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The program's one shared open/save dialog. Its properties stay from one use
// to the next: a use sets what it needs and finds the rest as the last use
// left it. A cancel always comes back as false, whatever CancelError says, so
// every caller simply ends its command. A save whose filter names one
// extension ("*.set") puts it on a name that does not end in it, and asks
// before replacing (cdlOFNOverwritePrompt) about that file, through MsgBox.
class CommonDialog {
public:
    enum FlagBits {
        cdlOFNOverwritePrompt = 0x2,
        cdlOFNHideReadOnly = 0x4,
        cdlOFNAllowMultiselect = 0x200,
        cdlOFNFileMustExist = 0x1000,
        cdlOFNExplorer = 0x80000,
    };
    enum class Mode { Open, Save };

    QString FileName;
    QString Filter;       // "Set Files (*.set)|*.set|All Files (*.*)|*.*"
    QString InitDir;
    QString DialogTitle;
    int Flags = 0;
    bool CancelError = false;
    int FilterIndex = 1;
    int MaxFileSize = 260;
    int HelpCommand = 0;
    QString HelpFile;

    // Show the dialog; true when the user chose a file (FileName then holds its
    // full path), false when cancelled.
    bool ShowOpen();
    bool ShowSave();
    // Shows the dialog on one of the program's own folders ("saved sets"); a
    // save asks before it replaces a file. FileName stays as the caller left it.
    bool ShowIn(Mode mode, const QString& folder, const QString& filter);
    // Every file of a multiple selection; just FileName otherwise.
    QStringList FileNames() const { return fileNames_; }
    // The folder of the last file chosen; the user's home folder before any.
    QString lastFolder() const;

    // Shows HelpFile; false when it cannot be read.
    bool ShowHelp();

    // The filter in the form Qt's dialog takes ("Set Files (*.set);;All Files (*.*)").
    static QStringList qtFilters(const QString& filter);

private:
    bool show(Mode mode);
    // One showing of the dialog (or the test's chooser); filterIndex comes back
    // as the filter the user chose.
    std::optional<QStringList> choose(Mode mode, bool multi, const QString& fileName, const QString& initDir,
                                      int* filterIndex) const;
    QStringList fileNames_;
    QString lastFolder_;
};

namespace CommonDialogSeam {
// What a test sees of a shown dialog, and how it answers: a list of chosen
// paths, or nothing for a cancel. An empty function restores the real dialog.
struct Request {
    CommonDialog::Mode mode;
    QString fileName, filter, initDir, title;
    int flags;
    bool cancelError;
};
using Chooser = std::function<std::optional<QStringList>(const Request&)>;
void setChooser(Chooser chooser);
}  // namespace CommonDialogSeam
