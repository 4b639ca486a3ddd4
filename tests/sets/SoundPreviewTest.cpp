/*
 * Checks the sound preview panel of the set list window through a recording device, installed as
 * the sound factory, which logs each command a device receives. Set-up fills the song list with
 * three songs of one category: one with a sound file, one whose file lies in another folder, and
 * one with none. Clicking column 6 of a song row opens the panel on that song's sound. The panel's
 * buttons send commands to the device and show their pressed picture until the panel's one-second
 * timer ticks. Closing the panel or the window stops and closes the sound.
 */
#include "common/SharedRows.h"
#include "platform/grid/fpSpread.h"
#include "platform/media/SoundDevice.h"
#include "platform/ui/PictureBox.h"
#include "sets/SoundPlayerPanel.h"
#include "sets/frmSetList.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace {

// Writes down every command a window gives its sound device.
class RecordingDevice : public media::SoundDevice {
public:
    // The log is shared with the fixture, so entries outlast each device the window creates and
    // drops.
    explicit RecordingDevice(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
    void setFileName(const QString& path) override { *log_ << "file " + path; }
    void open() override { *log_ << "open"; }
    void play() override { *log_ << "play"; }
    void pause() override { *log_ << "pause"; }
    void stop() override { *log_ << "stop"; }
    void close() override { *log_ << "close"; }

private:
    std::shared_ptr<QStringList> log_;
};

class SoundPreviewTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Every device the window creates writes to the fixture's one log.
        media::SoundSeam::setFactory([log = log] { return std::make_unique<RecordingDevice>(log); });
        exec("INSERT INTO categories (name) VALUES ('Worship')");
        exec("INSERT INTO songs (title, cat1, playlist, soundFile) VALUES "
             "('Still', 'Worship', 'Current', '/music/still.mp3'), "
             "('Señor''s Song', 'Worship', 'Current', '/music/gone/señor.wav'), "
             "('Quiet', 'Worship', 'Current', '')");
        mdi().show();
        w = WindowRegistry::instance().open<frmSetList>();
        w->showChild();
        w->cmbCat1->setCurrentIndex(w->cmbCat1->findText("Worship"));
        // The click handler is called directly after setting the combo, so the song list fills as
        // it would on a user's choice.
        w->cmbCat1_Click();
    }
    void TearDown() override
    {
        ProgramFolderFixture::TearDown();
        // Restored after the base tear-down, so the default factory is back before the next test.
        media::SoundSeam::setFactory({});
    }

    // Finds a song's row by its title in column 2, so tests do not depend on list order.
    int rowOf(const QString& title) { return w->fpSongList1->findInColumn(2, title); }
    bool anyPressedShown() const
    {
        const SoundPlayerPanel* p = w->picPlayer;
        return !p->imgPlay2->isHidden() || !p->imgPause2->isHidden() || !p->imgS2->isHidden();
    }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    frmSetList* w = nullptr;
};

TEST_F(SoundPreviewTest, SoundIconOpensThePanelWithTheTitleAndPlaysNothing)
{
    ASSERT_TRUE(w->picPlayer->isHidden());
    const int row = rowOf("Still");
    w->fpSongList1_Click(6, row);
    EXPECT_FALSE(w->picPlayer->isHidden());
    EXPECT_EQ(w->picPlayer->lblPlayTitle->text(), "Still");
    // The device is closed before the new file is set and opened, even when nothing was open, and
    // nothing is played.
    EXPECT_EQ(*log, (QStringList{"close", "file /music/still.mp3", "open"}));
    EXPECT_EQ(pickedSongRow, row) << "the click also picks the song";

    // Another song's sound in the same panel: the first closes, the title follows.
    log->clear();
    w->fpSongList1_Click(6, rowOf("Señor's Song"));
    EXPECT_EQ(w->picPlayer->lblPlayTitle->text(), "Señor's Song");
    // The path is passed on as stored, even though the file may not be where it says.
    EXPECT_EQ(*log, (QStringList{"close", "file /music/gone/señor.wav", "open"}));
}

TEST_F(SoundPreviewTest, ButtonsDriveTheDeviceAndShowTheirPressedPictureForOneSecond)
{
    w->fpSongList1_Click(6, rowOf("Still"));
    SoundPlayerPanel* p = w->picPlayer;
    log->clear();

    p->imgPlay->clicked();
    EXPECT_EQ(log->back(), "play");
    EXPECT_FALSE(p->imgPlay2->isHidden());
    EXPECT_TRUE(p->playerTimer->isActive());
    EXPECT_EQ(p->playerTimer->interval(), 1000);
    // Before 1000 ms have passed, the pressed picture must still be shown; 400 ms plus the 800 ms
    // below runs past the one-second interval.
    settle(400);
    EXPECT_FALSE(p->imgPlay2->isHidden()) << "still pressed before the second is out";
    settle(800);
    EXPECT_FALSE(anyPressedShown());
    EXPECT_FALSE(p->playerTimer->isActive());

    p->imgPause->clicked();
    p->imgS->clicked();
    EXPECT_FALSE(p->imgPause2->isHidden());
    EXPECT_FALSE(p->imgS2->isHidden());
    // One tick is called directly and hides every pressed picture at once, whichever buttons were
    // clicked.
    p->playerTimer_Timer();
    EXPECT_FALSE(anyPressedShown()) << "the tick hides every pressed picture";
    EXPECT_EQ(*log, (QStringList{"play", "pause", "stop"}));

    p->imgPlay->clicked();
    log->clear();
    p->imgClose->clicked();
    // Closing stops the sound before closing the device, and hides the panel.
    EXPECT_EQ(*log, (QStringList{"stop", "close"}));
    EXPECT_TRUE(p->isHidden());
}

TEST_F(SoundPreviewTest, RowWithoutIconPicksButLeavesTheSoundAlone)
{
    w->fpSongList1_Click(6, rowOf("Still"));
    log->clear();
    const int quiet = rowOf("Quiet");
    // A song with no sound file leaves the device untouched and the panel on the earlier title,
    // but it still becomes the picked row.
    w->fpSongList1_Click(6, quiet);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(w->picPlayer->lblPlayTitle->text(), "Still");
    EXPECT_EQ(pickedSongRow, quiet);
}

TEST_F(SoundPreviewTest, ClosingTheWindowClosesItsSound)
{
    w->fpSongList1_Click(6, rowOf("Still"));
    w->picPlayer->imgPlay->clicked();
    log->clear();
    w->closeChild();
    // Closing finishes after events are processed, so the test settles first; the window is then
    // gone from the registry, and its sound has been stopped and closed.
    settle();
    EXPECT_EQ(WindowRegistry::instance().find<frmSetList>(), nullptr);
    EXPECT_EQ(*log, (QStringList{"stop", "close"}));
}

}  // namespace
