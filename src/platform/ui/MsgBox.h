#pragma once

#include <QString>
#include <functional>

// Every message box of the program goes through MsgBox. A box's style is one
// number adding a set of buttons, an icon and the default button
// (vbYesNo | vbQuestion | vbDefaultButton2): each call states its whole box in
// one argument, and MsgBoxRequest takes the parts apart again.
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,  // the second button answers Enter
};

enum MsgBoxResult {
    vbOK = 1,
    vbCancel = 2,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxRequest {
    QString prompt;
    int style = vbOKOnly;
    QString title;

    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0xF0; }
    bool secondIsDefault() const { return (style & vbDefaultButton2) != 0; }
};

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QStringLiteral("Quirevale"));

namespace MsgBoxSeam {
// Tests answer boxes instead of the user; an empty function restores the real boxes.
using Answerer = std::function<int(const MsgBoxRequest&)>;
void setAnswerer(Answerer answerer);
}  // namespace MsgBoxSeam
