/*
 * Turns a grid range into the e-mail body through the hand-over file: either the HTML is rewritten
 * in memory and written once, or the grid exports the file and it is read back.
 */
#include "email/EmailHandOver.h"

#include "email/HandOverFile.h"
#include "email/frmEmail.h"
#include "platform/grid/HtmlExport.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/WindowRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

frmEmail* refuse(const QString& file, const QString& why)
{
    // why finishes the sentence that starts "the message file", and the path is shown with native
    // separators.
    MsgBox(QStringLiteral("The e-mail could not be prepared: the message file %1 %2")
               .arg(QDir::toNativeSeparators(file), why),
           vbExclamation);
    return nullptr;
}

}  // namespace

frmEmail* handOverToEmail(fpSpread& grid, int col1, int row1, int col2, int row2, const EmailHandOverOptions& options)
{
    const QString file = HandOverFile::path();
    QString error;
    std::optional<QStringList> lines;
    if (options.rewriteLine) {
        // The export is rewritten before it is stored, so the file is written once.
        lines = HandOverFile::splitLines(
            QString::fromUtf8(grid::HtmlExport::page(grid.grid().addressed(), col1, row1, col2, row2)));
        for (QString& line : *lines)
            line = options.rewriteLine(line);
        // After rewriting, the lines are joined into one element, so the file and the message box
        // both hold a single line.
        lines = QStringList{HandOverFile::joined(*lines)};
        if (!HandOverFile::writeLines(file, *lines, &error))
            return refuse(file, QStringLiteral("could not be written.\n\n") + error);
    } else {
        if (!grid.exportRangeToHtml(col1, row1, col2, row2, file))
            return refuse(file, QStringLiteral("could not be written."));
        // readLines splits at carriage returns, so joining the lines below drops the line ends.
        lines = HandOverFile::readLines(file, &error);
        if (!lines)
            return refuse(file, QStringLiteral("could not be read.\n\n") + error);
    }

    // The window is opened only after the body exists, so a failure above leaves any open e-mail
    // window as it was.
    auto* email = WindowRegistry::instance().open<frmEmail>();
    if (options.subject)
        email->txtSubject->setText(*options.subject);
    email->txtMsg->setPlainText(HandOverFile::joined(*lines));
    email->txtMsg->setReadOnly(true);
    if (options.showAddNote)
        email->cmdAddNote->setVisible(true);
    email->showChild();
    return email;
}
