#pragma once

#include <QString>
#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace media {

// What the sound preview asks of a player, and nothing more: name a file,
// open it, play from where it stands, pause, stop, close. A file that cannot
// be opened or played gives no message; it plays nothing.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual void open() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
};

// The sound device over Qt Multimedia's player, on the default audio output.
class MediaPlayerDevice : public SoundDevice {
public:
    MediaPlayerDevice();
    ~MediaPlayerDevice() override;

    void setFileName(const QString& path) override;
    void open() override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;

    // For tests that watch the real player.
    const QMediaPlayer& player() const { return *player_; }

private:
    QString fileName_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

// A new sound device: the real one, or what a test put in its place.
std::unique_ptr<SoundDevice> makeSoundDevice();

namespace SoundSeam {
// Tests hand out their own devices (to record the commands a window gives);
// an empty function restores the real device.
using Factory = std::function<std::unique_ptr<SoundDevice>()>;
void setFactory(Factory factory);
}  // namespace SoundSeam

}  // namespace media
