#pragma once

#include <QWidget>
#include <memory>

class PictureBox;
class QLabel;
class QTimer;

namespace media {
class SoundDevice;
}

// The set list's player panel (picPlayer): the title of the song whose sound
// file is open and four picture buttons that drive the sound device mm. Play,
// pause and stop show their pressed picture for one second. Hidden until a
// sound is opened; the panel owns its device and closes it when it goes.
class SoundPlayerPanel : public QWidget {
    Q_OBJECT
public:
    explicit SoundPlayerPanel(QWidget* parent = nullptr);
    ~SoundPlayerPanel() override;

    // Closes any open sound, opens the file and shows the panel; nothing plays yet.
    void openSound(const QString& title, const QString& soundFile);

    QLabel* lblPlayTitle;
    PictureBox* imgPlay;
    PictureBox* imgPause;
    PictureBox* imgS;
    PictureBox* imgClose;
    PictureBox* imgPlay2;   // pressed pictures, over their buttons
    PictureBox* imgPause2;
    PictureBox* imgS2;
    QTimer* playerTimer;
    std::unique_ptr<media::SoundDevice> mm;  // made when the first sound opens

public Q_SLOTS:
    void imgPlay_Click();
    void imgPause_Click();
    void imgS_Click();
    void imgClose_Click();
    void playerTimer_Timer();

private:
    void press(PictureBox* pressed);
};
