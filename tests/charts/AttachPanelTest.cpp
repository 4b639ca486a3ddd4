/*
 * Checks that the attach panel refuses to store a file path in a song deleted after its list was
 * filled, and writes nothing. The refusal shows the "select a song" message. A later store into a
 * song still present writes the path. List rows follow insertion order, so row 1 is the first song
 * added and row 2 the second.
 */
#include "charts/AttachPanel.h"
#include "platform/grid/fpSpread.h"
#include "support/ProgramFolderFixture.h"

#include <QLabel>
#include <QWidget>

namespace {

class AttachPanelTest : public ProgramFolderFixture {
protected:
    qint64 addSong(const QString& title)
    {
        exec("INSERT INTO songs (title) VALUES (?)", {title});
        // MAX(ID) is the row just inserted, provided no other insert runs between the two
        // statements.
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
};

TEST_F(AttachPanelTest, StoreInASongDeletedSinceTheListWasFilledIsRefusedNotDone)
{
    const qint64 gone = addSong("Amazing Grace");
    const qint64 kept = addSong("Be Thou My Vision");
    QWidget window;
    AttachPanel panel(&window);
    const QString file = path("sheetmusic/grace.qvs");
    panel.open(file);
    panel.chooseRow(1);
    ASSERT_EQ(panel.lblAssignSong->text(), "Assign To: Amazing Grace");
    // Deleted in the song library while the panel stays open.
    exec("DELETE FROM songs WHERE ID = ?", {gone});

    msgBox.expect("Please select a song title to assign this file to.", vbOK, "Quirevale");
    panel.store();
    msgBox.verify();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM songs WHERE fileLoco <> ''").toInt(), 0);

    // The song still there takes the path.
    panel.chooseRow(2);
    msgBox.expect("Done!", vbOK, "Quirevale");
    panel.store();
    msgBox.verify();
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {kept}), file);
}

}  // namespace
