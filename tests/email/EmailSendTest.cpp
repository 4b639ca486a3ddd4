/*
 * Tests sending from the e-mail window to local test mail servers. The servers start once for the
 * suite, and their record of received mail is cleared before each test. Each test adds three
 * people, one of them without an address. ready() fills in the server and sender, choose() moves
 * named people into the recipients, and sendAndWait() clicks Send and waits for MailSender's
 * finished signal before checking that the window is idle again. The received message is parsed
 * into JSON to check recipients, headers, body and attachments. Further cases cover sends refused
 * before connecting, failed sends, authentication and closing the window mid-send.
 */
#include "EmailFixture.h"

#include "email/EmailHandOver.h"

#include "platform/mail/MailSender.h"
#include "platform/ui/BusyPointer.h"
#include "support/SmtpServerFixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

namespace {

const QString sender = QStringLiteral("leader@example.org");

// The test mail servers run for the whole suite; each test starts with an
// empty record of what they received.
class EmailSendTest : public EmailFixture {
protected:
    static void SetUpTestSuite()
    {
        servers_ = new SmtpServerFixture;
        // The certificate is trusted only if the servers started; started_ carries that result
        // into every test.
        started_ = servers_->start();
        if (started_)
            servers_->trustCertificate();
    }
    static void TearDownTestSuite()
    {
        delete servers_;
        servers_ = nullptr;
    }

    void SetUp() override
    {
        EmailFixture::SetUp();
        // If the servers failed to start, every test stops here and reports their error.
        ASSERT_TRUE(started_) << servers_->error().toStdString();
        servers_->clear();
        addPerson("Ann", "Lee", "ann@example.org");
        // This person has an empty address and is used to check that such a name adds no
        // recipient.
        addPerson("Bob", "Ray", "");
        addPerson("Cy", "Moss", "cy@example.org");
    }

    SmtpServerFixture& servers() { return *servers_; }

    // The window with the servers and the sender filled in.
    frmEmail* ready()
    {
        frmEmail* window = openEmail();
        window->txtServer->setText(servers().smtpServer());
        window->txtFrom->setText(sender);
        window->txtFromName->setText("Music Leader");
        return window;
    }

    void choose(frmEmail* window, const QStringList& people)
    {
        for (const QString& person : people) {
            const int row = window->fpEmail->findInColumn(1, person);
            // A row below 1 means the name was not found, and the test stops.
            ASSERT_GE(row, 1) << person.toStdString();
            window->fpEmail_Click(1, row);
        }
    }

    // Clicks Send and waits, bounded, for the send to end.
    void sendAndWait(frmEmail* window)
    {
        // The spy is created before the click so that it cannot miss the finished signal.
        QSignalSpy finished(window->poSendMail, &MailSender::finished);
        window->cmdSend_Click();
        // If the send is refused or ends during the click, isSending is already false and the wait
        // is skipped.
        if (window->isSending()) {
            // The wait is bounded at 60000 ms, so a hung send fails the test instead of blocking
            // it.
            ASSERT_TRUE(finished.wait(60000)) << "the send did not end";
        }
        EXPECT_FALSE(window->isSending());
        EXPECT_TRUE(window->cmdSend->isEnabled());
        EXPECT_FALSE(BusyPointer::active());
    }

    QJsonObject onlyMessage()
    {
        const std::vector<ReceivedMail> mail = servers().received();
        EXPECT_EQ(mail.size(), 1u);
        // An empty object is returned when nothing arrived, so later field checks fail instead of
        // crashing.
        return mail.empty() ? QJsonObject() : SmtpServerFixture::parse(mail.front().data);
    }

    // SMTP carries every line end as CR LF.
    static QString bodyOf(const QJsonObject& message)
    {
        // Line ends become LF and outer whitespace is trimmed, so the body can be compared with
        // the typed text.
        return message["body"].toString().replace("\r\n", "\n").trimmed();
    }

    static QStringList statusLines(const frmEmail* window)
    {
        QStringList lines;
        for (int i = 0; i < window->lstStatus->count(); ++i)
            lines << window->lstStatus->item(i)->text();
        return lines;
    }

private:
    static inline SmtpServerFixture* servers_ = nullptr;
    static inline bool started_ = false;
};

// ---------------------------------------------------------------- refused before sending

TEST_F(EmailSendTest, Send_WithoutServerOrSenderAsksForTheFieldsAndSendsNothing)
{
    // One case has no server and the other has no sender; either gap must stop the send before any
    // connection is made.
    for (const auto& [server, from] : {std::pair<QString, QString>{"", sender}, {"127.0.0.1:1", ""}}) {
        frmEmail* window = openEmail();
        window->txtServer->setText(server);
        window->txtFrom->setText(from);
        window->txtMsg->setPlainText("Hello");
        choose(window, {"Ann Lee"});
        msgBox.expect("Please fill in all email fields", vbOK, "Missing Information");
        window->cmdSend_Click();
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
        EXPECT_FALSE(window->isSending());
        EXPECT_TRUE(window->cmdSend->isEnabled());
        EXPECT_EQ(window->txtMsg->toPlainText(), "Hello");
        closeEmail();
    }
    EXPECT_EQ(servers().smtpConnections(), 0);
}

TEST_F(EmailSendTest, Send_WithNoAddressFoundAsksForARecipientAndKeepsTheTypedBody)
{
    // No recipient; an empty row; a person without an address; a name not in the roster.
    const QList<QStringList> choices = {{}, {""}, {"Bob Ray"}, {"Nobody Here"}};
    for (const QStringList& chosen : choices) {
        frmEmail* window = ready();
        for (const QString& name : chosen) {
            // Rows are appended by hand so that empty names, a name without an address and a name
            // missing from the roster can all be tried.
            window->fpTo->setMaxRows(window->fpTo->maxRows() + 1);
            window->fpTo->setText(1, window->fpTo->maxRows(), name);
        }
        window->txtMsg->setPlainText("Line one\nLine two");
        // All four choices give the same prompt and keep the typed text.
        msgBox.expect("Select at least one recipient.", vbOK, "Quirevale");
        window->cmdSend_Click();
        EXPECT_FALSE(window->isSending());
        EXPECT_TRUE(window->cmdSend->isEnabled());
        EXPECT_FALSE(BusyPointer::active());
        EXPECT_EQ(window->txtMsg->toPlainText(), "Line one\nLine two");
        closeEmail();
    }
    EXPECT_EQ(servers().smtpConnections(), 0);
}

// ---------------------------------------------------------------- sent

TEST_F(EmailSendTest, Send_TypedBodyGoesOutEscapedWithLineBreaksAndComesBackAsTyped)
{
    frmEmail* window = ready();
    choose(window, {"Ann Lee"});
    window->txtSubject->setText("Rehearsal");
    const QString typed = "Bring <music> & stands\nSee you at 7";
    window->txtMsg->setPlainText(typed);
    msgBox.expect("Send Successful!", vbOK, "Success");
    sendAndWait(window);
    // The success message carries no icon, unlike the failure and missing-field messages.
    EXPECT_EQ(msgBox.shown().back().icon(), 0);

    const QJsonObject message = onlyMessage();
    EXPECT_EQ(message["subject"].toString(), "Rehearsal");
    EXPECT_EQ(message["body_type"].toString(), "text/html");
    // The plain body goes out HTML-escaped with <BR> before each newline, yet the window still
    // shows the text as typed.
    EXPECT_EQ(bodyOf(message), "Bring &lt;music&gt; &amp; stands<BR>\nSee you at 7");
    EXPECT_EQ(message["from"].toArray().at(0).toArray().at(1).toString(), sender);
    EXPECT_EQ(window->txtMsg->toPlainText(), typed);
    EXPECT_EQ(window->lblProgress->text(), "");
    EXPECT_FALSE(statusLines(window).isEmpty());
}

TEST_F(EmailSendTest, Send_GoesToEveryAddressOfEveryChosenNameInOrder)
{
    // This adds a second roster entry with the same name, so that one chosen name yields two
    // addresses.
    addPerson("Cy", "Moss", "cy.second@example.org");
    frmEmail* window = ready();
    // Choosing a name twice sends to its address twice, and recipients follow the order of
    // choosing.
    choose(window, {"Cy Moss", "Ann Lee", "Ann Lee"});
    window->fpTo->setMaxRows(4);
    window->fpTo->setText(1, 4, "BOB RAY");  // no address: no entry
    window->txtMsg->setPlainText("Hi");
    msgBox.expect("Send Successful!");
    sendAndWait(window);

    const std::vector<ReceivedMail> mail = servers().received();
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail.front().rcptTos, (QStringList{"cy@example.org", "cy.second@example.org", "ann@example.org",
                                                 "ann@example.org"}));
    const QJsonArray to = SmtpServerFixture::parse(mail.front().data)["to"].toArray();
    ASSERT_GE(to.size(), 2);
    EXPECT_EQ(to.at(0).toArray().at(0).toString(), "Cy Moss");
    EXPECT_EQ(to.at(0).toArray().at(1).toString(), "cy@example.org");
}

TEST_F(EmailSendTest, Send_KeepsEachAddressWithItsOwnPersonsName)
{
    // A ";" stored inside one person's address and one inside a name.
    exec("UPDATE personell SET email = 'ann@example.org; other@example.net' WHERE fName = 'Ann'");
    addPerson("Smith; Jr", "Ann", "jr@example.org");
    addPerson("Pat", "Plain", "plain@example.org");
    frmEmail* window = ready();
    choose(window, {"Ann Lee", "Smith; Jr Ann", "Pat Plain", "Cy Moss"});
    window->txtMsg->setPlainText("Hi");
    msgBox.expect("Send Successful!");
    sendAndWait(window);

    const std::vector<ReceivedMail> mail = servers().received();
    ASSERT_EQ(mail.size(), 1u);
    // The ";" in the stored address splits it into two recipients, while the name containing ";"
    // still counts as one person with one address.
    EXPECT_EQ(mail.front().rcptTos, (QStringList{"ann@example.org", "other@example.net", "jr@example.org",
                                                 "plain@example.org", "cy@example.org"}));
    QStringList to;
    for (const QJsonValue& mailbox : SmtpServerFixture::parse(mail.front().data)["to"].toArray())
        to << mailbox[0].toString() + " <" + mailbox[1].toString() + ">";
    // Each address keeps the name of the person it came from.
    EXPECT_EQ(to, (QStringList{"Ann Lee <ann@example.org>", "Ann Lee <other@example.net>",
                               "Smith; Jr Ann <jr@example.org>", "Pat Plain <plain@example.org>",
                               "Cy Moss <cy@example.org>"}));
}

TEST_F(EmailSendTest, Send_HtmlBodyInAnyCaseGoesOutUnchanged)
{
    frmEmail* window = ready();
    choose(window, {"Ann Lee"});
    const QString html = "<html><body><b>Set</b> for Sunday\nline</body></html>";
    window->txtMsg->setPlainText(html);
    msgBox.expect("Send Successful!");
    sendAndWait(window);
    // A body that is already HTML, even in lower case, is sent without escaping or added <BR>, and
    // txtTemp is left empty afterwards.
    EXPECT_EQ(bodyOf(onlyMessage()), html);
    EXPECT_EQ(window->txtTemp->toPlainText(), "");
    EXPECT_EQ(window->txtMsg->toPlainText(), html);
}

TEST_F(EmailSendTest, Send_WithAuthenticationLogsInAndThePasswordShowsNowhere)
{
    frmEmail* window = ready();
    window->showChild();
    window->cmdConfig_Click();
    window->optAuthentication->click();
    window->txtUserName->setText(SmtpServerFixture::user());
    window->txtPassword->setText(SmtpServerFixture::password());
    // After clicking the password check box, the test still expects the password in no file under
    // the home or settings folders.
    window->chkPassword->click();
    choose(window, {"Ann Lee"});
    window->txtMsg->setPlainText("Hi");
    msgBox.expect("Send Successful!");
    sendAndWait(window);

    // The server logs exactly one PLAIN login, by the test user, and accepts it.
    EXPECT_EQ(servers().authLog(), QStringList{"PLAIN leader ok"});
    ASSERT_EQ(servers().received().size(), 1u);
    EXPECT_TRUE(servers().received().front().authenticated);
    const QByteArray password = SmtpServerFixture::password().toUtf8();
    for (const QString& line : statusLines(window))
        EXPECT_FALSE(line.contains(SmtpServerFixture::password())) << line.toStdString();
    for (const QString& folder : {home(), settingsFolder()}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(password)) << file.fileName().toStdString();
        }
    }
}

TEST_F(EmailSendTest, Send_ServerBoxShowsTheServerAsTheComponentKeepsIt)
{
    frmEmail* window = ready();
    // The surrounding spaces are trimmed, the box then shows the server as the mail component
    // holds it, and that value comes back on the next opening.
    window->txtServer->setText("  " + servers().smtpServer() + "  ");
    choose(window, {"Ann Lee"});
    window->txtMsg->setPlainText("Hi");
    msgBox.expect("Send Successful!");
    sendAndWait(window);
    EXPECT_EQ(window->txtServer->text(), servers().smtpServer());
    closeEmail();
    EXPECT_EQ(openEmail()->txtServer->text(), servers().smtpServer()) << "kept for the next opening";
}

TEST_F(EmailSendTest, HandedOverSetWithNoteAndAttachment_ArrivesWhole)
{
    fpSpread set;
    set.setMaxCols(2);
    set.setMaxRows(2);
    set.setText(1, 1, "03/01/26");
    set.setText(2, 1, "Amazing Grace");
    set.setText(2, 2, "It Is Well");
    // Columns 1 to 2 and rows 1 to 2 are handed over; the second row has no date.
    frmEmail* window = handOverToEmail(set, 1, 1, 2, 2);
    ASSERT_NE(window, nullptr);
    window->txtServer->setText(servers().smtpServer());
    window->txtFrom->setText(sender);

    // A wrong note is attached and then cleared before the real one, so the sent body must hold
    // only the second note.
    window->cmdAddNote_Click();
    window->txtNote->setPlainText("Wrong note");
    window->cmdAttachNote_Click();
    window->cmdAddNote_Click();
    window->cmdClearNote_Click();
    window->cmdAddNote_Click();
    window->txtNote->setPlainText("Rehearsal at 7\nBring capos");
    window->cmdAttachNote_Click();

    QByteArray chart;
    // The 70000 bytes take every byte value, so the attachment's base64 round trip is checked on
    // binary data.
    for (int i = 0; i < 70000; ++i)
        chart.append(char(i * 7 % 256));
    {
        QFile file(path("sheetmusic/Amazing Grace.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(chart);
    }
    // This sets the file that the Browse click will pick.
    dialog.choose(path("sheetmusic/Amazing Grace.pdf"));
    window->cmdBrowse_Click();
    choose(window, {"Ann Lee", "Cy Moss"});
    const QString shown = window->txtMsg->toPlainText();
    msgBox.expect("Send Successful!", vbOK, "Success");
    sendAndWait(window);

    const QJsonObject message = onlyMessage();
    // After line-end normalising, the sent body equals the one shown in the window.
    EXPECT_EQ(bodyOf(message), QString(shown).replace("\r\n", "\n").trimmed());
    EXPECT_TRUE(bodyOf(message).contains("Rehearsal at 7<BR>"));
    EXPECT_FALSE(bodyOf(message).contains("Wrong note"));
    EXPECT_TRUE(bodyOf(message).contains("It Is Well"));
    const QJsonArray attachments = message["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0)["filename"].toString(), "Amazing Grace.pdf");
    // The decoded attachment must equal exactly the bytes that were written.
    EXPECT_EQ(QByteArray::fromBase64(attachments.at(0)["data"].toString().toLatin1()), chart);
    EXPECT_TRUE(message["defects"].toArray().isEmpty());
    EXPECT_EQ(window->txtMsg->toPlainText(), shown) << "a handed-over body stays as it was";
    EXPECT_TRUE(window->txtMsg->isReadOnly());
}

// ---------------------------------------------------------------- failures

TEST_F(EmailSendTest, Send_FailureShowsOneMessageRestoresTheWindowAndTheNextSendWorks)
{
    struct Case {
        const char* name;
        QString server;
        QString extraAddress;  // given to Cy Moss
        QString attachment;
    };
    // The three failures are a recipient the server refuses, a port with nothing listening, and an
    // attachment path that does not exist.
    const Case cases[] = {
        {"refused recipient", servers().smtpServer(), SmtpServerFixture::refusedAddress(), ""},
        {"no server listening", QStringLiteral("127.0.0.1:%1").arg(SmtpServerFixture::closedPort()), "", ""},
        {"missing attachment", servers().smtpServer(), "", path("no such file.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.extraAddress.isEmpty())
            exec("UPDATE personell SET email = ? WHERE fName = 'Cy'", {c.extraAddress});
        frmEmail* window = ready();
        window->txtServer->setText(c.server);
        window->txtAttach->setText(c.attachment);
        choose(window, {"Ann Lee", "Cy Moss"});
        window->txtMsg->setPlainText("Line one\nLine two");
        msgBox.expect("Your attempt to send mail failed for the following reason(s): \r\n", vbOK, "Attempt Failed");
        sendAndWait(window);
        // Every case shows the failure message with a critical icon, keeps the body, clears the
        // progress label and delivers nothing.
        EXPECT_EQ(msgBox.shown().back().icon(), vbCritical);
        EXPECT_EQ(window->txtMsg->toPlainText(), "Line one\nLine two");
        EXPECT_EQ(window->lblProgress->text(), "");
        EXPECT_TRUE(servers().received().empty());

        // Usable again at once.
        exec("UPDATE personell SET email = 'cy@example.org' WHERE fName = 'Cy'");
        window->txtServer->setText(servers().smtpServer());
        window->txtAttach->clear();
        msgBox.expect("Send Successful!");
        sendAndWait(window);
        EXPECT_EQ(servers().received().size(), 1u);
        // The record is cleared so the next case starts with no received mail.
        servers().clear();
        closeEmail();
    }
}

TEST_F(EmailSendTest, ClosingDuringASend_RestoresThePointer)
{
    frmEmail* window = ready();
    choose(window, {"Ann Lee"});
    window->txtMsg->setPlainText("Hi");
    // Send is clicked without waiting, so the window is still sending when it is closed.
    window->cmdSend_Click();
    ASSERT_TRUE(window->isSending());
    EXPECT_FALSE(window->cmdSend->isEnabled());
    EXPECT_TRUE(BusyPointer::active());
    // Closing mid-send must turn off the busy pointer that the send turned on.
    closeEmail();
    EXPECT_FALSE(BusyPointer::active());
}

}  // namespace
