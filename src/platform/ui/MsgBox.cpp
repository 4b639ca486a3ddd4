#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MsgBoxSeam::Answerer answerer;
}

void MsgBoxSeam::setAnswerer(Answerer a)
{
    answerer = std::move(a);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    MsgBoxRequest request{prompt, style, title};
    if (answerer)
        return answerer(request);

    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // a title or path is never read as markup
    box.setText(QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    box.setWindowTitle(title);
    switch (request.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (request.buttons()) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    if (request.secondIsDefault() && box.buttons().size() >= 2) {
        const QMessageBox::StandardButton second = request.buttons() == vbOKCancel ? QMessageBox::Cancel : QMessageBox::No;
        box.setDefaultButton(second);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    case QMessageBox::Cancel: return vbCancel;
    default: return vbOK;
    }
}
