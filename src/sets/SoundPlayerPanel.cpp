/*
 * Builds the player panel from a label, seven picture boxes and a one-second timer, and routes the
 * clicks on the pictures to the sound device. A click on play, pause or stop shows that button's
 * pressed picture over it and starts the timer, and the timer's first tick hides every pressed
 * picture again. The device is made at the first openSound and reused for each later sound; both
 * the close button and destruction stop and close it.
 */
#include "sets/SoundPlayerPanel.h"

#include "platform/media/SoundDevice.h"
#include "platform/ui/Handler.h"
#include "platform/ui/PictureBox.h"

#include <QGridLayout>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kIconSize = 24;

// Raised pictures take clicks and show a hand cursor; pressed ones start hidden, sunken and filled
// with the mid palette colour, and appear only through press.
PictureBox* picture(QWidget* parent, QStyle::StandardPixmap icon, bool pressed)
{
    auto* box = new PictureBox(parent);
    box->setPixmap(parent->style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
    box->setAlignment(Qt::AlignCenter);
    // Four pixels on each side of the 24-pixel icon, so every box is 32 by 32.
    box->setFixedSize(kIconSize + 8, kIconSize + 8);
    if (pressed) {
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setBackgroundRole(QPalette::Mid);
        box->setAutoFillBackground(true);
        box->setFocusPolicy(Qt::NoFocus);  // shown a moment over its button, which keeps the keyboard
        box->hide();
    } else {
        box->setFrameStyle(QFrame::Panel | QFrame::Raised);
        box->setCursor(Qt::PointingHandCursor);
    }
    return box;
}

}  // namespace

SoundPlayerPanel::SoundPlayerPanel(QWidget* parent) : QWidget(parent)
{
    lblPlayTitle = new QLabel(this);
    lblPlayTitle->setTextFormat(Qt::PlainText);
    imgPlay = picture(this, QStyle::SP_MediaPlay, false);
    imgPause = picture(this, QStyle::SP_MediaPause, false);
    imgS = picture(this, QStyle::SP_MediaStop, false);
    imgClose = picture(this, QStyle::SP_DialogCloseButton, false);
    imgPlay2 = picture(this, QStyle::SP_MediaPlay, true);
    imgPause2 = picture(this, QStyle::SP_MediaPause, true);
    imgS2 = picture(this, QStyle::SP_MediaStop, true);
    playerTimer = new QTimer(this);
    playerTimer->setInterval(1000);

    // Each pressed picture shares its button's cell and covers it while shown.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblPlayTitle, 0, 0, 1, 5);
    layout->addWidget(imgPlay, 1, 0);
    layout->addWidget(imgPlay2, 1, 0);
    layout->addWidget(imgPause, 1, 1);
    layout->addWidget(imgPause2, 1, 1);
    layout->addWidget(imgS, 1, 2);
    layout->addWidget(imgS2, 1, 2);
    layout->addWidget(imgClose, 1, 3);
    // Column 4 takes all spare width, which keeps the four buttons packed at the left.
    layout->setColumnStretch(4, 1);
    // The panel stays hidden until openSound shows it.
    hide();

    connectHandler(imgPlay, &PictureBox::clicked, this, &SoundPlayerPanel::imgPlay_Click);
    connectHandler(imgPause, &PictureBox::clicked, this, &SoundPlayerPanel::imgPause_Click);
    connectHandler(imgS, &PictureBox::clicked, this, &SoundPlayerPanel::imgS_Click);
    connectHandler(imgClose, &PictureBox::clicked, this, &SoundPlayerPanel::imgClose_Click);
    connectHandler(playerTimer, &QTimer::timeout, this, &SoundPlayerPanel::playerTimer_Timer);
}

SoundPlayerPanel::~SoundPlayerPanel()
{
    if (mm) {
        mm->stop();
        mm->close();
    }
}

void SoundPlayerPanel::openSound(const QString& title, const QString& soundFile)
{
    lblPlayTitle->setText(title);
    // The device is made once and kept; each later sound reuses it after the sound before it is
    // closed.
    if (!mm)
        mm = media::makeSoundDevice();
    mm->close();
    mm->setFileName(soundFile);
    mm->open();
    show();
}

void SoundPlayerPanel::press(PictureBox* pressed)
{
    pressed->show();
    // Raising keeps the pressed picture above its button whatever the stacking order of the shared
    // grid cell.
    pressed->raise();
    // start restarts a running timer, so after quick presses on different buttons all pressed
    // pictures disappear together, one second after the last press.
    playerTimer->start();
}

void SoundPlayerPanel::imgPlay_Click()
{
    press(imgPlay2);
    if (mm)
        mm->play();
}

void SoundPlayerPanel::imgPause_Click()
{
    press(imgPause2);
    if (mm)
        mm->pause();
}

void SoundPlayerPanel::imgS_Click()
{
    press(imgS2);
    if (mm)
        mm->stop();
}

void SoundPlayerPanel::imgClose_Click()
{
    if (mm) {
        mm->stop();
        mm->close();
    }
    // The device is kept, not destroyed, so the next openSound reuses it.
    hide();
}

void SoundPlayerPanel::playerTimer_Timer()
{
    // Stopping at the first tick makes the timer act once for each press.
    playerTimer->stop();
    imgPlay2->hide();
    imgPause2->hide();
    imgS2->hide();
}
