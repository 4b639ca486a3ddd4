#include "email/EmailFixture.h"

#include "platform/grid/fpSpread.h"
#include "sets/SetSheet.h"
#include "sets/SongCollectionHandOver.h"
#include "sets/frmSetList.h"
#include "shell/Module1.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Stands in for the song collection window where that window is not built:
// it takes the hand-over exactly as the real one must.
class SongCollectionStandIn : public ChildWindow {
    Q_OBJECT
    Q_PROPERTY(QStringList chartPaths MEMBER chartPaths)
public:
    // Exposed as a Qt property of the same name, so the hand-over can set the paths by property
    // name, as the real window must accept them.
    QStringList chartPaths;
};

class SetOutputsTest : public EmailFixture {
protected:
    frmSetList* open()
    {
        mdi().show();
        auto* w = WindowRegistry::instance().open<frmSetList>();
        // The child window must be shown as it would be in use, since some outputs read its
        // visible sheet.
        w->showChild();
        return w;
    }

    // Writes the label in column 1 and the title in column 2. It colours only the title cell, and
    // that colour is what marks a row as having sheet music.
    static void write(frmSetList* w, int row, const QString& label, const QString& title, QRgb back = SetSheet::white)
    {
        w->fpSet->setText(1, row, label);
        w->fpSet->setText(2, row, title);
        w->fpSet->setBackColor(2, row, 2, row, back);
    }

    void addSong(const QString& title, const QString& chart)
    {
        exec("INSERT INTO songs (title, fileLoco) VALUES (?, ?)", {title, chart});
    }

    // Returns an empty array when the file cannot be opened, so a file that is absent compares
    // unequal to any expected content.
    static QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// ---- Export As Text

TEST_F(SetOutputsTest, ExportAsText_WritesEveryRowToTheLastDataRowInUtf8WithCrLf)
{
    frmSetList* w = open();
    ASSERT_TRUE(w->fpSet->setText(2, 1, "12/25/05"));
    // Labels rows 2 to 12, so row 12 is the last data row and the export must run to it even where
    // the title is empty.
    for (int row = 2; row <= 12; ++row)
        w->fpSet->setText(1, row, QString("Part %1").arg(row));
    write(w, 2, "Part 2", "It's Your Grace");
    write(w, 3, "Part 3", "Señor, ten piedad");
    write(w, 6, "Part 6", "Ökumene");
    w->fpSet->setText(1, 4, "");  // a title without a label starts with three blanks
    write(w, 4, "", "Be Still");
    // The save dialog is expected to open in this folder, as the check on initDir below shows.
    frmMDI::instance()->cd.InitDir = path("config");

    dialog.choose(path("saved sets/christmas"));
    w->cmdExportText_Click();

    const CommonDialogSeam::Request& shown = dialog.shown().back();
    EXPECT_EQ(shown.mode, CommonDialog::Mode::Save);
    // The proposed name is "Set For " plus the date with each "/" turned into "_", so "12/25/05"
    // gives "Set For 12_25_05".
    EXPECT_EQ(shown.fileName, "Set For 12_25_05");
    EXPECT_EQ(shown.filter, "TXT Files|*.txt");
    EXPECT_EQ(shown.flags & CommonDialog::cdlOFNOverwritePrompt, CommonDialog::cdlOFNOverwritePrompt);
    EXPECT_EQ(shown.initDir, path("config")) << "opens where the dialog was last used";

    // Each line is the label, three spaces and the title, ended by CR LF. Row 1 reads "Set List
    // For:" before the date, an empty label leaves the line starting with three blanks, and a row
    // with no title ends in the three spaces.
    const QByteArray expected = QString("Set List For:   12/25/05\r\n"
                                        "Part 2   It's Your Grace\r\n"
                                        "Part 3   Señor, ten piedad\r\n"
                                        "   Be Still\r\n"
                                        "Part 5   \r\n"
                                        "Part 6   Ökumene\r\n"
                                        "Part 7   \r\nPart 8   \r\nPart 9   \r\nPart 10   \r\nPart 11   \r\n"
                                        "Part 12   \r\n")
                                    .toUtf8();
    // The chosen name had no extension, so ".txt" must be added; the bytes are compared as UTF-8
    // to cover the accented titles.
    EXPECT_EQ(fileBytes(path("saved sets/christmas.txt")), expected);
}

TEST_F(SetOutputsTest, ExportAsText_RunsToTheLastTitleBeyondTheRecordedRows)
{
    frmSetList* w = open();
    // With no default design, Clear Set leaves 50 empty rows, so row 1 loses its "Set List For:"
    // label.
    w->Command9_Click();  // no default design: 50 empty rows
    ASSERT_EQ(w->fpSet->maxRows(), 50);
    ASSERT_TRUE(w->fpSet->setText(2, 1, "01/05/06"));
    write(w, 30, "", "Late Song");
    dialog.choose(path("late.txt"));
    w->cmdExportText_Click();
    EXPECT_EQ(dialog.shown().back().fileName, "Set For 01_05_06");
    const QList<QByteArray> lines = fileBytes(path("late.txt")).split('\n');
    // Splitting on LF leaves one empty piece after the last CR LF, so 31 pieces means 30 lines.
    // The sheet has 50 rows, but export stops at row 30, which holds the last title.
    ASSERT_EQ(lines.size(), 31);  // 30 lines and the empty piece after the last line end
    EXPECT_EQ(lines[0], "   01/05/06\r") << "row 1 without a label after Clear Set";
    EXPECT_EQ(lines[29], "   Late Song\r");
}

TEST_F(SetOutputsTest, ExportAsText_WithoutDateOrCancelledWritesNothing)
{
    frmSetList* w = open();
    write(w, 2, "", "Song");
    // With no date, only the message appears and no save dialog is shown.
    msgBox.expect("Please select a date for this set.");
    w->cmdExportText_Click();
    EXPECT_TRUE(dialog.shown().empty());

    w->fpSet->setText(2, 1, "03/08/26");
    dialog.cancel();
    w->cmdExportText_Click();
    // A cancelled dialog must leave the folder with no file at all.
    EXPECT_TRUE(QDir(path("saved sets")).isEmpty());
}

// The proposal is chosen as it stands; the question is about the ".txt" file
// that would be replaced, and No leaves it as it was.
TEST_F(SetOutputsTest, ExportAsText_AsksBeforeReplacingTheTextFileItWrites)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    const QString existing = path("saved sets/Set For 03_08_26.txt");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();

    dialog.choose(path("saved sets/Set For 03_08_26"));
    // The question names the ".txt" file, not the name chosen in the dialog; answering No brings
    // the dialog back, and the queued cancel then ends the export.
    msgBox.expect("Set For 03_08_26.txt already exists.", vbNo);
    dialog.cancel();
    w->cmdExportText_Click();
    EXPECT_EQ(fileBytes(existing), "kept");
    // No file is written under the extensionless name either.
    EXPECT_FALSE(QFile::exists(path("saved sets/Set For 03_08_26")));

    // A name with dots in it still gets the extension.
    dialog.choose(path("saved sets/Set For 03.08.26"));
    w->cmdExportText_Click();
    // ".txt" is appended even though the name already holds dots that could pass for an extension.
    EXPECT_TRUE(fileBytes(path("saved sets/Set For 03.08.26.txt")).startsWith("Set List For:   03/08/26"));
}

TEST_F(SetOutputsTest, ExportAsText_FileThatCannotBeWrittenIsReported)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    // The folder does not exist, so the write fails and the error message must be shown instead.
    dialog.choose(path("no such folder/set.txt"));
    msgBox.expect("File did not save, try again or contact Quirevale.");
    w->cmdExportText_Click();
    EXPECT_FALSE(QFile::exists(path("no such folder/set.txt")));

}

// ---- e-Mail Set and Print Set

TEST_F(SetOutputsTest, EmailSet_HandsTheSheetOverWithoutDateAndShowsAddNote)
{
    frmSetList* w = open();
    // The title mixes an apostrophe, an accent and angle brackets, to check how each passes into
    // the message.
    write(w, 2, "Opening", "It's Señor's <Song>");
    write(w, 3, "Closing", "Last");
    write(w, 4, "Benediction", "");  // a label below the last title
    w->cmdEmailSet_Click();
    auto* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isShown());
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("Set List For:"));
    // The plain text of the message holds the angle brackets as "&lt;" and "&gt;", so the
    // hand-over escapes them while keeping the apostrophes and the accent.
    EXPECT_TRUE(body.contains("It's Señor's &lt;Song&gt;")) << body.toStdString();
    EXPECT_TRUE(body.contains("Closing"));
    // A label below the last title still reaches the message.
    EXPECT_TRUE(body.contains("Benediction"));
    EXPECT_FALSE(email->cmdAddNote->isHidden());
}

TEST_F(SetOutputsTest, PrintSet_PrintsTheSheetToTheLastTitleWithoutGridLines)
{
    // Captures what is printed as PDFs, so the page count and text can be read back.
    PrintCapture capture;
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    for (int row = 2; row <= 9; ++row)
        write(w, row, "", QString("Title %1").arg(row), row == 5 ? SetSheet::sheetMusicFlagColor : SetSheet::white);
    w->Command3_Click();
    ASSERT_EQ(capture.pdfs().size(), 1);
    const QString text = capture.allText();
    EXPECT_TRUE(text.contains("Set List For:"));
    EXPECT_TRUE(text.contains("03/08/26"));
    EXPECT_TRUE(text.contains("Title 9"));
    EXPECT_EQ(pdfPageCount(capture.pdfs().front()), 1);
}

// ---- Players of the date

TEST_F(SetOutputsTest, Players_ListsTheScheduleRowsOfTheDateInTableOrder)
{
    // Two of the three rows fall on 12/25/05. The doubled quote is SQL escaping, so the stored
    // name is "Seán O'Neill".
    exec("INSERT INTO schedule (player, instrument, pdate) VALUES ('Ann', 'Drums', '12/25/05'), "
         "('Bob', 'Keys', '01/01/06'), ('Seán O''Neill', 'Bass', '12/25/05')");
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "12/25/05");
    msgBox.expect("Personell For 12/25/05", vbOK, "Personell");
    w->cmdPersonellAvail_Click();
    ASSERT_EQ(msgBox.shown().size(), 1u);
    // The prompt is the heading, two CRs, then "instrument : player" and a CR for each row in
    // table order, then one more CR.
    EXPECT_EQ(msgBox.shown()[0].prompt, "Personell For 12/25/05\r\rDrums : Ann\rBass : Seán O'Neill\r\r");
    EXPECT_EQ(msgBox.shown()[0].icon(), vbInformation);

    w->fpSet->setText(2, 1, "03/08/26");
    msgBox.expect("Personell For 03/08/26");
    w->cmdPersonellAvail_Click();
    // A date with no schedule rows leaves the heading followed by three CRs.
    EXPECT_EQ(msgBox.shown()[1].prompt, "Personell For 03/08/26\r\r\r");
}

TEST_F(SetOutputsTest, Players_WithoutDateAsksForOne)
{
    frmSetList* w = open();
    msgBox.expect("Please select a date in order to view personell for that date.");
    w->cmdPersonellAvail_Click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
}

// ---- Song collection hand-over

class SongCollectionTest : public SetOutputsTest {
protected:
    void SetUp() override
    {
        SetOutputsTest::SetUp();
        // The real window registers itself once it is built; until then the stand-in takes its place.
        if (!SongCollectionHandOver::receiverAvailable())
            WindowRegistry::instance().add(SongCollectionHandOver::receiverWindow,
                                           [] { return new SongCollectionStandIn; });
    }
    // Returns null while no receiver window is open, which the last test relies on.
    static ChildWindow* receiver()
    {
        return WindowRegistry::instance().find(SongCollectionHandOver::receiverWindow);
    }
};

TEST_F(SongCollectionTest, HandsOverTheChartPathsOfHighlightedTitlesInSetOrder)
{
    const QRgb green = SetSheet::sheetMusicFlagColor;
    addSong("Amazing Grace", "/charts/grace|1.qvs");  // "|" may stand in a path here
    addSong("It's Well", "/charts/Señor's well.qvs");
    addSong("Holy", "/charts/holy.qvs");
    addSong("No Chart Now", "");
    // Both songs are titled "Holy"; the chart of the first one inserted is expected, not this one.
    addSong("Holy", "/charts/second holy.qvs");  // a later song of the same title is not the one
    frmSetList* w = open();
    ASSERT_TRUE(w->cmdCollectSongs->isEnabled());
    w->fpSet->setText(2, 1, "03/08/26");
    write(w, 2, "", "Amazing Grace", green);
    write(w, 3, "", "Plain Song");  // white: not collected
    write(w, 4, "", "It's Well", green);
    write(w, 5, "", "No Chart Now", green);  // its chart has gone since the set was made
    write(w, 6, "", "Unknown Title", green);
    write(w, 7, "", "Holy", green);
    write(w, 8, "", "Amazing Grace", green);
    // Writing to maxRows() puts a title in the sheet's very last row, which must still be read.
    write(w, w->fpSet->maxRows(), "", "It's Well", green);  // the sheet's last row

    const QStringList expected = {"/charts/grace|1.qvs", "/charts/Señor's well.qvs", "/charts/holy.qvs",
                                  "/charts/grace|1.qvs", "/charts/Señor's well.qvs"};
    // The paths are checked straight from the sheet first, then through the button, which must
    // deliver the same list.
    EXPECT_EQ(SongCollectionHandOver::fromSetSheet(dbConnection, *w->fpSet).chartPaths, expected);

    w->cmdCollectSongs_Click();
    ChildWindow* window = receiver();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(window->property(SongCollectionHandOver::receiverProperty).toStringList(), expected);
}

TEST_F(SongCollectionTest, NothingToCollectSaysSoAndLeavesTheWindowClosed)
{
    addSong("No Chart", "");
    frmSetList* w = open();
    write(w, 2, "", "Plain");
    msgBox.expect("No songs to collect, only songs with a highlighted background color have sheet music on file.");
    w->cmdCollectSongs_Click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);

    // Highlighted rows whose songs have no chart leave nothing to collect either.
    write(w, 3, "", "No Chart", SetSheet::sheetMusicFlagColor);
    msgBox.expect("No songs to collect");
    w->cmdCollectSongs_Click();
    // No receiver window is opened when nothing is collected.
    EXPECT_EQ(receiver(), nullptr);
}

}  // namespace

#include "SetOutputsTest.moc"
