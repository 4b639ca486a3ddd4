/*
 * Tests handOverToEmail, which exports a grid range to the hand-over file and puts the result into
 * the e-mail window as a read-only HTML body. Each test starts from a two-row grid and one person
 * in the roster. handOver passes columns 1 to 2, from row 1 to the grid's last data row. The tests
 * cover a closed window being opened and filled, and an open window keeping its recipients,
 * subject, attachment and position. They also cover options changing the subject, the note button
 * and the lines, a failed export changing nothing, and notes added to and cleared from a
 * handed-over body.
 */
#include "EmailFixture.h"

#include "email/EmailHandOver.h"
#include "email/HandOverFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The exported file of the fixture's two rows, its lines joined without line ends.
const QString kHandedOverBody = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD>"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"><TITLE></TITLE></HEAD><BODY>"
    "<TABLE CELLSPACING=0 CELLPADDING=0 BORDER=0 WIDTH=120 STYLE=\"border-collapse:collapse\">"
    "<COL WIDTH=60><COL WIDTH=60>"
    "<TR HEIGHT=17><TD BGCOLOR=\"#FFFFFF\" STYLE=\"font-family:'Arial';font-size:8.25pt;white-space:nowrap\">"
    "03/01/26</TD><TD BGCOLOR=\"#FFFFFF\" STYLE=\"font-family:'Arial';font-size:8.25pt;white-space:nowrap\">"
    "Amazing Grace</TD></TR>"
    "<TR HEIGHT=17><TD BGCOLOR=\"#FFFFFF\" STYLE=\"font-family:'Arial';font-size:8.25pt;white-space:nowrap\">"
    "&nbsp;</TD><TD BGCOLOR=\"#FFFFFF\" STYLE=\"font-family:'Arial';font-size:8.25pt;white-space:nowrap\">"
    "How Great &lt;Thou&gt; Art &amp; more</TD></TR></TABLE></BODY></HTML>");

class EmailHandOverTest : public EmailFixture {
protected:
    void SetUp() override
    {
        EmailFixture::SetUp();
        addPerson("Ann", "Lee", "ann@example.org");
        set_ = std::make_unique<fpSpread>();
        // The second row has an empty date, which shows as &nbsp; in the expected body. Its title
        // holds <, > and & to check escaping.
        fill(*set_, {{"03/01/26", "Amazing Grace"}, {"", "How Great <Thou> Art & more"}});
    }

    static void fill(fpSpread& grid, const std::vector<std::pair<QString, QString>>& rows)
    {
        grid.setMaxCols(2);
        // maxRows is set to the row count, so lastDataRow gives 2 for this set and 1 for a one-row
        // grid.
        grid.setMaxRows(int(rows.size()));
        // Grid rows and columns are 1-based, so grid row r takes rows[r - 1].
        for (int row = 1; row <= int(rows.size()); ++row) {
            grid.setText(1, row, rows[row - 1].first);
            grid.setText(2, row, rows[row - 1].second);
        }
    }

    frmEmail* handOver(fpSpread& grid, const EmailHandOverOptions& options = {})
    {
        // The arguments are start column 1, start row 1, end column 2 and the last row that holds
        // data.
        return handOverToEmail(grid, 1, 1, 2, grid.lastDataRow(), options);
    }

    static QString fileText()
    {
        QFile file(HandOverFile::path());
        // If the file cannot be opened the result is an empty string, so content checks fail
        // instead of crashing.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<fpSpread> set_;
};

TEST_F(EmailHandOverTest, HandOver_LoadsTheClosedWindowThenShowsTheJoinedBodyReadOnly)
{
    mdi().show();
    // The window must start closed, so that this test covers the hand-over opening it.
    ASSERT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr);
    frmEmail* window = handOver(*set_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), window);
    // The address book already lists the one person added in SetUp by the time the body is set.
    EXPECT_EQ(names(*window->fpEmail), QStringList{"Ann Lee"}) << "loaded before the body was set";
    EXPECT_TRUE(window->isShown());
    EXPECT_TRUE(window->txtMsg->isReadOnly());
    EXPECT_FALSE(window->cmdAddNote->isHidden());

    const QString body = window->txtMsg->toPlainText();
    EXPECT_EQ(body, kHandedOverBody);
    // The shown body joins the file's lines with no line ends, while the file itself keeps CR LF,
    // as checked below.
    EXPECT_FALSE(body.contains('\r'));
    EXPECT_TRUE(body.contains("<HTML>"));
    EXPECT_TRUE(body.contains("Amazing Grace"));
    EXPECT_TRUE(body.contains("How Great &lt;Thou&gt; Art &amp; more"));
    EXPECT_TRUE(fileText().contains("\r\n"));
}

TEST_F(EmailHandOverTest, HandOver_ToAnOpenWindowReplacesOnlyTheBodyAndLeavesItWhereItStands)
{
    frmEmail* window = openEmail();
    window->showChild();
    window->moveChild(7, 9);
    // Clicking the first address-book row moves that person into the recipients, and the hand-over
    // must keep them there.
    window->fpEmail_Click(1, 1);
    window->txtSubject->setText("Sunday");
    window->txtAttach->setText("/tmp/chart.pdf");
    window->txtMsg->setPlainText("typed");
    // The frame's position is recorded to prove that the hand-over neither moves nor reopens the
    // window.
    const QPoint where = window->frame()->pos();

    EXPECT_EQ(handOver(*set_), window);
    EXPECT_EQ(window->frame()->pos(), where);
    EXPECT_EQ(names(*window->fpTo), QStringList{"Ann Lee"});
    EXPECT_EQ(window->txtSubject->text(), "Sunday");
    EXPECT_EQ(window->txtAttach->text(), "/tmp/chart.pdf");
    EXPECT_TRUE(window->txtMsg->toPlainText().contains("Amazing Grace"));

    fpSpread other;
    fill(other, {{"03/08/26", "Be Thou My Vision"}});
    // A second hand-over replaces the body wholly and does not append to it.
    handOver(other);
    EXPECT_TRUE(window->txtMsg->toPlainText().contains("Be Thou My Vision"));
    EXPECT_FALSE(window->txtMsg->toPlainText().contains("Amazing Grace"));
}

TEST_F(EmailHandOverTest, HandOver_OptionsSetTheSubjectWithholdTheNoteButtonAndRewriteLines)
{
    EmailHandOverOptions report;
    report.subject = "CCLI Report";
    frmEmail* window = handOver(*set_, report);
    EXPECT_EQ(window->txtSubject->text(), "CCLI Report");
    // Closing between cases makes each hand-over open a fresh window, so one case's options do not
    // carry over.
    closeEmail();

    EmailHandOverOptions transposed;
    transposed.showAddNote = false;
    window = handOver(*set_, transposed);
    EXPECT_TRUE(window->cmdAddNote->isHidden());
    // Without a subject option, a new window's subject stays empty.
    EXPECT_EQ(window->txtSubject->text(), "");
    closeEmail();

    EmailHandOverOptions schedule;
    // rewriteLine is applied to each exported line; here it changes the table's cell padding.
    schedule.rewriteLine = [](const QString& line) { return QString(line).replace("CELLPADDING=0", "CELLPADDING=1"); };
    window = handOver(*set_, schedule);
    const QString body = window->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("CELLPADDING=1"));
    EXPECT_FALSE(body.contains("CELLPADDING=0"));
    // The rewritten body is written back to the file as a single line followed by CR LF.
    EXPECT_EQ(fileText(), body + "\r\n") << "stored back as one line";
}

TEST_F(EmailHandOverTest, HandOver_FailedExportShowsOneMessageAndHandsNothingOver)
{
    frmEmail* window = handOver(*set_);
    const QString earlier = window->txtMsg->toPlainText();
    closeEmail();

    // Nothing can be written where the file should be.
    ASSERT_TRUE(QFile::remove(HandOverFile::path()));
    // With a folder at the file's path, the export cannot write and so fails.
    ASSERT_TRUE(QDir().mkpath(HandOverFile::path()));
    fpSpread other;
    fill(other, {{"03/08/26", "Be Thou My Vision"}});
    msgBox.expect("The e-mail could not be prepared");
    EXPECT_EQ(handOver(other), nullptr);
    EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr) << "no window opened for nothing";

    // In the second case the window is already open with an earlier read-only body, and a failed
    // export must leave that body untouched.
    window = openEmail();
    window->txtMsg->setPlainText(earlier);
    window->txtMsg->setReadOnly(true);
    msgBox.expect("The e-mail could not be prepared");
    EXPECT_EQ(handOver(other), nullptr);
    EXPECT_EQ(window->txtMsg->toPlainText(), earlier);
    // The two failed hand-overs produce exactly two messages, one each.
    EXPECT_EQ(msgBox.shown().size(), 2u);
}

TEST_F(EmailHandOverTest, Reopening_AfterAHandOverGivesAnEditableBodyWithoutNoteButton)
{
    handOver(*set_);
    closeEmail();
    frmEmail* window = openEmail();
    EXPECT_FALSE(window->txtMsg->isReadOnly());
    // Opened without a hand-over, the window hides the note button and shows an empty, editable
    // body.
    EXPECT_TRUE(window->cmdAddNote->isHidden());
    EXPECT_EQ(window->txtMsg->toPlainText(), "");
    EXPECT_TRUE(fileText().contains("Amazing Grace")) << "the file keeps the last body";
}

TEST_F(EmailHandOverTest, NoteOnAHandedOverBody_IsAddedAfterTheHtmlTagAndClearedWithoutTouchingTheTable)
{
    frmEmail* window = handOver(*set_);
    const QString exported = fileText();
    window->cmdAddNote->click();
    window->txtNote->setPlainText("Key change in verse 3\nCapo 2");
    window->cmdAttachNote->click();
    const QString body = window->txtMsg->toPlainText();
    // The note table goes right after <HTML>, and the note's newline gets <BR> put before it.
    EXPECT_TRUE(body.contains("<HTML><TABLE Width='400' name = note><TR><TD>Key change in verse 3<BR>\nCapo 2"
                              "</TD></TR></TABLE>"))
        << body.toStdString();
    EXPECT_TRUE(body.contains("Amazing Grace"));

    window->cmdAddNote->click();
    window->cmdClearNote->click();
    // Clearing restores the file to its exported text and the shown body to the joined export.
    EXPECT_EQ(fileText(), exported);
    EXPECT_EQ(window->txtMsg->toPlainText(), kHandedOverBody);
}

}  // namespace
