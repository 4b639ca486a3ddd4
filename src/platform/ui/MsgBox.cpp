#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {
MsgBoxSeam::Answerer answerer;

// The program's main window: boxes stand over it, whichever window asked.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    return QApplication::activeWindow();
}

// A message box wide enough for its whole title beside the window buttons,
// centred on the main window.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // The box sets its own fixed size again whenever its layout asks, after it
    // is shown as well; the title's width must win every time.
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widenForTitle();
        return handled;
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        widenForTitle();
        if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
            QRect placed = frameGeometry();
            placed.moveCenter(over->frameGeometry().center());
            move(placed.topLeft());
        }
    }

private:
    // QMessageBox fixes the box's size for its text each time it lays itself
    // out; the title only ever widens that fixed size. width() is not the size
    // to widen: under a window manager it can for a moment be a size the window
    // system reports late (the one the box was made with), and fixing the size
    // from it made a box narrower than its text.
    void widenForTitle()
    {
        QLayout* grid = layout();
        if (!grid)
            return;
        // Title bars commonly set their text in bold and a little larger; the
        // icon and three window buttons stand beside it.
        QFont titleFont = font();
        titleFont.setBold(true);
        if (titleFont.pointSizeF() > 0)
            titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
        int wanted = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + fontMetrics().height() * 8;
        if (const QScreen* shown = screen())
            wanted = std::min(wanted, shown->availableGeometry().width() - 40);
        if (wanted <= minimumWidth())
            return;
        const int least = grid->totalMinimumSize().height();
        setFixedSize(wanted, grid->hasHeightForWidth() ? std::max(grid->totalHeightForWidth(wanted), least) : least);
    }
};

}  // namespace

void MsgBoxSeam::setAnswerer(Answerer a)
{
    answerer = std::move(a);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    MsgBoxRequest request{prompt, style, title};
    if (answerer)
        return answerer(request);

    CentredMessageBox box(mainWindow());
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
