#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// One message as the test SMTP server received it.
struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    bool authenticated = false;
    QString login;
    bool tls = false;    // sent after STARTTLS
    QByteArray data;     // the message text after DATA
};

// Real mail servers on 127.0.0.1 for tests: Debian's aiosmtpd (run with
// /usr/bin/python3) with STARTTLS under a certificate made at start, AUTH
// for one user, one recipient it refuses with 550 and one sender it refuses
// with 553; beside it a small POP3 responder that accepts the same user and
// offers STLS. Each also listens in the variants below (no encryption
// offered, SSL from the first byte), and one port hangs up at once. All
// record what they see in a temporary folder, read back through the
// accessors below.
//
// The certificate also names publicName(), a name that is not a loopback
// name: route() sends a connection for it to one of the local ports, so a
// test can play a server elsewhere, e.g. "mail.church.example:465".
//
//   SmtpServerFixture servers;
//   ASSERT_TRUE(servers.start()) << servers.error();
//   sender.setSmtpServer(servers.smtpServer());   // "127.0.0.1:port"
//   sender.setCaFile(servers.caFile());
//   ... send ...
//   servers.received()
//
// The destructor stops both servers (killing them if need be); every wait is
// bounded.
class SmtpServerFixture {
public:
    SmtpServerFixture();
    ~SmtpServerFixture();
    SmtpServerFixture(const SmtpServerFixture&) = delete;
    SmtpServerFixture& operator=(const SmtpServerFixture&) = delete;

    bool start();
    void stop();
    QString error() const { return error_; }

    static QString user() { return QStringLiteral("leader"); }
    static QString password() { return QStringLiteral("Hymn-Tr0mbone!42"); }
    static QString refusedAddress() { return QStringLiteral("nobody@refused.example"); }
    static QString refusedSender() { return QStringLiteral("blocked@church.example"); }
    static QString publicName() { return QStringLiteral("mail.church.example"); }

    int smtpPort() const { return smtpPort_; }
    int pop3Port() const { return pop3Port_; }
    QString smtpServer() const { return QStringLiteral("127.0.0.1:%1").arg(smtpPort_); }
    QString pop3Server() const { return QStringLiteral("127.0.0.1:%1").arg(pop3Port_); }
    int smtpPlainPort() const { return port("smtp_plain"); }   // offers no STARTTLS
    int smtpsPort() const { return port("smtps"); }            // SSL from the first byte
    int pop3PlainPort() const { return port("pop3_plain"); }   // offers no STLS
    int pop3sPort() const { return port("pop3s"); }            // SSL from the first byte
    int hangupPort() const { return port("hangup"); }          // closes every connection at once
    // A connect-to route (MailSender::setConnectTo) from publicName():publicPort
    // to the local port.
    static QString route(int publicPort, int localPort)
    {
        return QStringLiteral("%1:%2:127.0.0.1:%3").arg(publicName()).arg(publicPort).arg(localPort);
    }
    QString caFile() const;    // the certificate the servers present (PEM)
    // Sets QUIREVALE_MAIL_CA to caFile() for mail components made from now on
    // (the e-mail window makes its own); the destructor restores the old value.
    void trustCertificate();

    std::vector<ReceivedMail> received() const;   // in order of arrival
    int smtpConnections() const;
    QStringList authLog() const;     // "PLAIN leader ok", "LOGIN leader refused"
    QStringList pop3Log() const;     // "connect", "stls", "login leader ok tls"
    void clear();                    // forgets everything recorded so far

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

    // What Python's e-mail package reads from a message (see mail_parse.py):
    // subject, from, to, body, attachments (base64 data), defects, ...
    static QJsonObject parse(const QByteArray& message);

private:
    QStringList logLines(const QString& name) const;
    int port(const char* listener) const { return ports_.value(QLatin1String(listener)).toInt(); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> process_;
    int smtpPort_ = 0;
    int pop3Port_ = 0;
    QJsonObject ports_;
    QString error_;
    bool trusting_ = false;
    QByteArray previousCa_;
};
