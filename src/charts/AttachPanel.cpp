/*
 * Lets the user store a saved chart's path in a song. open fills the list with every song's ID, in
 * a column it then hides, and title. chooseRow records the clicked song's ID, and store writes the
 * path into that song's fileLoco. The path is kept only in the label text and read back by cutting
 * off the prefix. Because the chosen ID is reset at each opening, store needs a click after open.
 */
#include "charts/AttachPanel.h"

#include "platform/grid/fpSpread.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CoveringPanel.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace {

const QString kLocation = QStringLiteral("Song Location: ");
const QString kAssignTo = QStringLiteral("Assign To: ");

// Column 1 holds the song ID and is hidden after filling; column 2 holds the title.
enum SongCol { colId = 1, colTitle = 2 };

}  // namespace

AttachPanel::AttachPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frmAssign"));
    CoveringPanel::watch(this);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    resize(Twips::toPixels(3465), Twips::toPixels(4695));

    Label1 = wrappedLabel(QStringLiteral("Assign To Database"), this);
    Label1->setGeometry(Twips::toRect(60, 30, 2700, 330));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    cmdCloseAssign = new QToolButton(this);
    cmdCloseAssign->setText(QStringLiteral("×"));
    cmdCloseAssign->setToolTip(QStringLiteral("Close"));
    cmdCloseAssign->setGeometry(Twips::toRect(3060, 0, 345, 345));
    lblAssign = wrappedLabel(kLocation, this);
    lblAssign->setGeometry(Twips::toRect(255, 525, 2895, 645));
    fpAttach = new fpSpread(this);
    fpAttach->setGeometry(Twips::toRect(315, 1245, 2730, 1740));
    fpAttach->setMaxCols(2);
    // Row 0 is the header row holding the "Title" caption; song rows start at 1.
    fpAttach->setMaxRows(0);
    fpAttach->setEditable(false);
    fpAttach->setColWidth(colTitle, 22);
    fpAttach->setDisplayRowHeaders(false);
    fpAttach->setText(colTitle, 0, QStringLiteral("Title"));
    lblAssignSong = wrappedLabel(kAssignTo, this);
    lblAssignSong->setGeometry(Twips::toRect(225, 3120, 2895, 645));
    cmdSaveAssigned = new QPushButton(QStringLiteral("Store"), this);
    cmdSaveAssigned->setGeometry(Twips::toRect(870, 3855, 1680, 330));
    hide();
}

void AttachPanel::open(const QString& path)
{
    std::vector<std::pair<QString, QString>> songs;
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT ID, title FROM songs ORDER BY title COLLATE NOCASE, ID"));
    for (; !rs.atEnd(); rs.next())
        songs.emplace_back(rs.text(QStringLiteral("ID")), rs.text(QStringLiteral("title")));
    // Dropping to zero rows first clears every cell of an earlier opening before the new count is
    // set; with 3 songs, rows 1 to 3 are filled.
    fpAttach->setMaxRows(0);
    fpAttach->setMaxRows(int(songs.size()));
    int row = 0;
    for (const auto& [id, title] : songs) {
        ++row;
        fpAttach->setText(colId, row, id);
        fpAttach->setText(colTitle, row, title);
    }
    fpAttach->setColHidden(colId, true);
    // No song row starts active, matching the reset of chosenId_ below.
    fpAttach->setActiveCell(0, 0);
    chosenId_ = 0;
    lblAssign->setText(kLocation + path);
    show();
    raise();
}

void AttachPanel::chooseRow(int row)
{
    // Rows outside 1 to maxRows, the header row included, leave the choice unchanged.
    if (row < 1 || row > fpAttach->maxRows())
        return;
    chosenId_ = fpAttach->text(colId, row).toLongLong();
    lblAssignSong->setText(kAssignTo + fpAttach->text(colTitle, row));
}

QString AttachPanel::path() const
{
    // Cuts off the "Song Location: " prefix, so "Song Location: C:/x.qvs" gives "C:/x.qvs".
    return lblAssign->text().mid(kLocation.size());
}

void AttachPanel::store()
{
    // An empty path would unlink the song's chart.
    if (path().isEmpty()) {
        MsgBox(QStringLiteral("Please save the chart before you attach it to a song."), vbInformation);
        return;
    }
    // Only a song clicked since the panel was opened: the list's active row
    // may be left over from an earlier opening with other rows.
    const QString refusal = QStringLiteral("Please select a song title to assign this file to.");
    if (chosenId_ <= 0) {
        MsgBox(refusal, vbInformation);
        return;
    }
    // The song may have been deleted in the library since the list was filled.
    if (dbConnection.execute(QStringLiteral("UPDATE songs SET fileLoco = ? WHERE ID = ?"), {path(), chosenId_}) == 0) {
        MsgBox(refusal, vbInformation);
        return;
    }
    MsgBox(QStringLiteral("Done!"), vbInformation);
}
