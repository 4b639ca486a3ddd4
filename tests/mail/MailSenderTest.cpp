/*
 * Drives MailSender end to end against SmtpServerFixture's local SMTP and POP3 servers, and checks
 * both what each send reports through its signals and what the servers received. runSend connects
 * to every signal, starts or waits for one send, and records the events in order in an Outcome.
 * expectOneReport then applies the rules every send must keep: one result signal followed by
 * finished, rising progress that ends at 100 on success, and no password or transfer-library
 * wording in status lines or explanations. MailSenderTest starts the servers once per suite and
 * gives each test a fresh sender aimed at them, which SendTest's table of cases then alters.
 */
#include "platform/mail/MailSender.h"
#include "support/SmtpServerFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What one send reported, in order.
struct Outcome {
    // Each Progress percentage in arrival order.
    std::vector<int> progress;
    QStringList status;
    QStringList events;  // "Progress", "Status", "SendSuccesful", "SendFailed", "finished"
    // Text of the last SendFailed. It stays empty when the send succeeded.
    QString explanation;
    int successes = 0;
    int failures = 0;
    // Count of finished signals. Any value but one fails expectOneReport.
    int finished = 0;
    // Set when runSend's time limit ended the wait before finished arrived.
    bool timedOut = false;
};

// Runs one send with startSend (or waits for the one running) with a bounded wait.
Outcome runSend(MailSender& sender, bool start = true, int timeoutMs = 60000)
{
    Outcome outcome;
    QEventLoop loop;
    // All slots hang on this local receiver, so their connections end when runSend returns and the
    // captured references to the local outcome and loop are never used afterwards.
    QObject receiver;
    QObject::connect(&sender, &MailSender::Progress, &receiver, [&](int percent) {
        outcome.progress.push_back(percent);
        outcome.events << QStringLiteral("Progress");
    });
    QObject::connect(&sender, &MailSender::Status, &receiver, [&](const QString& line) {
        outcome.status << line;
        outcome.events << QStringLiteral("Status");
    });
    QObject::connect(&sender, &MailSender::SendSuccesful, &receiver, [&] {
        ++outcome.successes;
        outcome.events << QStringLiteral("SendSuccesful");
    });
    QObject::connect(&sender, &MailSender::SendFailed, &receiver, [&](const QString& explanation) {
        ++outcome.failures;
        outcome.explanation = explanation;
        outcome.events << QStringLiteral("SendFailed");
    });
    QObject::connect(&sender, &MailSender::finished, &receiver, [&] {
        ++outcome.finished;
        outcome.events << QStringLiteral("finished");
        // Only finished ends the wait. A result signal queued after it is still recorded by the
        // event processing below and shows up as a second report.
        loop.quit();
    });
    // The timer uses the loop as its context, so it is dropped once the loop is destroyed and
    // cannot fire into a later call.
    QTimer::singleShot(timeoutMs, &loop, [&] {
        outcome.timedOut = true;
        loop.quit();
    });
    // With start false a caller that already called startSend reuses the same recording. If
    // startSend refuses, nothing starts and the loop runs until the time limit.
    if (start) {
        EXPECT_TRUE(sender.startSend());
    }
    loop.exec();
    // Anything still queued would be a second report.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return outcome;
}

// The password in every form an SMTP or POP3 exchange could carry it.
QStringList passwordForms()
{
    const QByteArray user = SmtpServerFixture::user().toUtf8();
    const QByteArray password = SmtpServerFixture::password().toUtf8();
    // The bare password, its Base64 as AUTH LOGIN sends it, the Base64 of NUL user NUL password as
    // AUTH PLAIN sends it, and the Base64 of the wrong password used by the refusal cases.
    return {QString::fromUtf8(password), QString::fromLatin1(password.toBase64()),
            QString::fromLatin1(('\0' + user + '\0' + password).toBase64()),
            QString::fromLatin1(QByteArray("wrong-" + password).toBase64())};
}

void expectNoPassword(const QString& text, const char* where)
{
    // Each form is checked on its own so a failure names the place and the text that held it.
    for (const QString& form : passwordForms())
        EXPECT_FALSE(text.contains(form)) << where << " holds the password: " << text.toStdString();
}

// Checks every send must pass, whatever its result.
void expectOneReport(const Outcome& outcome)
{
    // Fatal, because a send that never finished has no complete event list to check.
    ASSERT_FALSE(outcome.timedOut) << "the send never finished";
    EXPECT_EQ(outcome.successes + outcome.failures, 1) << outcome.events.join(',').toStdString();
    EXPECT_EQ(outcome.finished, 1);
    // A result and finished are both needed for the order check below.
    ASSERT_GE(outcome.events.size(), 2);
    EXPECT_EQ(outcome.events.last(), "finished");
    const QString last = outcome.events.at(outcome.events.size() - 2);
    EXPECT_TRUE(last == "SendSuccesful" || last == "SendFailed") << last.toStdString();
    // Progress must rise strictly, so a repeated percentage fails as well as a falling one.
    for (size_t i = 1; i < outcome.progress.size(); ++i)
        EXPECT_GT(outcome.progress[i], outcome.progress[i - 1]) << "progress fell back";
    // A failed send may stop short of 100, so only a success must end there.
    if (outcome.successes == 1) {
        ASSERT_FALSE(outcome.progress.empty());
        EXPECT_EQ(outcome.progress.back(), 100);
    }
    for (const QString& line : outcome.status) {
        expectNoPassword(line, "a status line");
        // Status lines echo the server dialogue. AUTH commands and 334 challenges carry login data
        // and must never appear.
        EXPECT_FALSE(line.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1String("334"))) << line.toStdString();
    }
    expectNoPassword(outcome.explanation, "the explanation");
    // Told in words: never the transfer library's name, codes or numbers.
    static const QRegularExpression libraryTalk(QStringLiteral("curl|CURLE|\\(\\d+\\)|error:[0-9A-F]|code \\d"),
                                                QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(outcome.explanation.contains(libraryTalk)) << outcome.explanation.toStdString();
}

// The servers and the settings folder are shared by the whole suite, since they are started once.
// Each test still gets its own sender and temporary files.
class MailSenderTest : public ::testing::Test {
public:
    // The servers, also for the table of send cases.
    static SmtpServerFixture& servers() { return *servers_; }

protected:
    static void SetUpTestSuite()
    {
        // User-scope settings are redirected to a temporary folder before any sender exists, so
        // kept values neither read nor overwrite the real user's settings.
        settingsDir_ = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_->path());
        servers_ = new SmtpServerFixture;
        // A failed start is only recorded here. SetUp turns it into a fatal failure in every test,
        // with the fixture's error text.
        serversStarted_ = servers_->start();
    }

    static void TearDownTestSuite()
    {
        delete servers_;
        servers_ = nullptr;
        delete settingsDir_;
        settingsDir_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(serversStarted_) << servers_->error().toStdString();
        // Received mail and logs from earlier tests are cleared so each test's checks see only its
        // own traffic.
        servers_->clear();
        sender = std::make_unique<MailSender>();
        sender->setTimeouts(10, 60);
        // The fixture's CA file lets its certificates verify. Cases that clear it expect a
        // certificate failure.
        sender->setCaFile(servers_->caFile());
        sender->setSmtpServer(servers_->smtpServer());
        sender->setPop3Server(servers_->pop3Server());
        sender->setSenderAddress(QStringLiteral("leader@church.example"));
        sender->setSenderDisplayName(QStringLiteral("Music Leader"));
        // The delimiter decides how joined strings are split, such as the attachment list in
        // BinaryAttachments and the " ; " address in EmptyAddressOfADuplicateNameIsLeftOut.
        sender->setListDelimiter(QStringLiteral(";"));
        sender->setRecipients({{"Ann Ames", "ann@team.example"}, {"Bob Burns", "bob@team.example"}});
        sender->setReplyToAddress(QStringLiteral("leader@church.example"));
        sender->setSubject(QStringLiteral("Set for Sunday"));
        sender->setBody(QStringLiteral("<HTML><BODY>Hello team</BODY></HTML>"));
        sender->setBodyIsHtml(true);
        // Given even when no login is asked for: it must then go nowhere.
        sender->setUserName(SmtpServerFixture::user());
        sender->setPassword(SmtpServerFixture::password());
    }

    static QString settingsFolder() { return settingsDir_->path(); }

    // Made anew for each test. Destroying_WhileSending_StopsWithoutReports resets it while a send
    // is running.
    std::unique_ptr<MailSender> sender;
    // Holds the files a case writes as attachments and is removed with the test.
    QTemporaryDir files;

private:
    static inline SmtpServerFixture* servers_ = nullptr;
    static inline QTemporaryDir* settingsDir_ = nullptr;
    static inline bool serversStarted_ = false;
};

// Expects exactly one delivery and parses the first one.
QJsonObject onlyMessage(const SmtpServerFixture& servers)
{
    const std::vector<ReceivedMail> mails = servers.received();
    EXPECT_EQ(mails.size(), 1u);
    // With nothing received it returns an empty object, so the caller's field checks fail instead
    // of reading past the list.
    return mails.empty() ? QJsonObject() : SmtpServerFixture::parse(mails.front().data);
}

// Returns the file's path. The QFile closes when it goes out of scope, so the content is on disk
// before the send reads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// 70000 bytes from a fixed formula, so the check can rebuild the expected content instead of
// keeping it. Since 31 is odd, the first 256 bytes already take every value.
QByteArray binaryContent()
{
    QByteArray data;
    for (int i = 0; i < 70000; ++i)
        data += char((i * 31 + (i >> 8)) & 0xff);
    return data;
}

// arrange alters the default sender, succeeds says which result is expected, explanation is part
// of the failure text (empty for successes), and check inspects the servers afterwards.
struct SendCase {
    const char* name;
    std::function<void(MailSender&, const QTemporaryDir&)> arrange;
    bool succeeds;
    const char* explanation;  // part of the failure's explanation
    std::function<void(const SmtpServerFixture&)> check;
};

class SendTest : public MailSenderTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendTest, Send_ReportsOnceAndDeliversAsExpected)
{
    GetParam().arrange(*sender, files);
    const Outcome outcome = runSend(*sender);
    expectOneReport(outcome);
    EXPECT_EQ(outcome.successes, GetParam().succeeds ? 1 : 0) << outcome.explanation.toStdString();
    // The explanation is matched only for failures, since a success leaves it empty.
    if (!GetParam().succeeds) {
        EXPECT_TRUE(outcome.explanation.contains(QLatin1String(GetParam().explanation)))
            << outcome.explanation.toStdString();
        // A failed send must deliver nothing, whatever step it stopped at.
        EXPECT_TRUE(servers().received().empty()) << "a failed send delivered mail";
    }
    // check runs for both results, so failing cases also state what the servers saw.
    GetParam().check(servers());
}

void noChecks(const SmtpServerFixture&) {}

// The server named publicName():publicPort, a machine elsewhere as far as the
// sender can tell, reached at a local listener.
void smtpElsewhere(MailSender& sender, int publicPort, int localPort)
{
    // setConnectTo maps the public name and port onto the local listener, so the sender treats the
    // server as remote when it decides whether a login may go out unencrypted.
    sender.setSmtpServer(QStringLiteral("%1:%2").arg(SmtpServerFixture::publicName()).arg(publicPort));
    sender.setConnectTo({SmtpServerFixture::route(publicPort, localPort)});
}

void pop3Elsewhere(MailSender& sender, int publicPort, int localPort)
{
    sender.setPop3Server(QStringLiteral("%1:%2").arg(SmtpServerFixture::publicName()).arg(publicPort));
    sender.setConnectTo({SmtpServerFixture::route(publicPort, localPort)});
}

// For input refused before any network step: no SMTP connection and no POP3 dialogue at all.
void nothingConnected(const SmtpServerFixture& servers)
{
    EXPECT_EQ(servers.smtpConnections(), 0);
    EXPECT_TRUE(servers.pop3Log().isEmpty());
}

// Built once for the suite: over 50 KiB in one line, with non-ASCII text and equals signs, so the
// transfer encoding is exercised on the way through a real server.
const QString LongBody = [] {
    QString body = QStringLiteral("<HTML><TABLE>");
    while (body.size() < 50 * 1024)
        body += QStringLiteral("<TR><TD>How Great Thou Art</TD><TD>Größe=5</TD></TR>");
    return body + QStringLiteral("</TABLE></HTML>");
}();

INSTANTIATE_TEST_SUITE_P(
    MailSenderTest, SendTest,
    ::testing::Values(
        SendCase{"PlainToTwoRecipients", [](MailSender&, const QTemporaryDir&) {}, true, "",
                 [](const SmtpServerFixture& servers) {
                     // The defaults left alone must use the envelope sender, both recipients in
                     // order, and STARTTLS, because the fixture offers it.
                     const std::vector<ReceivedMail> mails = servers.received();
                     ASSERT_EQ(mails.size(), 1u);
                     EXPECT_EQ(mails[0].mailFrom, "leader@church.example");
                     EXPECT_EQ(mails[0].rcptTos, QStringList({"ann@team.example", "bob@team.example"}));
                     EXPECT_TRUE(mails[0].tls) << "STARTTLS was offered but not used";
                     const QJsonObject parsed = SmtpServerFixture::parse(mails[0].data);
                     EXPECT_EQ(parsed.value("subject").toString(), "Set for Sunday");
                     EXPECT_EQ(parsed.value("to").toArray(),
                               QJsonArray({QJsonArray({"Ann Ames", "ann@team.example"}),
                                           QJsonArray({"Bob Burns", "bob@team.example"})}));
                     EXPECT_EQ(parsed.value("from").toArray(),
                               QJsonArray({QJsonArray({"Music Leader", "leader@church.example"})}));
                     EXPECT_EQ(parsed.value("body").toString(), "<HTML><BODY>Hello team</BODY></HTML>");
                 }},
        SendCase{"AuthenticationOffSendsNoAuth", [](MailSender& s, const QTemporaryDir&) { s.setSmtpAuthentication(false); },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     // authLog records each AUTH attempt, so it must stay empty even though SetUp
                     // gave a user name and password.
                     EXPECT_TRUE(servers.authLog().isEmpty()) << servers.authLog().join('|').toStdString();
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_FALSE(servers.received()[0].authenticated);
                 }},
        SendCase{"AuthenticationWithRightPassword", [](MailSender& s, const QTemporaryDir&) { s.setSmtpAuthentication(true); },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_TRUE(servers.received()[0].authenticated);
                     EXPECT_EQ(servers.received()[0].login, SmtpServerFixture::user());
                     EXPECT_TRUE(servers.received()[0].tls) << "logged in without STARTTLS";
                 }},
        SendCase{"WrongPassword",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The wrong password is still one of passwordForms, so the refusal's status
                     // and explanation are searched for it too.
                     s.setSmtpAuthentication(true);
                     s.setPassword("wrong-" + SmtpServerFixture::password());
                 },
                 false, "refused the user name or password. The server said: 535",
                 [](const SmtpServerFixture& servers) {
                     // The server's last AUTH entry shows a refusal, so the login did reach it.
                     ASSERT_FALSE(servers.authLog().isEmpty());
                     EXPECT_TRUE(servers.authLog().last().endsWith("refused"));
                 }},
        SendCase{"FiftyKilobyteOneLineBody", [](MailSender& s, const QTemporaryDir&) { s.setBody(LongBody); }, true, "",
                 [](const SmtpServerFixture& servers) {
                     // Sent through a real server, the line length is checked again on what was
                     // received.
                     const QJsonObject parsed = onlyMessage(servers);
                     EXPECT_EQ(parsed.value("body").toString(), LongBody);
                     EXPECT_LE(parsed.value("longest_line").toInt(), 78);
                 }},
        SendCase{"LinesStartingWithADot",
                 [](MailSender& s, const QTemporaryDir&) { s.setBody("<HTML>first\n.\n.hidden line\n..two dots\nlast</HTML>"); },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     // Lines starting with a dot must be dot-stuffed on the wire and unstuffed at
                     // the server, so the lone "." does not end DATA early and ".." keeps both
                     // dots.
                     EXPECT_EQ(onlyMessage(servers).value("body").toString(),
                               "<HTML>first\n.\n.hidden line\n..two dots\nlast</HTML>");
                 }},
        SendCase{"Utf8SubjectAndNames",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The subject mixes umlauts, an en dash and a character outside the basic
                     // plane, and is long enough to need folding.
                     s.setSubject("Lobpreis für Sonntag – 🎵 Ökumenischer Gottesdienst mit Chor und Band");
                     s.setSenderDisplayName("Jürgen Müller");
                     s.setRecipients({{"Zoë Ångström", "ann@team.example"}, {"Łukasz Żółć", "bob@team.example"}});
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     const QJsonObject parsed = onlyMessage(servers);
                     EXPECT_EQ(parsed.value("subject").toString(),
                               "Lobpreis für Sonntag – 🎵 Ökumenischer Gottesdienst mit Chor und Band");
                     EXPECT_EQ(parsed.value("from").toArray().at(0).toArray().at(0).toString(), "Jürgen Müller");
                     EXPECT_EQ(parsed.value("to").toArray(),
                               QJsonArray({QJsonArray({"Zoë Ångström", "ann@team.example"}),
                                           QJsonArray({"Łukasz Żółć", "bob@team.example"})}));
                 }},
        SendCase{"BinaryAttachments",
                 [](MailSender& s, const QTemporaryDir& dir) {
                     // A name with a blank and a non-ASCII name both must reach the reader as
                     // given.
                     const QString a = writeFile(dir, "chart data.bin", binaryContent());
                     const QString b = writeFile(dir, "Noten ä.txt", "Amazing Grace\n");
                     // Blanks around the list and ";" between the paths must be trimmed and split
                     // by the sender.
                     s.setAttachments("  " + a + ";" + b + "  ");
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     const QJsonArray attachments = onlyMessage(servers).value("attachments").toArray();
                     ASSERT_EQ(attachments.size(), 2);
                     EXPECT_EQ(attachments[0].toObject().value("filename").toString(), "chart data.bin");
                     EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data").toString().toLatin1()),
                               binaryContent());
                     EXPECT_EQ(attachments[1].toObject().value("filename").toString(), "Noten ä.txt");
                 }},
        SendCase{"EmptyAddressOfADuplicateNameIsLeftOut",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The second entry's address holds only a delimiter and blanks. It is
                     // dropped, not refused, so only one RCPT TO goes out.
                     s.setRecipients({{"Ann Ames", "ann@team.example"}, {"Ann Ames", " ; "}});
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_EQ(servers.received()[0].rcptTos, QStringList({"ann@team.example"}));
                 }},
        SendCase{"PopLoginAccepted", [](MailSender& s, const QTemporaryDir&) { s.setPopAuthentication(true); }, true, "",
                 [](const SmtpServerFixture& servers) {
                     // The POP3 login came only after STLS, and no SMTP login followed it.
                     EXPECT_EQ(servers.pop3Log(), QStringList({"connect", "stls", "login leader ok tls"}))
                         << "STLS was offered but not used";
                     EXPECT_TRUE(servers.authLog().isEmpty());
                     EXPECT_EQ(servers.received().size(), 1u);
                 }},
        SendCase{"PopLoginRefused",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The refusal must come from POP3, and the explanation names that server.
                     s.setPopAuthentication(true);
                     s.setPassword("wrong-" + SmtpServerFixture::password());
                 },
                 false, "POP3 server 127.0.0.1:",
                 [](const SmtpServerFixture& servers) {
                     EXPECT_TRUE(servers.pop3Log().contains("login leader refused tls"));
                     // A POP3 refusal ends the send before any SMTP connection is made.
                     EXPECT_EQ(servers.smtpConnections(), 0) << "SMTP was tried after the POP3 login failed";
                 }},
        // A password goes out only encrypted, unless the server is on this machine.
        SendCase{"SmtpLoginAtAServerElsewhereUsesStartTls",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The mapped listener offers STARTTLS, so the remote login goes out encrypted
                     // and succeeds.
                     s.setSmtpAuthentication(true);
                     smtpElsewhere(s, 587, MailSenderTest::servers().smtpPort());
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_TRUE(servers.received()[0].authenticated);
                     EXPECT_TRUE(servers.received()[0].tls);
                 }},
        SendCase{"SmtpLoginAtAServerElsewhereWithoutEncryption",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The plain listener offers no STARTTLS, so the sender connects once and
                     // leaves without sending AUTH. The explanation names the public server, not
                     // the local port.
                     s.setSmtpAuthentication(true);
                     smtpElsewhere(s, 587, MailSenderTest::servers().smtpPlainPort());
                 },
                 false,
                 "The SMTP server mail.church.example:587 offers no encrypted connection, so the user name and "
                 "password were not sent.",
                 [](const SmtpServerFixture& servers) {
                     EXPECT_EQ(servers.smtpConnections(), 1);
                     EXPECT_TRUE(servers.authLog().isEmpty()) << "the login went out in clear";
                 }},
        SendCase{"NoLoginAtAServerElsewhereWithoutEncryption",
                 [](MailSender& s, const QTemporaryDir&) {
                     // Without a login an unencrypted remote server is accepted, and the mail goes
                     // out in clear.
                     smtpElsewhere(s, 25, MailSenderTest::servers().smtpPlainPort());
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_FALSE(servers.received()[0].tls);
                 }},
        SendCase{"SmtpLoginOnLoopbackWithoutEncryption",
                 [](MailSender& s, const QTemporaryDir&) {
                     // A loopback address counts as this machine, so PLAIN login goes out without
                     // encryption.
                     s.setSmtpAuthentication(true);
                     s.setSmtpServer(QStringLiteral("127.0.0.1:%1").arg(MailSenderTest::servers().smtpPlainPort()));
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     EXPECT_EQ(servers.authLog(), QStringList{"PLAIN leader ok"});
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_FALSE(servers.received()[0].tls);
                 }},
        SendCase{"SmtpLoginAtLocalhostWithoutEncryption",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The name localhost is treated the same as the loopback address.
                     s.setSmtpAuthentication(true);
                     s.setSmtpServer(QStringLiteral("localhost:%1").arg(MailSenderTest::servers().smtpPlainPort()));
                 },
                 true, "", [](const SmtpServerFixture& servers) { EXPECT_EQ(servers.authLog(), QStringList{"PLAIN leader ok"}); }},
        SendCase{"PopLoginAtAServerElsewhereWithoutEncryption",
                 [](MailSender& s, const QTemporaryDir&) {
                     // Same rule for POP3: the connection opens and no login is sent.
                     s.setPopAuthentication(true);
                     pop3Elsewhere(s, 110, MailSenderTest::servers().pop3PlainPort());
                 },
                 false, "The POP3 server mail.church.example:110 offers no encrypted connection",
                 [](const SmtpServerFixture& servers) {
                     EXPECT_EQ(servers.pop3Log(), QStringList{"connect"}) << "the login went out in clear";
                     EXPECT_EQ(servers.smtpConnections(), 0);
                 }},
        SendCase{"Port465SpeaksSslFromTheFirstByte",
                 [](MailSender& s, const QTemporaryDir&) {
                     // Port 465 carries TLS from the connection's start, not through STARTTLS. 995
                     // is the POP3 counterpart below.
                     s.setSmtpAuthentication(true);
                     smtpElsewhere(s, 465, MailSenderTest::servers().smtpsPort());
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     ASSERT_EQ(servers.received().size(), 1u);
                     EXPECT_TRUE(servers.received()[0].tls);
                     EXPECT_TRUE(servers.received()[0].authenticated);
                 }},
        SendCase{"Port465WithUntrustedCertificate",
                 [](MailSender& s, const QTemporaryDir&) {
                     // An empty CA file leaves the fixture's certificate unverifiable, so the send
                     // must fail at the TLS step.
                     s.setCaFile(QString());
                     smtpElsewhere(s, 465, MailSenderTest::servers().smtpsPort());
                 },
                 false, "The certificate of the SMTP server mail.church.example:465 could not be verified", noChecks},
        SendCase{"Port995SpeaksSslFromTheFirstByte",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The POP3 log shows TLS from the first connect, with no STLS step.
                     s.setPopAuthentication(true);
                     pop3Elsewhere(s, 995, MailSenderTest::servers().pop3sPort());
                 },
                 true, "",
                 [](const SmtpServerFixture& servers) {
                     EXPECT_EQ(servers.pop3Log(), QStringList({"connect tls", "login leader ok tls"}));
                     EXPECT_EQ(servers.received().size(), 1u);
                 }},
        SendCase{"Port995WithUntrustedCertificate",
                 [](MailSender& s, const QTemporaryDir&) {
                     // A POP3 certificate failure also stops the send before SMTP.
                     s.setCaFile(QString());
                     s.setPopAuthentication(true);
                     pop3Elsewhere(s, 995, MailSenderTest::servers().pop3sPort());
                 },
                 false, "The certificate of the POP3 server mail.church.example:995 could not be verified",
                 [](const SmtpServerFixture& servers) {
                     // No POP3 login may be tried over a connection whose certificate failed.
                     EXPECT_TRUE(servers.pop3Log().filter("login").isEmpty());
                     EXPECT_EQ(servers.smtpConnections(), 0);
                 }},
        SendCase{"ServerDown",
                 [](MailSender& s, const QTemporaryDir&) {
                     // Nothing listens on closedPort, so the connection itself fails.
                     s.setSmtpServer(QStringLiteral("127.0.0.1:%1").arg(SmtpServerFixture::closedPort()));
                 },
                 false, "Could not connect to the SMTP server 127.0.0.1:", noChecks},
        SendCase{"RefusedRecipient",
                 [](MailSender& s, const QTemporaryDir&) {
                     // One refused recipient fails the whole send, and nothing is delivered even
                     // to the accepted one.
                     s.setRecipients({{"Ann Ames", "ann@team.example"}, {"Bob Burns", SmtpServerFixture::refusedAddress()}});
                 },
                 false, "refused the recipient <nobody@refused.example>: 550", noChecks},
        SendCase{"RefusedSender",
                 [](MailSender& s, const QTemporaryDir&) { s.setSenderAddress(SmtpServerFixture::refusedSender()); },
                 false, "refused the sender <blocked@church.example>: 553 5.7.1", noChecks},
        SendCase{"ServerHangsUp",
                 [](MailSender& s, const QTemporaryDir&) {
                     // This listener closes the connection, and the explanation must say so in
                     // words.
                     s.setSmtpServer(QStringLiteral("127.0.0.1:%1").arg(MailSenderTest::servers().hangupPort()));
                 },
                 false, "closed the connection", noChecks},
        SendCase{"UntrustedCertificate", [](MailSender& s, const QTemporaryDir&) { s.setCaFile(QString()); }, false,
                 "certificate", noChecks},
        SendCase{"LineBreakInSubject", [](MailSender& s, const QTemporaryDir&) { s.setSubject("Hi\r\nBcc: all@x.example"); },
                 false, "subject contains a line break", nothingConnected},
        SendCase{"MalformedAddress", [](MailSender& s, const QTemporaryDir&) { s.setRecipients({{"Ann Ames", "ann@team.example"}, {"Bob Burns", "bob"}}); },
                 false, "\"bob\" (Bob Burns) is not a valid", nothingConnected},
        SendCase{"MissingAttachment",
                 [](MailSender& s, const QTemporaryDir& dir) { s.setAttachments(dir.filePath("gone.pdf")); }, false,
                 "gone.pdf was not found", nothingConnected},
        SendCase{"LineBreakInPassword",
                 [](MailSender& s, const QTemporaryDir&) {
                     // A line break in login data could add POP3 or SMTP commands such as DELE or
                     // RSET, so it is refused before connecting.
                     s.setPopAuthentication(true);
                     s.setPassword(SmtpServerFixture::password() + "\r\nDELE 1");
                 },
                 false, "password contains a line break", nothingConnected},
        // A lone CR ends a command line for many servers just as CR LF does.
        SendCase{"LoneCarriageReturnInPassword",
                 [](MailSender& s, const QTemporaryDir&) {
                     // Checked on the SMTP login path too, not only for POP3.
                     s.setSmtpAuthentication(true);
                     s.setPassword(SmtpServerFixture::password() + "\rRSET");
                 },
                 false, "password contains a line break", nothingConnected},
        SendCase{"LoneCarriageReturnInUserName",
                 [](MailSender& s, const QTemporaryDir&) {
                     // The user name is checked the same way as the password.
                     s.setPopAuthentication(true);
                     s.setUserName(SmtpServerFixture::user() + "\rDELE 1");
                 },
                 false, "user name or password contains a line break", nothingConnected},
        SendCase{"ServerNameWithPath",
                 [](MailSender& s, const QTemporaryDir&) { s.setSmtpServer("127.0.0.1/evil?x"); }, false,
                 "is not a valid server name", nothingConnected}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(MailSenderTest, StartSend_ReturnsBeforeAnythingIsReported)
{
    int events = 0;
    // These slots have no receiver and run directly when the signal is emitted, so a count of zero
    // just after startSend shows the reports come later.
    QObject::connect(sender.get(), &MailSender::Status, [&] { ++events; });
    QObject::connect(sender.get(), &MailSender::Progress, [&] { ++events; });
    ASSERT_TRUE(sender->startSend());
    EXPECT_TRUE(sender->isSending());
    EXPECT_EQ(events, 0) << "events must arrive through the caller's event loop";
    // A second startSend is refused while isSending is true. runSend with start false then
    // collects the running send.
    EXPECT_FALSE(sender->startSend()) << "a second send started while the first runs";
    const Outcome rest = runSend(*sender, false);
    expectOneReport(rest);
    // isSending is false again once finished has been handled.
    EXPECT_FALSE(sender->isSending());
}

TEST_F(MailSenderTest, SilentServer_FailsOnceTheTimeLimitPasses)
{
    // Listens but never answers: the connection opens and no greeting comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves port 0, so bind takes a free port, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The backlog lets the connection complete without any accept, so the sender sees an open
    // connection that never greets.
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    sender->setSmtpServer(QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port)));
    // Shorter than SetUp's 10 and 60, so the test waits only seconds.
    sender->setTimeouts(1, 3);

    // The listener stays open through the whole send and closes only afterwards, so the silence,
    // not a refused connection, is what fails.
    const Outcome outcome = runSend(*sender);
    ::close(listener);
    expectOneReport(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(outcome.explanation.contains(QLatin1String("did not answer in time"))) << outcome.explanation.toStdString();
}

TEST_F(MailSenderTest, CaFileFromTheEnvironment_IsTrusted)
{
    // A sender made after this must take the fixture's CA as its default caFile without any
    // setCaFile call.
    servers().trustCertificate();
    MailSender madeElsewhere;
    EXPECT_EQ(madeElsewhere.caFile(), servers().caFile());
    madeElsewhere.setSmtpServer(servers().smtpServer());
    madeElsewhere.setSenderAddress(QStringLiteral("leader@church.example"));
    // An empty display name is allowed for a recipient.
    madeElsewhere.setRecipients({{QString(), QStringLiteral("ann@team.example")}});
    const Outcome outcome = runSend(madeElsewhere);
    expectOneReport(outcome);
    EXPECT_EQ(outcome.successes, 1) << outcome.explanation.toStdString();
}

TEST_F(MailSenderTest, Send_ReturnsAfterTheReport)
{
    bool reported = false;
    QObject::connect(sender.get(), &MailSender::SendSuccesful, [&] { reported = true; });
    // send returns only after the exchange ends, so the result signal has already been delivered
    // and the mail received.
    EXPECT_TRUE(sender->send());
    EXPECT_TRUE(reported);
    EXPECT_EQ(servers().received().size(), 1u);
}

TEST_F(MailSenderTest, Destroying_WhileSending_StopsWithoutReports)
{
    int reports = 0;
    QObject receiver;
    QObject::connect(sender.get(), &MailSender::SendSuccesful, &receiver, [&] { ++reports; });
    QObject::connect(sender.get(), &MailSender::SendFailed, &receiver, [&] { ++reports; });
    ASSERT_TRUE(sender->startSend());
    // The sender is destroyed straight after startSend. Pending events are then flushed and no
    // result may reach the receiver.
    sender.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reports, 0);
}

TEST_F(MailSenderTest, KeptValues_ComeBackInTheNextRunWithoutThePassword)
{
    sender->setSmtpServer(QStringLiteral("smtp.church.example:587"));
    sender->setPop3Server(QStringLiteral("pop.church.example"));
    sender->setSenderAddress(QStringLiteral("leader@church.example"));
    sender->setSenderDisplayName(QStringLiteral("Jürgen Müller"));
    sender->setUserName(QStringLiteral("jmueller"));
    sender->setSubject(QStringLiteral("Hi\nthere"));  // fails before any connection
    // This send is run only so the sender keeps its values. The stored server names need never
    // exist.
    runSend(*sender);

    // A new sender reads back the values kept in the suite's settings folder.
    MailSender nextRun;
    EXPECT_EQ(nextRun.smtpServer(), "smtp.church.example:587");
    EXPECT_EQ(nextRun.pop3Server(), "pop.church.example");
    EXPECT_EQ(nextRun.senderAddress(), "leader@church.example");
    EXPECT_EQ(nextRun.senderDisplayName(), "Jürgen Müller");
    EXPECT_EQ(nextRun.userName(), "jmueller");

    // A default QSettings resolves to the same file. Its raw text and every value are searched for
    // each password form.
    QSettings settings;
    const QString stored = QString::fromUtf8([&] {
        QFile file(settings.fileName());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    EXPECT_TRUE(stored.contains(QLatin1String("smtp.church.example"))) << settings.fileName().toStdString();
    // The raw text also catches a password stored in an encoded form that value() would not show.
    expectNoPassword(stored, "the settings file");
    for (const QString& key : settings.allKeys())
        expectNoPassword(settings.value(key).toString(), "a setting");
}

// Whatever the transfer writes to the process's error output or Qt's log.
TEST_F(MailSenderTest, Password_NeverLogged)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("stderr.log"));
    fflush(stderr);
    // Descriptor 2 is redirected to a file so output any library writes straight to the error
    // stream is captured. stderr is flushed first so earlier buffered text stays out of the file.
    const int savedError = dup(2);
    FILE* log = fopen(QFile::encodeName(logPath).constData(), "w");
    ASSERT_NE(log, nullptr);
    dup2(fileno(log), 2);
    // Static because a lambda without captures is needed to convert to a QtMessageHandler function
    // pointer.
    static QString qtLog;
    qtLog.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { qtLog += text + '\n'; });

    // Three sends cover an accepted SMTP login, a refused one, and a refused POP3 login, each a
    // point where the password could be echoed.
    sender->setSmtpAuthentication(true);
    const Outcome accepted = runSend(*sender);
    sender->setPassword("wrong-" + SmtpServerFixture::password());
    const Outcome refused = runSend(*sender);
    sender->setSmtpAuthentication(false);
    sender->setPopAuthentication(true);
    // The wrong password is still set, so the POP3 login is refused.
    const Outcome popRefused = runSend(*sender);

    qInstallMessageHandler(previous);
    // Undone in reverse order, flushing first so all captured output reaches the file before it is
    // read.
    fflush(stderr);
    dup2(savedError, 2);
    ::close(savedError);
    fclose(log);

    // The results confirm each send reached its login step, so an empty log is not just a send
    // that stopped early.
    EXPECT_EQ(accepted.successes, 1) << accepted.explanation.toStdString();
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(popRefused.failures, 1);
    QFile written(logPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    expectNoPassword(QString::fromUtf8(written.readAll()), "the error output");
    expectNoPassword(qtLog, "the Qt log");
}

}  // namespace
