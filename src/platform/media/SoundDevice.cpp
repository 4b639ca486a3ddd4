/*
 * Implements the sound device over a Qt media player, plus a seam: makeSoundDevice hands out
 * whatever a test installed through SoundSeam::setFactory, and otherwise builds a
 * MediaPlayerDevice that owns its own audio output and player.
 */
#include "platform/media/SoundDevice.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

namespace {
SoundSeam::Factory& factory()
{
    // A function-local static, built on first use; while it is an empty function, no test device
    // is installed.
    static SoundSeam::Factory f;
    return f;
}
}  // namespace

MediaPlayerDevice::MediaPlayerDevice()
    : output_(std::make_unique<QAudioOutput>()), player_(std::make_unique<QMediaPlayer>())
{
    player_->setAudioOutput(output_.get());
}

MediaPlayerDevice::~MediaPlayerDevice()
{
    player_->stop();
}

void MediaPlayerDevice::setFileName(const QString& path)
{
    fileName_ = path;
}

void MediaPlayerDevice::open()
{
    // An empty file name clears the source instead of pointing the player at an empty path.
    player_->setSource(fileName_.isEmpty() ? QUrl() : QUrl::fromLocalFile(fileName_));
}

void MediaPlayerDevice::play()
{
    // The player reports "playing" even for a file it could not read; such a file plays nothing.
    const QMediaPlayer::MediaStatus status = player_->mediaStatus();
    if (status == QMediaPlayer::NoMedia || status == QMediaPlayer::InvalidMedia)
        return;
    player_->play();
}

void MediaPlayerDevice::pause()
{
    player_->pause();
}

void MediaPlayerDevice::stop()
{
    player_->stop();
}

void MediaPlayerDevice::close()
{
    player_->stop();
    // Clearing the source releases the file; a later play() then sees NoMedia and does nothing
    // until open() is called again.
    player_->setSource(QUrl());
}

std::unique_ptr<SoundDevice> makeSoundDevice()
{
    // The emptiness test on the std::function decides between the test's device and the real one.
    if (factory())
        return factory()();
    return std::make_unique<MediaPlayerDevice>();
}

void SoundSeam::setFactory(Factory f)
{
    factory() = std::move(f);
}

}  // namespace media
