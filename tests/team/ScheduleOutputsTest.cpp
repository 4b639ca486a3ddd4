/*
 * Drives the schedule window's three outputs (e-mail, print and HTML export) through its range
 * panel and buttons, and checks the ScheduleOutputs helpers those outputs rest on. The fixture
 * builds one three-week schedule with gaps between entries, a later note and a note holding
 * markup, so that compaction, escaping and range lookup each have something to act on. Each output
 * test records the grid's texts and its first four column widths before clicking, and ends with
 * expectRestored. Every output, whether it runs or is refused, must leave the user's grid
 * unchanged and visible. Message boxes and file dialogs are scripted through msgBox and dialog
 * before the click that raises them.
 */
#include "ScheduleFixture.h"
#include "email/HandOverFile.h"
#include "email/frmEmail.h"
#include "platform/grid/PrintSettings.h"
#include "platform/ui/BusyPointer.h"
#include "support/PdfText.h"
#include "team/ScheduleOutputs.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace ScheduleLayout;
using ScheduleOutputs::WeekRange;

namespace {

// One message serves every refused range: an empty field, a date typed in another form, a date
// with no row, or a To before the From.
const QString kWrongDate = "Wrong date formatting.  Please enter a valid date.";

// Three weeks from 1 March 2026; each week one pick, the second week a row
// with only a pick and a note further down, the third a note with markup in it.
class ScheduleOutputsTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // The main window is shown so that child widgets can report isVisible() as true, which Qt
        // only does when every ancestor is visible.
        mdi().show();
    }
    // The offsets of 4, 9 and 2 below a date row leave empty rows that compaction must drop while
    // keeping the order of what follows. The markup note shows the difference between the HTML
    // outputs, which escape it, and print, which shows it as typed.
    frmSchedule* threeWeeks()
    {
        frmSchedule* w = open();
        layOut(w, "03/01/26", "3");
        put(w, colTeam, dateRow(0), "Piano:Ann O'Neil");
        put(w, colTeam, dateRow(1), "Bass:Bob Ray");
        put(w, colTeam, dateRow(1) + 4, "Drums:Dee Ray");
        put(w, colNotes, dateRow(1) + 9, "Bring stands");
        put(w, colTeam, dateRow(2), QString::fromUtf8("Keys:Zoë Ångström"));
        put(w, colNotes, dateRow(2) + 2, "<b>Tom & Jerry</b>");
        return w;
    }
    static bool isRowEmpty(const fpSpread& g, int r)
    {
        for (int c = 1; c <= g.maxCols(); ++c)
            if (!g.text(c, r).isEmpty())
                return false;
        return true;
    }
    // The schedule is as the user left it and shown.
    void expectRestored(frmSchedule* w, const QStringList& before, const std::vector<double>& widths)
    {
        // Texts are compared cell for cell, so any row that an output compacted and did not put
        // back shows up here.
        EXPECT_EQ(allTexts(*w->fpSchedule), before);
        // Only columns 1 to 4 are checked, matching what widths() records; column c is at index c
        // - 1.
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(w->fpSchedule->colWidth(c), widths[size_t(c - 1)]) << c;
        EXPECT_FALSE(w->fpSchedule->isHidden());
        // No config/temp.scd may remain after any output, whether it ran or was refused.
        EXPECT_FALSE(QFile::exists(path("config/temp.scd")));
    }
    static std::vector<double> widths(frmSchedule* w)
    {
        return {w->fpSchedule->colWidth(1), w->fpSchedule->colWidth(2), w->fpSchedule->colWidth(3),
                w->fpSchedule->colWidth(4)};
    }
    // Opens the panel for e-mail or print and sets its range.
    static void chooseRange(frmSchedule* w, bool email, const QString& from, const QString& to)
    {
        // The mode button is clicked only while the panel is hidden, because a click on an open
        // panel can close it. When the panel is already open, its current mode is kept and the
        // email flag has no effect.
        if (w->frmChooseEmail->isHidden())
            email ? w->cmdEmailSchedule->click() : w->cmdPrintSched->click();
        // optEmail[0] is the range choice that shows the From and To fields; optEmail[1] is the
        // whole schedule.
        w->optEmail[0]->click();
        w->txtFrom->setText(from);
        w->txtto->setText(to);
    }
    static void chooseWhole(frmSchedule* w, bool email)
    {
        if (w->frmChooseEmail->isHidden())
            email ? w->cmdEmailSchedule->click() : w->cmdPrintSched->click();
        w->optEmail[1]->click();
    }
    static QString fileText(const QString& file)
    {
        QFile f(file);
        // An unreadable or missing file gives an empty string, so a later comparison fails instead
        // of the test stopping.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Compaction runs on a copy of the window's grid state, so the window's own grid is never touched
// by this test.
TEST_F(ScheduleOutputsTest, Compaction_LeavesEachWeekItsHeaderDateAndFilledRows)
{
    frmSchedule* w = threeWeeks();
    grid::GridModel copy;
    // copyState and swapState move a snapshot into the blank model, so the model starts with the
    // schedule's rows, columns and texts.
    grid::GridModel::State state = w->fpSchedule->grid().copyState();
    copy.swapState(state);
    ScheduleOutputs::compactRows(copy);
    QStringList rows;
    // Only columns 1, 2 and 4 are joined; column 3 is left out of the comparison.
    for (int r = 1; r <= copy.lastDataRow(); ++r)
        rows << QStringList{copy.text(1, r), copy.text(2, r), copy.text(4, r)}.join("|");
    // There are 11 expected rows: the title, the empty row, then for each week its header, its
    // date row and only the rows holding text. The second week keeps two rows after its date. The
    // same count of 11 returns later as the number of <TR rows in the e-mail and the export.
    EXPECT_EQ(rows, (QStringList{"Schedule For: 03/01/26 to 03/15/26||", "||", "Date|Rehearsal Notes|Personell",
                                 "03/01/26||Piano:Ann O'Neil", "Date|Rehearsal Notes|Personell", "03/08/26||Bass:Bob Ray",
                                 "||Drums:Dee Ray", "|Bring stands|", "Date|Rehearsal Notes|Personell",
                                 QString::fromUtf8("03/15/26||Keys:Zoë Ångström"), "|<b>Tom & Jerry</b>|"}));
    // Compaction moves rows up without shrinking the grid.
    EXPECT_EQ(copy.maxRows(), 500) << "the row count stays";
}

// Rows 1 to 12 are the title, an empty row, then headers at 3, 6 and 10, each followed by its date
// row. Column 2 holds text in every row, so the last data row is 12. For the one-week case, the
// date is found in row 7. The range starts at the header one row above, row 6, and ends at row 9,
// the row before the next header at 10. A range ending on the last week runs to row 12, not to row
// 60.
TEST(ScheduleOutputRange, FindsTheWeeksFromTheHeaderAboveFromToTheRowBeforeTheNextHeader)
{
    grid::GridModel schedule;
    schedule.setMaxCols(4);
    schedule.setMaxRows(60);
    // Compacted: title, empty row, then weeks of header, date and one or two rows.
    const QStringList column1{"Schedule For: 03/01/26 to 03/15/26", "", "Date", "03/01/26", "", "Date", "03/08/26",
                              "", "", "Date", "03/15/26", ""};
    for (int r = 1; r <= column1.size(); ++r) {
        schedule.setText(1, r, column1[r - 1]);
        schedule.setText(2, r, QString("note %1").arg(r));
    }
    struct Case {
        const char* name;
        QString from, to;
        std::optional<std::pair<int, int>> rows;
    };
    const std::vector<Case> cases{
        {"whole", "03/01/26", "03/15/26", std::pair{3, 12}},
        {"one week", "03/08/26", "03/08/26", std::pair{6, 9}},
        {"first week", "03/01/26", "03/01/26", std::pair{3, 5}},
        {"to the last week runs to the end", "03/08/26", "03/15/26", std::pair{6, 12}},
        {"from not found", "3/1/26", "03/15/26", std::nullopt},
        {"to not found", "03/01/26", "03/22/26", std::nullopt},
        {"empty", "", "", std::nullopt},
        {"to before from", "03/15/26", "03/01/26", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WeekRange> found = ScheduleOutputs::findRange(schedule, c.from, c.to);
        ASSERT_EQ(found.has_value(), c.rows.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->firstRow, c.rows->first) << c.name;
            EXPECT_EQ(found->lastRow, c.rows->second) << c.name;
        }
    }
}

TEST(ScheduleOutputTexts, EmailLinesAndExportFileNames)
{
    // On the table's opening line, the padding goes from 0 to 1 and " WIDTH=692" is removed. The
    // second case shows that a TD line loses its width but keeps its padding.
    EXPECT_EQ(ScheduleOutputs::emailLine("<TABLE CELLSPACING=0 CELLPADDING=0 BORDER=0 WIDTH=692>"),
              "<TABLE CELLSPACING=0 CELLPADDING=1 BORDER=0 >");
    EXPECT_EQ(ScheduleOutputs::emailLine("<TD CELLPADDING=0 WIDTH=692>x"), "<TD CELLPADDING=0 >x")
        << "only the table's opening line gets the padding";
    EXPECT_EQ(ScheduleOutputs::emailLine("<table cellspacing=0 cellpadding=0 width=692>"),
              "<table cellspacing=0 cellpadding=0 width=692>")
        << "both edits match case";
    // The file name drops the title's spaces and colon, turns slashes into underscores and adds
    // .html. An empty title falls back to Schedule.html.
    EXPECT_EQ(ScheduleOutputs::exportFileName("Schedule For: 01/01/06 to 03/26/06"),
              "ScheduleFor01_01_06to03_26_06.html");
    EXPECT_EQ(ScheduleOutputs::exportFileName(""), "Schedule.html");
}

// With no range, settings that were set beforehand are overridden: the print covers the data
// extent in black and white with no headers, grid lines, border or shadows. The margins are 1440
// top and bottom and 720 left and right, in the grid's own units. Orientation stays as it was.
TEST(ScheduleOutputPrintSettings, WholeInBlackAndWhiteCutToTheDataRangeInColourAsABlock)
{
    grid::PrintSettings whole;
    whole.rangeType = 1;
    whole.color = true;
    whole.colHeaders = true;
    ScheduleOutputs::applySchedulePrintSettings(whole, std::nullopt);
    EXPECT_EQ(whole.rangeType, 0);
    EXPECT_TRUE(whole.useDataMax);
    EXPECT_FALSE(whole.color);
    EXPECT_FALSE(whole.colHeaders || whole.rowHeaders || whole.gridLines || whole.border || whole.shadows);
    EXPECT_EQ(whole.jobName, "Worship Schedule");
    EXPECT_EQ(whole.footer, "/cPage /p Of /pc");
    EXPECT_EQ(std::tuple(whole.marginTop, whole.marginBottom, whole.marginLeft, whole.marginRight),
              std::tuple(1440, 1440, 720, 720));
    EXPECT_EQ(whole.orientation, 0) << "not set";

    grid::PrintSettings range;
    // A WeekRange becomes a block spanning columns 1 to 4 and the range's first to last row.
    ScheduleOutputs::applySchedulePrintSettings(range, WeekRange{6, 9});
    EXPECT_EQ(range.rangeType, 1);
    EXPECT_EQ(std::tuple(range.blockCol1, range.blockRow1, range.blockCol2, range.blockRow2), std::tuple(1, 6, 4, 9));
    EXPECT_FALSE(range.useDataMax);
    EXPECT_TRUE(range.color);
}

// The panel starts hidden, set to the whole schedule, with the range fields hidden. Opening it
// labels the choices for the mode of the button that opened it. Clicking the other button while it
// is open only closes it without relabelling. Reopening relabels it but keeps the chosen option
// and the typed From.
TEST_F(ScheduleOutputsTest, RangePanel_OpensInTheModeOfItsButtonAndKeepsItsChoices)
{
    frmSchedule* w = open();
    EXPECT_TRUE(w->frmChooseEmail->isHidden());
    EXPECT_TRUE(w->optEmail[1]->isChecked());
    EXPECT_TRUE(w->txtFrom->isHidden());
    EXPECT_TRUE(w->lblto->isHidden());

    w->cmdEmailSchedule->click();
    EXPECT_FALSE(w->frmChooseEmail->isHidden());
    EXPECT_EQ(w->Label16->text(), "Select Contents");
    EXPECT_EQ(w->optEmail[0]->text(), "e-Mail Range of Weeks");
    EXPECT_EQ(w->optEmail[1]->text(), "e-Mail Whole Schedule");
    EXPECT_EQ(w->cmdSend->text(), "Send");
    w->optEmail[0]->click();
    EXPECT_FALSE(w->txtFrom->isHidden());
    EXPECT_FALSE(w->txtto->isHidden());
    EXPECT_EQ(w->lblfrm->text(), "From");
    EXPECT_EQ(w->lblto->text(), "To");
    w->txtFrom->setText("03/01/26");

    w->cmdPrintSched->click();
    EXPECT_TRUE(w->frmChooseEmail->isHidden()) << "the other button closes the panel";
    EXPECT_EQ(w->optEmail[0]->text(), "e-Mail Range of Weeks") << "without switching it";
    w->cmdPrintSched->click();
    EXPECT_FALSE(w->frmChooseEmail->isHidden());
    EXPECT_EQ(w->optEmail[0]->text(), "Print Range of Weeks");
    EXPECT_EQ(w->optEmail[1]->text(), "Print Whole Schedule");
    EXPECT_EQ(w->cmdSend->text(), "Print");
    EXPECT_TRUE(w->optEmail[0]->isChecked());
    EXPECT_EQ(w->txtFrom->text(), "03/01/26");

    w->optEmail[1]->click();
    EXPECT_TRUE(w->txtFrom->isHidden());
    // Command4 closes the panel without sending.
    w->Command4->click();
    EXPECT_TRUE(w->frmChooseEmail->isHidden());
}

TEST_F(ScheduleOutputsTest, EmailWholeSchedule_HandsOverTheCompactedScheduleAsOneLine)
{
    frmSchedule* w = threeWeeks();
    // A non-default width on column 2 makes the width check meaningful, since the output works on
    // its own layout and must put this width back.
    w->fpSchedule->setColWidth(2, 40);
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    chooseWhole(w, true);
    w->cmdSend->click();

    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isShown());
    // The plain text of txtMsg is the raw HTML, so tags and entities can be searched for directly.
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(email->txtMsg->isReadOnly());
    EXPECT_TRUE(email->cmdAddNote->isVisible());
    for (const QString& part : {QString("Schedule For: 03/01/26 to 03/15/26"), QString("Piano:Ann O'Neil"),
                                QString("Drums:Dee Ray"), QString("Bring stands"), QString::fromUtf8("Keys:Zoë Ångström"),
                                QString("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"), QString("03/15/26")})
        EXPECT_TRUE(body.contains(part)) << part.toStdString();
    EXPECT_FALSE(body.contains("<b>Tom")) << "the note's markup is escaped";
    // Eleven rows means the e-mail was built from the compacted grid, matching the Compaction
    // test.
    EXPECT_EQ(body.count("<TR"), 11) << "title, empty row, and each week's header, date and filled rows";
    EXPECT_FALSE(body.contains("WIDTH=692"));
    EXPECT_TRUE(body.contains("CELLPADDING=1"));
    EXPECT_FALSE(body.contains("\r"));
    // The hand-over file holds the body with no carriage returns inside it and a single CRLF at
    // the end.
    EXPECT_EQ(fileText(HandOverFile::path()), body + "\r\n") << "the hand-over file holds the body on one line";
    EXPECT_TRUE(w->frmChooseEmail->isHidden());
    expectRestored(w, before, widthsBefore);
}

TEST_F(ScheduleOutputsTest, EmailRange_SendsTheChosenWeeksFromTheirHeaderRows)
{
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    // The third case types its From in another date form. It is refused and ends the loop early,
    // so it must stay last.
    for (const auto& [from, to, weeks] :
         std::vector<std::tuple<QString, QString, QStringList>>{{"03/08/26", "03/08/26", {"03/08/26"}},
                                                                {"03/08/26", "03/15/26", {"03/08/26", "03/15/26"}},
                                                                {"3/1/2026", "03/01/26", {"03/01/26"}}}) {
        SCOPED_TRACE(from.toStdString() + " to " + to.toStdString());
        // A From typed in another date form is no date row's text.
        if (from == "3/1/2026")
            msgBox.expect(kWrongDate, vbOK, "Quirevale");
        chooseRange(w, true, from, to);
        w->cmdSend->click();
        if (from == "3/1/2026") {
            EXPECT_FALSE(w->frmChooseEmail->isHidden()) << "the panel stays open for correction";
            expectRestored(w, before, widthsBefore);
            continue;
        }
        const QString body = WindowRegistry::instance().find<frmEmail>()->txtMsg->toPlainText();
        for (const QString& date : {QString("03/01/26"), QString("03/08/26"), QString("03/15/26")})
            EXPECT_EQ(body.contains(">" + date + "<"), weeks.contains(date)) << date.toStdString();
        // One header per chosen week shows that each range begins at the header row above its
        // first date.
        EXPECT_EQ(body.count(">Date<"), weeks.size()) << "each week from its header row";
        // A range starts below the title rows, so the title is never sent with a range.
        EXPECT_FALSE(body.contains("Schedule For:"));
        expectRestored(w, before, widthsBefore);
    }
}

TEST_F(ScheduleOutputsTest, EmailOfABadRange_IsRefusedWithTheDateMessage)
{
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    // The panel stays open after each refusal, so chooseRange only retypes the dates on later
    // passes. The last case names a week the schedule does not have.
    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {"", "03/15/26"}, {"03/01/26", ""}, {"someday", "03/15/26"}, {"03/15/26", "03/01/26"},
             {"03/22/26", "03/22/26"}}) {
        SCOPED_TRACE(from.toStdString() + " to " + to.toStdString());
        chooseRange(w, true, from, to);
        msgBox.expect(kWrongDate, vbOK, "Quirevale");
        w->cmdSend->click();
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
        EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr) << "nothing handed over";
        EXPECT_FALSE(w->frmChooseEmail->isHidden());
        // The typed From is kept so the user can correct it.
        EXPECT_EQ(w->txtFrom->text(), from);
        expectRestored(w, before, widthsBefore);
    }
}

TEST_F(ScheduleOutputsTest, EmailWithoutATitle_SendsNothingSaysWhyAndShowsTheGrid)
{
    const QString noTitle = "The schedule has no title in its first row, so nothing was sent. Please type a title "
                            "there, or lay out a schedule with New.";
    // The title is lost in two ways: by clearing the schedule, or by typing an empty text over row
    // 1, column 1.
    for (bool cleared : {true, false}) {
        SCOPED_TRACE(cleared ? "cleared" : "title typed away");
        frmSchedule* w = threeWeeks();
        if (cleared)
            w->cmdClearSched_Click();
        else
            type(w->fpSchedule, 1, 1, "");
        const QStringList before = allTexts(*w->fpSchedule);
        const std::vector<double> widthsBefore = widths(w);
        chooseWhole(w, true);
        // The box stands over the user's own schedule, not the compacted one.
        msgBox.expect(noTitle, vbOK, "Quirevale", [&] {
            SCOPED_TRACE("while the box is up");
            expectRestored(w, before, widthsBefore);
            EXPECT_FALSE(BusyPointer::active());
        });
        w->cmdSend->click();
        msgBox.verify();
        ASSERT_FALSE(msgBox.shown().empty());
        EXPECT_EQ(msgBox.shown().back().prompt, noTitle);
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
        EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr);
        EXPECT_FALSE(BusyPointer::active());
        expectRestored(w, before, widthsBefore);
    }
}

TEST_F(ScheduleOutputsTest, AddingAndRemovingANote_LeavesTheScheduleInTheMessage)
{
    frmSchedule* w = threeWeeks();
    chooseWhole(w, true);
    w->cmdSend->click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    // The note is attached and then cleared; clearing must remove only the note and leave every
    // part of the schedule in the message.
    email->cmdAddNote->click();
    email->txtNote->setPlainText("Rehearsal moves to 6 pm");
    email->cmdAttachNote->click();
    EXPECT_TRUE(email->txtMsg->toPlainText().contains("Rehearsal moves to 6 pm"));
    EXPECT_TRUE(email->txtMsg->toPlainText().contains("Piano:Ann O'Neil"));
    email->cmdClearNote->click();
    const QString body = email->txtMsg->toPlainText();
    EXPECT_FALSE(body.contains("Rehearsal moves to 6 pm"));
    EXPECT_TRUE(body.contains("Piano:Ann O'Neil"));
    EXPECT_TRUE(body.contains("Bass:Bob Ray"));
    EXPECT_TRUE(body.contains("Schedule For: 03/01/26 to 03/15/26"));
}

TEST_F(ScheduleOutputsTest, PrintWhole_PrintsTheCompactedScheduleAndPutsItBack)
{
    PrintCapture capture;
    frmSchedule* w = threeWeeks();
    // The page break is set on the user's grid. The print works on a compacted copy without that
    // mark, so it fits on one page.
    w->fpSchedule->setRowPageBreak(20, true);
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    chooseWhole(w, false);
    w->cmdSend->click();
    ASSERT_EQ(capture.pdfs().size(), 1u);
    EXPECT_TRUE(capture.pdfs().first().endsWith("Worship Schedule.pdf"));
    EXPECT_EQ(pdfPageCount(capture.pdfs().first()), 1) << "no page break and no empty rows";
    const QString text = capture.allText();
    for (const QString& part : {QString("Schedule For: 03/01/26 to 03/15/26"), QString("Piano:Ann O'Neil"),
                                QString("Drums:Dee Ray"), QString("Bring stands"), QString::fromUtf8("Keys:Zoë Ångström"),
                                QString("<b>Tom & Jerry</b>"), QString("Page 1 Of 1")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    EXPECT_TRUE(w->frmChooseEmail->isHidden());
    expectRestored(w, before, widthsBefore);
    EXPECT_TRUE(w->fpSchedule->rowPageBreak(20)) << "the user's schedule keeps its own marks";
}

TEST_F(ScheduleOutputsTest, PrintThatDoesNotHappen_SaysSoOnceAndPutsTheScheduleBack)
{
    PrintCapture capture;
    // The job's file name is taken by a folder: the printout cannot be written.
    ASSERT_TRUE(QDir(capture.folder()).mkdir("0001-Worship Schedule.pdf"));
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    chooseWhole(w, false);
    msgBox.expect("The print did not happen: ", vbOK, "Quirevale");
    w->cmdSend->click();
    msgBox.verify();
    // Exactly one box is shown for the failure.
    EXPECT_EQ(msgBox.shown().size(), 1u);
    EXPECT_TRUE(capture.pdfs().isEmpty());
    EXPECT_TRUE(w->frmChooseEmail->isHidden());
    expectRestored(w, before, widthsBefore);
}

TEST_F(ScheduleOutputsTest, PrintRange_PrintsOnlyTheChosenWeeksAndABadRangeNothing)
{
    PrintCapture capture;
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    // The panel is hidden at this point, so chooseRange opens it in print mode.
    chooseRange(w, false, "03/08/26", "03/08/26");
    w->cmdSend->click();
    ASSERT_EQ(capture.pdfs().size(), 1u);
    const QString text = capture.allText();
    EXPECT_TRUE(text.contains("03/08/26"));
    EXPECT_TRUE(text.contains("Bring stands"));
    EXPECT_FALSE(text.contains("03/01/26"));
    EXPECT_FALSE(text.contains("03/15/26"));
    EXPECT_FALSE(text.contains("Schedule For"));
    expectRestored(w, before, widthsBefore);

    // The successful print closed the panel; this click reopens it, and chooseRange then skips its
    // own click.
    w->cmdPrintSched->click();
    chooseRange(w, false, "03/15/26", "03/08/26");
    msgBox.expect(kWrongDate, vbOK, "Quirevale");
    w->cmdSend->click();
    // The count is still the one PDF from the first print.
    EXPECT_EQ(capture.pdfs().size(), 1u) << "nothing printed";
    EXPECT_FALSE(w->frmChooseEmail->isHidden());
    expectRestored(w, before, widthsBefore);
}

TEST_F(ScheduleOutputsTest, ExportAsText_WritesTheCompactedScheduleAsHtmlUnderTheProposedName)
{
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    // The chosen path has the name the dialog is expected to propose, derived from the title as in
    // exportFileName.
    const QString chosen = path("schedules/ScheduleFor03_01_26to03_15_26.html");
    // The scripted dialog returns this path when the export opens it.
    dialog.choose(chosen);
    w->cmdExportText->click();
    ASSERT_EQ(dialog.shown().size(), 1u);
    const CommonDialogSeam::Request& request = dialog.shown().back();
    EXPECT_EQ(request.mode, CommonDialog::Mode::Save);
    EXPECT_EQ(request.fileName, "ScheduleFor03_01_26to03_15_26.html");
    EXPECT_EQ(request.filter, "HTML Files|*.html");
    EXPECT_EQ(request.flags, 2);
    EXPECT_TRUE(request.cancelError);
    EXPECT_EQ(QDir(request.initDir), QDir(path("schedules")));
    const QString html = fileText(chosen);
    EXPECT_TRUE(html.contains("<HTML>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Keys:Zoë Ångström")));
    EXPECT_TRUE(html.contains("Drums:Dee Ray"));
    // The export writes the HTML unedited: emailLine's padding and width edits apply only to
    // e-mail.
    EXPECT_TRUE(html.contains("CELLPADDING=0")) << "no line is edited";
    EXPECT_EQ(html.count("<TR"), 11);
    expectRestored(w, before, widthsBefore);
}

TEST_F(ScheduleOutputsTest, ExportAsText_CancelledFailedOrUntitled)
{
    frmSchedule* w = threeWeeks();
    const QStringList before = allTexts(*w->fpSchedule);
    const std::vector<double> widthsBefore = widths(w);
    // A cancelled dialog writes nothing and shows no message, yet the grid must still be put back.
    dialog.cancel();
    w->cmdExportText->click();
    EXPECT_TRUE(QDir(path("schedules")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(msgBox.shown().empty());
    expectRestored(w, before, widthsBefore);

    // The folder does not exist, so the write fails and the save message appears.
    dialog.choose(path("no such folder/Schedule.html"));
    msgBox.expect("File did not save, try again or contact Quirevale.", vbOK, "Quirevale");
    w->cmdExportText->click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
    expectRestored(w, before, widthsBefore);

    // With the schedule cleared, there is no title, and the proposed name falls back to
    // Schedule.html.
    w->cmdClearSched_Click();
    dialog.cancel();
    w->cmdExportText->click();
    EXPECT_EQ(dialog.shown().back().fileName, "Schedule.html");
    EXPECT_FALSE(w->fpSchedule->isHidden()) << "every output ends with the grid shown";
}

}  // namespace
