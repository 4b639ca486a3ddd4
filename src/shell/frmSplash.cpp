/*
 * Builds the start-up splash as a child window. The constructor paints a fixed-size picture, lays
 * the version label across its foot and wires the timer and the picture's click. Form_Load then
 * fills in the version, removes the frame, centres the window over the main window's client area
 * and starts the timer. The first timer tick, a key press or a click on the picture each end in
 * closeChild.
 */
#include "shell/frmSplash.h"

#include "shell/frmMDI.h"
#include "platform/ui/Handler.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace {

// Fills the whole size with a diagonal gradient from the top-left to the bottom-right corner, then
// draws the title in white, centred in all but the bottom 40 pixels, so it stays clear of the
// version label.
QPixmap splashPicture(const QSize& size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(32, 48, 96));
    gradient.setColorAt(1, QColor(96, 128, 192));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Serif"), 30, QFont::Bold);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Quirevale"));
    return picture;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : ChildWindow(parent), Image1(new PictureBox(this)), lblVersion(new QLabel(this)), t(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Quirevale"));
    setFixedSize(Twips::toPixels(8085), Twips::toPixels(2805));
    // The picture covers the whole window and is painted at the window's size, so the fixed size
    // must be set before these two lines.
    Image1->setGeometry(rect());
    Image1->setPixmap(splashPicture(size()));
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setText(QStringLiteral("Version"));
    lblVersion->setFont(QFont(QStringLiteral("Arial Black"), 12, QFont::Black));
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A strip 30 pixels high that starts 40 pixels above the bottom edge, in the part the title
    // leaves clear.
    lblVersion->setGeometry(0, height() - 40, width(), 30);
    lblVersion->setAlignment(Qt::AlignCenter);
    t->setInterval(3000);
    // The timer repeats, but t_Timer stops it at the first tick, so the splash closes only once.
    t->setSingleShot(false);
    setFocusPolicy(Qt::StrongFocus);
    // Every key goes to the window itself, which closes on any of them.
    Image1->setFocusPolicy(Qt::NoFocus);
    connectHandler(t, &QTimer::timeout, this, &frmSplash::t_Timer);
    connectHandler(Image1, &PictureBox::clicked, this, &frmSplash::Image1_Click);
}

void frmSplash::Form_Load()
{
    // Replaces the placeholder text the constructor set with the build's version string.
    lblVersion->setText(QStringLiteral("Version ") + QStringLiteral(QUIREVALE_VERSION));
    // A splash has no title bar and no window buttons.
    if (QMdiSubWindow* f = frame())
        f->setWindowFlags(Qt::FramelessWindowHint);
    // The window is shown and centred only when a main window exists. The offsets are half the
    // difference between the client area and the outer size; for example, a client area 1000 wide
    // and an outer width of 540 give x = 230.
    if (frmMDI* mdi = frmMDI::instance()) {
        showChild();
        moveChild((mdi->clientWidth() - outerSize().width()) / 2, (mdi->clientHeight() - outerSize().height()) / 2);
    }
    t->start();
}

void frmSplash::t_Timer()
{
    // Stops the repeating timer before closing, so it cannot fire a second time.
    t->stop();
    closeChild();
}

void frmSplash::Form_KeyPress(int)
{
    closeChild();
}

void frmSplash::Image1_Click()
{
    closeChild();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    Form_KeyPress(event->key());
}
