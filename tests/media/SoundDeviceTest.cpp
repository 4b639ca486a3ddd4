/*
 * Plays a generated WAV and several unplayable files through media::MediaPlayerDevice, watching
 * its underlying QMediaPlayer. Results come in asynchronously, so each check pumps the Qt event
 * loop through waitFor until the player reaches the expected state or a deadline passes. The first
 * test opens, plays, stops and closes a real tone file, and tolerates a machine with no audio
 * output. The second feeds missing, non-audio, random-byte and empty file names, and expects none
 * of them to reach the playing state.
 */
#include "platform/media/SoundDevice.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

// Half a second of a quiet tone: 8 kHz, 16-bit mono PCM.
QByteArray shortWav()
{
    // The buffer holds 8000 bytes, which is 4000 16-bit samples, so at 8000 samples per second the
    // tone lasts half a second.
    const int rate = 8000;
    QByteArray samples(rate, '\0');
    // Fills exactly rate / 2 = 4000 samples. An amplitude of 2000 out of the 16-bit limit of 32767
    // keeps the tone quiet.
    for (int i = 0; i < rate / 2; ++i)
        qToLittleEndian(qint16(2000 * std::sin(i * 0.3)), samples.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body
    // (8 + 16) and the data chunk header (8), which is 36 bytes plus the sample bytes.
    u32(36 + quint32(samples.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is 8000 samples × 2 bytes = 16000, and the block align that follows is 2 bytes per
    // mono frame.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

// Polls `done` and runs queued events for up to 20 ms between checks. It re-checks once after the
// deadline, so a state reached on the last pass still counts as success.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class SoundDeviceTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString file = dir_.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    }
    QTemporaryDir dir_;
};

TEST_F(SoundDeviceTest, WavFileOpensPlaysAndStopsThroughTheRealPlayer)
{
    media::MediaPlayerDevice device;
    const QMediaPlayer& player = device.player();
    device.setFileName(write("tone.wav", shortWav()));
    device.open();
    // Loading finishes asynchronously, so the status must reach LoadedMedia before anything is
    // asserted. The failure message shows the status number and the player's error text.
    ASSERT_TRUE(waitFor([&] { return player.mediaStatus() == QMediaPlayer::LoadedMedia; }))
        << "status " << int(player.mediaStatus()) << ": " << player.errorString().toStdString();
    EXPECT_EQ(player.playbackState(), QMediaPlayer::StoppedState) << "opening plays nothing";
    EXPECT_EQ(player.error(), QMediaPlayer::NoError);

    device.play();
    const bool playing = waitFor([&] { return player.playbackState() == QMediaPlayer::PlayingState; });
    // A playback failure is forgiven only when no audio output exists at all. With an output
    // present, failing to play is a test failure.
    if (!playing && QMediaDevices::audioOutputs().isEmpty()) {
        std::cout << "[ SKIPPED  ] This machine has no audio output: the playing step was skipped; "
                     "the file opened.\n";
    } else {
        EXPECT_TRUE(playing) << player.errorString().toStdString();
        device.stop();
        EXPECT_TRUE(waitFor([&] { return player.playbackState() == QMediaPlayer::StoppedState; }));
    }

    device.close();
    // Closing must clear the player's source as well as leave it stopped.
    EXPECT_TRUE(player.source().isEmpty());
    EXPECT_EQ(player.playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(SoundDeviceTest, MissingOrForeignFilesPlayNothingAndFailQuietly)
{
    QByteArray noise(20000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    // The four cases are a file that was never created, plain text named .wav, random-looking
    // bytes named .mp3, and an empty name.
    const QStringList files = {dir_.filePath("gone.wav"), write("text.wav", "not a sound at all\n"),
                               write("noise.mp3", noise), QString()};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        media::MediaPlayerDevice device;
        device.setFileName(file);
        device.open();
        // The wait's result is ignored. The call only gives the player up to 3 s to leave
        // LoadingMedia, whether it loads or fails.
        waitFor([&] { return device.player().mediaStatus() != QMediaPlayer::LoadingMedia; }, 3000);
        device.play();
        QCoreApplication::processEvents();
        EXPECT_NE(device.player().playbackState(), QMediaPlayer::PlayingState);
        // Pause, stop and close follow a failed open, so they must be harmless when nothing is
        // playing.
        device.pause();
        device.stop();
        device.close();
    }
}

}  // namespace
