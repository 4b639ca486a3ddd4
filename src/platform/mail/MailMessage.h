#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// One mailbox: a display name (may be empty) and an address.
struct MailAddress {
    QString name;
    QString address;
};

// The text of one e-mail as it goes over SMTP after DATA: headers, an HTML
// (or plain) body in UTF-8 and any attachments as MIME parts.
//
// Everything is 7-bit with CRLF line ends and no line longer than SMTP allows:
// the body is quoted-printable (handed-over bodies are one long line),
// attachments are base64, and non-ASCII header text is RFC 2047 encoded.
//
// build() checks everything before a byte is produced and throws Failure with
// a plain explanation when:
//   - any header value (sender, names, subject, addresses) holds a CR or LF,
//   - an address is malformed, or there is no recipient,
//   - an attachment is missing or cannot be read.
class MailMessage {
public:
    QString senderAddress;
    QString senderName;
    QString replyTo;                      // empty: no Reply-To header
    std::vector<MailAddress> recipients;  // the To header, in order
    QString subject;
    QString body;
    bool bodyIsHtml = true;
    QStringList attachments;              // full paths

    // `now` gives the Date header; tests pass a fixed time.
    QByteArray build(const QDateTime& now = QDateTime::currentDateTime()) const;

    // local@domain with a dot-atom local part and a host name domain.
    static bool isValidAddress(const QString& address);

    // Failure numbers build() uses.
    static constexpr int InvalidMessage = 5;  // bad header value or address
    static constexpr int AttachmentMissing = 53;
    static constexpr int AttachmentUnreadable = 75;
};
