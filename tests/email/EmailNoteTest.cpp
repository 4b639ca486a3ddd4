/*
 * Tests the note panel of the e-mail window against the hand-over file, along with the
 * HandOverFile line helpers. withBody writes a body to the file, opens the window, shows the
 * joined file in the message box and opens the note panel, as a hand-over would. Attaching a note
 * rewrites the file with an escaped note table inserted after the first html tag, and the shown
 * body is reloaded from the file. Clearing removes every note table again and leaves the body's
 * own tables in place.
 */
#include "EmailFixture.h"

#include "email/HandOverFile.h"

#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Every note is wrapped between noteStart and noteEnd, and the tests build their expected bodies
// from these two pieces.
const QString noteStart = QStringLiteral("<TABLE Width='400' name = note><TR><TD>");
const QString noteEnd = QStringLiteral("</TD></TR></TABLE>");

// A body in the hand-over file as an export leaves it, with its own table.
const QByteArray exported = "<HTML>\r\n<BODY>\r\n<TABLE BORDER=1>\r\n<TR><TD>Amazing Grace</TD></TR>\r\n"
                            "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";

class EmailNoteTest : public EmailFixture {
protected:
    frmEmail* withBody(const QByteArray& body = exported)
    {
        writeFile(body);
        frmEmail* window = openEmail();
        // The shown body is the file's lines joined with no line ends, the same form a hand-over
        // produces.
        window->txtMsg->setPlainText(HandOverFile::joined(HandOverFile::splitLines(QString::fromUtf8(body))));
        // The panel is opened here so that each test can type a note and attach it straight away.
        window->cmdAddNote_Click();
        return window;
    }
    void writeFile(const QByteArray& body)
    {
        QFile file(HandOverFile::path());
        // Truncate makes each write replace any earlier file, which matters when a loop writes
        // several bodies in turn.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
    }
    static QByteArray fileBytes()
    {
        QFile file(HandOverFile::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST(HandOverFileLines, LineEndsAreCarriageReturnsOnly)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // Only CR or CR LF ends a line; a lone LF stays inside its line. Two CR LF in a row give an
    // empty entry, and empty text gives no lines at all.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandOverFile::splitLines(c.text), c.lines) << c.text.toStdString();
    // joined puts nothing between the lines.
    EXPECT_EQ(HandOverFile::joined({"<HTML>", "<BODY>x", "</HTML>"}), "<HTML><BODY>x</HTML>");
}

TEST_F(EmailNoteTest, AddNote_PutsTheEscapedNoteRightAfterTheHtmlTag)
{
    frmEmail* window = withBody();
    ASSERT_FALSE(window->frmNote->isHidden());
    window->txtNote->setPlainText("Practice at <7> & bring\ncapos");
    window->cmdAttachNote_Click();

    // <, > and & are escaped, and each newline gets <BR> put before it.
    const QString note = noteStart + "Practice at &lt;7&gt; &amp; bring<BR>\ncapos" + noteEnd;
    // In the file, the note sits right after <HTML> on the first line, before that line's CR LF;
    // the other lines are unchanged.
    EXPECT_EQ(QString::fromUtf8(fileBytes()), "<HTML>" + note + "\r\n<BODY>\r\n<TABLE BORDER=1>\r\n"
                                                  "<TR><TD>Amazing Grace</TD></TR>\r\n</TABLE>\r\n</BODY>\r\n"
                                                  "</HTML>\r\n");
    EXPECT_EQ(window->txtMsg->toPlainText(),
              "<HTML>" + note + "<BODY><TABLE BORDER=1><TR><TD>Amazing Grace</TD></TR></TABLE></BODY></HTML>");
    // The note box keeps the added <BR>, so attaching it again sends the same marked text.
    EXPECT_EQ(window->txtNote->toPlainText(), "Practice at <7> & bring<BR>\ncapos");
    EXPECT_TRUE(window->frmNote->isHidden());
}

TEST_F(EmailNoteTest, AddNote_TwiceStacksTheNewestFirstWithoutDoublingBreaks)
{
    frmEmail* window = withBody();
    window->txtNote->setPlainText("one\ntwo");
    window->cmdAttachNote_Click();
    window->cmdAddNote_Click();
    window->cmdAttachNote_Click();  // the same marked text again
    const QString note = noteStart + "one<BR>\ntwo" + noteEnd;
    // The two identical notes sit side by side, which shows the second attach added no further
    // <BR>.
    EXPECT_TRUE(QString::fromUtf8(fileBytes()).startsWith("<HTML>" + note + note + "\r\n<BODY>"));

    window->cmdAddNote_Click();
    window->txtNote->setPlainText("later");
    window->cmdAttachNote_Click();
    // A newer note goes directly after the tag, ahead of the older ones.
    EXPECT_TRUE(QString::fromUtf8(fileBytes()).startsWith("<HTML>" + noteStart + "later" + noteEnd + note));
}

TEST_F(EmailNoteTest, AddNote_GoesAfterTheTagWhereverItStands)
{
    // The schedule hands its body over as one line.
    frmEmail* window = withBody("<!-- schedule --><html lang=en><BODY><TABLE><TR><TD>x</TD></TR></TABLE></html>\r\n");
    window->txtNote->setPlainText("Note");
    window->cmdAttachNote_Click();
    // The tag is lower case, carries an attribute and follows other text, yet the note still goes
    // straight after it.
    EXPECT_EQ(window->txtMsg->toPlainText(), "<!-- schedule --><html lang=en>" + noteStart + "Note" + noteEnd +
                                                 "<BODY><TABLE><TR><TD>x</TD></TR></TABLE></html>");
}

TEST_F(EmailNoteTest, ClearNote_RemovesOnlyTheNoteAndKeepsTheBodysTables)
{
    // The test runs once with the multi-line export and once with a one-line body whose own table
    // sits next to the tag.
    for (const QByteArray& body :
         {exported, QByteArray("<HTML><TABLE><TR><TD>x</TD></TR></TABLE></HTML>\r\n")}) {
        frmEmail* window = withBody(body);
        window->txtNote->setPlainText("first\nnote");
        window->cmdAttachNote_Click();
        window->cmdAddNote_Click();
        window->txtNote->setPlainText("second");
        window->cmdAttachNote_Click();

        window->cmdAddNote_Click();
        window->cmdClearNote_Click();
        // After clearing, both notes are gone and the file matches the original bytes exactly.
        EXPECT_EQ(fileBytes(), body);
        EXPECT_EQ(window->txtMsg->toPlainText(),
                  HandOverFile::joined(HandOverFile::splitLines(QString::fromUtf8(body))));
        EXPECT_EQ(window->txtNote->toPlainText(), "");
        EXPECT_TRUE(window->frmNote->isHidden());

        // A note can be added again after clearing.
        window->txtNote->setPlainText("again");
        window->cmdAttachNote_Click();
        EXPECT_TRUE(window->txtMsg->toPlainText().contains(noteStart + "again" + noteEnd));
        closeEmail();
    }
}

TEST_F(EmailNoteTest, NotePanel_EmptyNoteDoesNothingAndCancelKeepsTheText)
{
    frmEmail* window = withBody();
    // With the note box empty, attaching leaves the panel open and the file untouched.
    window->cmdAttachNote_Click();
    EXPECT_FALSE(window->frmNote->isHidden()) << "an empty note leaves the panel open";
    EXPECT_EQ(fileBytes(), exported);

    window->txtNote->setPlainText("kept");
    window->cmdCancelNote_Click();
    EXPECT_TRUE(window->frmNote->isHidden());
    window->cmdAddNote_Click();
    // Cancel and Close both hide the panel without attaching, and both keep the typed text.
    window->cmdCloseNote_Click();
    EXPECT_TRUE(window->frmNote->isHidden());
    EXPECT_EQ(window->txtNote->toPlainText(), "kept");
    EXPECT_EQ(fileBytes(), exported);
}

TEST_F(EmailNoteTest, AddNote_BodyWithoutHtmlTagStaysAsItWas)
{
    const QByteArray plain = "<TABLE><TR><TD>x</TD></TR></TABLE>\r\n";
    // Without an <HTML> tag there is no place to insert the note, so the file and the body stay as
    // they were, though the panel still closes.
    frmEmail* window = withBody(plain);
    window->txtNote->setPlainText("Note");
    window->cmdAttachNote_Click();
    EXPECT_EQ(fileBytes(), plain);
    EXPECT_EQ(window->txtMsg->toPlainText(), "<TABLE><TR><TD>x</TD></TR></TABLE>");
    EXPECT_TRUE(window->frmNote->isHidden());
}

TEST_F(EmailNoteTest, NoteOperations_OnAMissingFileSayWhyAndChangeNothing)
{
    frmEmail* window = withBody();
    // The file is removed after the window opens, so both attach and clear fail when they read it.
    QFile::remove(HandOverFile::path());
    window->txtNote->setPlainText("Note");
    msgBox.expect("The note could not be added");
    window->cmdAttachNote_Click();
    msgBox.expect("The note could not be cleared");
    window->cmdClearNote_Click();
    // Neither failed operation creates the file or changes the body, and the panel stays open.
    EXPECT_TRUE(window->txtMsg->toPlainText().startsWith("<HTML><BODY>"));
    EXPECT_FALSE(window->frmNote->isHidden());
    EXPECT_FALSE(QFile::exists(HandOverFile::path()));
}

}  // namespace
