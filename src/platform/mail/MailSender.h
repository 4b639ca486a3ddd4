#pragma once

#include "platform/mail/MailMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// The mail component: sends one HTML message over SMTP (libcurl) and reports
// through four signals, which the e-mail window connects to its handlers of
// the same names.
//
// Use, as the e-mail window does:
//   MailSender* poSendMail = new MailSender(this);      // loads the kept values
//   txtServer->setText(poSendMail->smtpServer());        // ... and the other four
//   ... set every property ...
//   poSendMail->send();   // or startSend() and wait for finished()
//
// Events, always delivered on the thread that owns the object (the
// interface thread), in this order for one send:
//   Status(text)           any number of lines, never the password or the
//                          authentication exchange;
//   Progress(percent)      rising values only, 100 just before success;
//   SendSuccesful() or SendFailed(explanation)   exactly one of them;
//   finished(success)      last; for callers that wait for the end.
//
// The transfer runs on a worker thread; the caller's event loop keeps going.
// Everything is checked before any connection: a malformed address, a line
// break in a header value, the user name or the password, a missing
// attachment, a bad server name or a missing user name for a login gives
// SendFailed at once (through the event loop, like every event).
//
// Transport:
//   - SMTP server "host" or "host:port" (port 25 when none is given); port
//     465 speaks SSL from the first byte (smtps), any other port starts in
//     clear and switches with STARTTLS whenever the server offers it;
//   - POP3 server likewise: port 110 by default, port 995 SSL from the first
//     byte (pop3s), STLS on any other port when offered;
//   - certificates are always checked;
//   - a connection that carries the password (SMTP with SMTP authentication,
//     POP3 with POP authentication) must be encrypted: a server that offers
//     no STARTTLS is left before the login, with an explanation that says
//     so. Only a server named by a loopback address (127.x.x.x, ::1) or
//     "localhost" is exempt: nothing it receives leaves the machine;
//   - SMTP authentication only when smtpAuthentication is on;
//   - POP authentication: a POP3 login on popServer with the same user name
//     and password first; when it fails, no SMTP connection is made;
//   - a refused sender or recipient fails the whole send: nothing goes out;
//   - failures are explained in words (could not connect, the server closed
//     the connection, the server refused the sender, with its own reply),
//     never by the transfer library's codes;
//   - QUIREVALE_MAIL_CA (or setCaFile) names an extra CA file, for servers
//     with their own certificate authority.
//
// The five kept values (SMTP server, POP3 server, sender address, sender
// name, user name) live in the user's settings (QSettings, group "Mail").
// They are read on construction and written at every send; the password is
// never written anywhere.
//
// There are no options beyond the properties below: nothing else changes
// what is sent.
class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject* parent = nullptr);
    // A send still running is abandoned: the connection is dropped and the
    // worker joined; no more events arrive.
    ~MailSender() override;

    // Kept between runs.
    QString smtpServer() const { return smtpServer_; }
    void setSmtpServer(const QString& hostAndPort) { smtpServer_ = hostAndPort.trimmed(); }
    QString pop3Server() const { return pop3Server_; }
    void setPop3Server(const QString& hostAndPort) { pop3Server_ = hostAndPort.trimmed(); }
    QString senderAddress() const { return senderAddress_; }
    void setSenderAddress(const QString& address) { senderAddress_ = address.trimmed(); }
    QString senderDisplayName() const { return senderDisplayName_; }
    void setSenderDisplayName(const QString& name) { senderDisplayName_ = name; }
    QString userName() const { return userName_; }
    void setUserName(const QString& name) { userName_ = name; }

    // Given for each send.
    void setPassword(const QString& password) { password_ = password; }
    // One entry per person, in order: the display name and that person's
    // address, or several joined by the list delimiter ("ann@x;ann@y"), each
    // of which goes out under that person's name. Names and addresses never
    // travel as two lists paired by position, so a delimiter inside either
    // cannot give an address another person's name. An entry without any
    // address is skipped with a status line.
    void setRecipients(std::vector<MailAddress> recipients) { recipients_ = std::move(recipients); }
    void setReplyToAddress(const QString& address) { replyToAddress_ = address.trimmed(); }
    void setListDelimiter(const QString& delimiter) { listDelimiter_ = delimiter; }
    void setSubject(const QString& subject) { subject_ = subject; }
    void setBody(const QString& body) { body_ = body; }
    // Full paths joined by the list delimiter.
    void setAttachments(const QString& paths) { attachments_ = paths; }
    void setBodyIsHtml(bool html) { bodyIsHtml_ = html; }
    bool smtpAuthentication() const { return smtpAuthentication_; }
    void setSmtpAuthentication(bool on) { smtpAuthentication_ = on; }
    bool popAuthentication() const { return popAuthentication_; }
    void setPopAuthentication(bool on) { popAuthentication_ = on; }

    // An extra CA file (PEM) trusted for STARTTLS; defaults to QUIREVALE_MAIL_CA.
    void setCaFile(const QString& path) { caFile_ = path; }
    QString caFile() const { return caFile_; }
    // Sends the connection for a server elsewhere, in libcurl's connect-to
    // form "host:port:otherhost:otherport". The name the user gave stays the
    // one the certificate is checked against and the loopback exemption is
    // judged by. Tests reach their local servers under a public name so.
    void setConnectTo(const QStringList& routes) { connectTo_ = routes; }
    // Connection set-up and whole-transfer limits, in seconds.
    void setTimeouts(int connectSeconds, int transferSeconds);

    void loadSettings();
    void saveSettings() const;

    bool isSending() const { return busy_; }

    // Starts a send and returns at once; false (and no events) when a send
    // is already running.
    bool startSend();
    // Starts a send and returns when it has finished, running the event loop
    // meanwhile; true after SendSuccesful.
    bool send();

Q_SIGNALS:
    void Progress(int lPercentCompete);
    void SendFailed(const QString& Explanation);
    void SendSuccesful();
    void Status(const QString& Status);
    void finished(bool success);

private:
    void finish(bool success, const QString& explanation);

    QString smtpServer_, pop3Server_, senderAddress_, senderDisplayName_, userName_;
    QString password_, replyToAddress_;
    std::vector<MailAddress> recipients_;
    QString listDelimiter_ = QStringLiteral(";");
    QString subject_, body_, attachments_, caFile_;
    QStringList connectTo_;
    bool bodyIsHtml_ = true;
    bool smtpAuthentication_ = false;
    bool popAuthentication_ = false;
    int connectTimeout_ = 30;
    int transferTimeout_ = 600;

    bool busy_ = false;
    std::thread worker_;
    std::shared_ptr<std::atomic_bool> abandon_;
};
