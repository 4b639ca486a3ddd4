/*
 * Turns the fields of a MailMessage into the bytes of one MIME message, with CRLF line ends, 7-bit
 * text and short lines. build() first checks every header value and address and reads every
 * attachment, so a Failure is thrown before any output exists. It then writes Date, From, an
 * optional Reply-To, To, Subject and Message-ID. After those comes either a single
 * quoted-printable body or a multipart/mixed container holding the body and then each attachment
 * in base64. Header text is folded by HeaderLine from tokens made by the phrase, unstructured and
 * encoded-word helpers, and file names go through the RFC 2231 parameter helpers.
 */
#include "platform/mail/MailMessage.h"

#include "platform/core/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Lines are folded before this column; SMTP's own limit is 998.
constexpr int FoldColumn = 76;

// Longest run of plain ASCII that stays readable in a header; longer words
// are sent encoded so that they can be folded.
constexpr int LongestPlainWord = 60;

// UTF-8 bytes per encoded word: 39 bytes make 52 base64 characters, so
// "=?UTF-8?B?...?=" is 64 long and fits a line after "Subject: ".
constexpr int EncodedWordBytes = 39;

// Throws InvalidMessage for a CR or LF anywhere in the value, since either would end the header
// line and let the rest be read as further headers or as the body. `what` names the field in the
// explanation.
void rejectLineBreaks(const QString& value, const QString& what)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        throw Failure(MailMessage::InvalidMessage,
                      QStringLiteral("The %1 contains a line break, which a mail header cannot hold.").arg(what));
}

bool isPlainAscii(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Printable ASCII from 0x20 to 0x7e and tabs pass, and anything else makes the text
        // non-plain. An empty string counts as plain.
        if ((u < 0x20 || u > 0x7e) && u != '\t')
            return false;
    }
    // "=?" would be read back as the start of an encoded word.
    return !text.contains(QLatin1String("=?"));
}

// Splits on single blanks only, so a run of 61 or more non-blank characters, tabs included, counts
// as long. Such text is sent encoded, because HeaderLine can fold only at a blank.
bool hasLongWord(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    for (const QString& word : words)
        if (word.size() > LongestPlainWord)
            return true;
    return false;
}

// RFC 2047 "B" words, each holding whole characters only.
QList<QByteArray> encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    // Emits the gathered bytes as one encoded word and then starts a new chunk. An empty chunk
    // produces nothing, so empty text gives an empty list.
    auto flush = [&] {
        if (!chunk.isEmpty())
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // A surrogate pair is taken as one character so that its four UTF-8 bytes never straddle
        // two words. A lone surrogate is taken by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // Opens a new word when this character would push the chunk past 39 bytes. For example, 13
        // three-byte characters fill 39 bytes exactly, and the 14th starts the next word.
        if (chunk.size() + character.size() > EncodedWordBytes)
            flush();
        chunk += character;
    }
    flush();
    return words;
}

// Builds one header, folding between tokens so lines stay short.
class HeaderLine {
public:
    // text_ starts as "Name:". nameLength_ marks where the value begins, and length_ counts the
    // characters on the current physical line.
    explicit HeaderLine(const QByteArray& name) : text_(name + ':'), nameLength_(text_.size()), length_(text_.size()) {}

    // Never folds right after the name: readers keep that blank in the value.
    void add(const QByteArray& token)
    {
        // Folds by putting CRLF before the blank, so the blank becomes the continuation line's
        // leading whitespace, and length_ restarts at zero. An empty token never folds. For
        // example, at length 70 a 6-byte token gives 70+1+6 = 77 > 76 and goes to a new line.
        if (!token.isEmpty() && length_ > nameLength_ && length_ + 1 + token.size() > FoldColumn) {
            text_ += "\r\n";
            length_ = 0;
        }
        text_ += ' ';
        text_ += token;
        length_ += 1 + token.size();
    }

    void add(const QList<QByteArray>& tokens)
    {
        for (const QByteArray& token : tokens)
            add(token);
    }

    // Adds the closing CRLF to a copy, so the line can still take tokens after text() is called.
    QByteArray text() const { return text_ + "\r\n"; }

private:
    QByteArray text_;
    qsizetype nameLength_;
    qsizetype length_;
};

// Unstructured text (the subject): plain words when it is short ASCII,
// encoded words otherwise.
QList<QByteArray> unstructuredTokens(const QString& text)
{
    // Splitting on single blanks turns a double blank into an empty token, which add() still
    // writes as a blank, so the subject's spacing survives. Any other text, including one
    // over-long word, is encoded as a whole.
    if (isPlainAscii(text) && !hasLongWord(text)) {
        QList<QByteArray> tokens;
        for (const QString& word : text.split(QLatin1Char(' ')))
            tokens.append(word.toLatin1());
        return tokens;
    }
    return encodedWords(text);
}

bool isAtomText(QChar c)
{
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    // Only ASCII letters and digits count, because isLetterOrNumber alone would accept other
    // scripts. The blank in the list is admitted here, but isAtom rejects it separately.
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || specials.contains(c);
}

bool isAtom(const QString& word)
{
    // A word is written bare only if it is non-empty, at most 60 characters, plain ASCII and pure
    // atext. "Ann" passes, and "O.Neil" fails on the dot.
    if (word.isEmpty() || word.size() > LongestPlainWord || !isPlainAscii(word))
        return false;
    for (QChar c : word)
        if (!isAtomText(c) || c == QLatin1Char(' '))
            return false;
    return true;
}

// A display name as a phrase: plain words where they are plain, a quoted
// string for short ASCII with specials, and encoded words for the rest. Runs
// of words that need encoding go into one encoded word with their blanks
// inside, since readers differ on blanks between adjacent encoded words.
QList<QByteArray> phraseTokens(const QString& name)
{
    // SkipEmptyParts drops repeated blanks, so bare and encoded output joins words with single
    // blanks.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool allAtoms = true;
    for (const QString& word : words)
        allAtoms = allAtoms && isAtom(word);
    QList<QByteArray> tokens;
    if (allAtoms) {
        for (const QString& word : words)
            tokens.append(word.toLatin1());
        return tokens;
    }
    if (isPlainAscii(name) && name.size() <= LongestPlainWord && !name.contains(QLatin1Char('\t'))) {
        QByteArray quoted = "\"";
        for (QChar c : name) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                quoted += '\\';
            quoted += char(c.unicode());
        }
        return {quoted + '"'};
    }
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            tokens.append(encodedWords(pending));
        pending.clear();
    };
    // Atoms stay bare between encoded runs. "Zoë Ann Ünal" gives an encoded Zoë, a bare Ann and an
    // encoded Ünal, while "Zoë Ünal" gives one encoded run that holds the blank.
    for (const QString& word : words) {
        if (isAtom(word)) {
            flush();
            tokens.append(word.toLatin1());
        } else {
            pending += pending.isEmpty() ? word : QLatin1Char(' ') + word;
        }
    }
    flush();
    return tokens;
}

// Attaches the separating comma to the last token of each mailbox, so HeaderLine never folds
// between an address and its comma. The address goes out as given; build() has already checked it
// with isValidAddress.
void addMailbox(HeaderLine& header, const MailAddress& mailbox, bool last)
{
    const QString name = mailbox.name.trimmed();
    const QByteArray address = mailbox.address.toLatin1();
    // With no display name the bare address is written, with no angle brackets.
    if (name.isEmpty()) {
        header.add(last ? address : address + ',');
        return;
    }
    header.add(phraseTokens(name));
    header.add("<" + address + (last ? ">" : ">,"));
}

QByteArray dateHeader(const QDateTime& now)
{
    // Rounds the offset down to whole minutes. An offset of -330 minutes has magnitude 330 and
    // gives -0530.
    const int offset = now.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English whatever the user's locale is.
    return "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + zone.toLatin1() + "\r\n";
}

// Returns twice as many hex characters as bytes, taken from the system generator, so 16 bytes give
// 32 characters.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return raw.toHex();
}

// RFC 2231 value: attribute characters as they are, the rest as %XX, cut
// into numbered sections so that no line grows long.
QByteArray extendedParameter(const char* parameter, const QString& text)
{
    // Only these characters and ASCII letters and digits stay bare. Every other UTF-8 byte,
    // including %, * and the apostrophe, becomes %XX in uppercase hex.
    static const QByteArray plain = "!#$&+-.^_`|~";
    QList<QByteArray> pieces;  // one character's worth each
    for (char c : text.toUtf8()) {
        const uchar u = uchar(c);
        if ((u < 0x80 && QChar(u).isLetterOrNumber()) || plain.contains(c))
            pieces.append(QByteArray(1, c));
        else
            pieces.append('%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper());
    }
    // The first section carries the charset and an empty language. A new section opens when a
    // piece would take the current one past 50 bytes, and pieces are never split, so each %XX
    // escape stays whole.
    QList<QByteArray> sections{"UTF-8''"};
    for (const QByteArray& piece : pieces) {
        if (sections.last().size() + piece.size() > 50)
            sections.append(QByteArray());
        sections.last() += piece;
    }
    QByteArray out;
    // Each section goes on its own continuation line as name*0*=, name*1*= and so on. The trailing
    // star marks each section as percent-encoded.
    for (qsizetype i = 0; i < sections.size(); ++i)
        out += QByteArray(";\r\n ") + parameter + '*' + QByteArray::number(i) + "*=" + sections[i];
    return out;
}

// `name` / `filename` parameter of an attachment, on its own folded line.
QByteArray fileParameter(const char* parameter, const QString& fileName)
{
    // A short, plain ASCII name without quote or backslash goes as a quoted value. Any other name,
    // for example one containing é, goes as RFC 2231 sections. Both forms start on a new folded
    // line.
    const bool simple = isPlainAscii(fileName) && fileName.size() <= LongestPlainWord
                        && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\'));
    if (simple)
        return QByteArray(";\r\n ") + parameter + "=\"" + fileName.toLatin1() + '"';
    return extendedParameter(parameter, fileName);
}

// An attachment held in memory, with its base file name and guessed media type.
struct Attachment {
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

Attachment readAttachment(const QString& path)
{
    const QFileInfo info(path);
    // A directory counts as missing, so it gets AttachmentMissing rather than a read error.
    if (!info.exists() || info.isDir())
        throw Failure(MailMessage::AttachmentMissing, QStringLiteral("The attachment %1 was not found.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(MailMessage::AttachmentUnreadable,
                      QStringLiteral("The attachment %1 could not be read: %2").arg(path, file.errorString()));
    Attachment attachment;
    attachment.fileName = info.fileName();
    attachment.data = file.readAll();
    // readAll() reports no error by itself, so the device's error state is checked afterwards to
    // catch a short read.
    if (file.error() != QFileDevice::NoError)
        throw Failure(MailMessage::AttachmentUnreadable,
                      QStringLiteral("The attachment %1 could not be read: %2").arg(path, file.errorString()));
    // The media type is guessed from the extension alone, without reading the content.
    // application/octet-stream is used if the lookup yields an empty name.
    attachment.contentType =
        QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
    if (attachment.contentType.isEmpty())
        attachment.contentType = "application/octet-stream";
    return attachment;
}

QByteArray quotedPrintable(const QByteArray& utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 8);
    qsizetype start = 0;
    // Using <= makes empty input run once and give empty output. With "a\n" the loop writes "a",
    // then CRLF, then stops at the end.
    while (start <= utf8.size()) {
        // Any of CRLF, CR or LF ends a line of the source.
        qsizetype end = start;
        while (end < utf8.size() && utf8[end] != '\r' && utf8[end] != '\n')
            ++end;
        int length = 0;
        for (qsizetype i = start; i < end; ++i) {
            const uchar c = uchar(utf8[i]);
            char token[3];
            int tokenLength = 1;
            const bool lastOfLine = i + 1 == end;
            // Blanks stay literal except the last character of a line, which becomes =20 or =09,
            // because trailing whitespace may be stripped in transit.
            if ((c == ' ' || c == '\t') && !lastOfLine) {
                token[0] = char(c);
            } else if (c >= 33 && c <= 126 && c != '=') {
                token[0] = char(c);
            } else {
                token[0] = '=';
                token[1] = hex[c >> 4];
                token[2] = hex[c & 15];
                tokenLength = 3;
            }
            // Soft-breaks when the token would take the line past 75 characters, leaving room for
            // the "=". An escape is never split: at length 74 an escape needs 77 > 75 and moves to
            // the next line.
            if (length + tokenLength > FoldColumn - 1) {
                out += "=\r\n";
                length = 0;
            }
            out.append(token, tokenLength);
            length += tokenLength;
        }
        if (end >= utf8.size())
            break;
        out += "\r\n";
        // CRLF counts as one break, and a lone CR or LF also counts as one. So "a\r\n\r\nb" gives
        // a, an empty line, then b.
        start = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    // Cuts the base64 text into 76-character lines, each ending in CRLF. Empty data gives empty
    // output.
    for (qsizetype i = 0; i < encoded.size(); i += FoldColumn)
        out += encoded.mid(i, FoldColumn) + "\r\n";
    return out;
}

}  // namespace

bool MailMessage::isValidAddress(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    // Rejects more than 254 characters or a local part longer than 64. The pattern then requires a
    // dot-atom local part and labels of 1 to 63 letters, digits and inner hyphens, so a single
    // label such as localhost is accepted. Text with no @ fails the pattern.
    if (address.size() > 254 || address.indexOf(QLatin1Char('@')) > 64)
        return false;
    return pattern.match(address).hasMatch();
}

QByteArray MailMessage::build(const QDateTime& now) const
{
    // Check everything before producing anything.
    rejectLineBreaks(senderAddress, QStringLiteral("sender address"));
    rejectLineBreaks(senderName, QStringLiteral("sender name"));
    rejectLineBreaks(replyTo, QStringLiteral("reply address"));
    rejectLineBreaks(subject, QStringLiteral("subject"));
    // Recipient names are checked too. The explanation names the recipient by address, because a
    // name with a line break would be a poor label.
    for (const MailAddress& recipient : recipients) {
        rejectLineBreaks(recipient.name, QStringLiteral("name of recipient %1").arg(recipient.address));
        rejectLineBreaks(recipient.address, QStringLiteral("recipient address"));
    }
    if (!isValidAddress(senderAddress))
        throw Failure(InvalidMessage, QStringLiteral("The sender address \"%1\" is not a valid e-mail address.")
                                          .arg(senderAddress));
    if (!replyTo.isEmpty() && !isValidAddress(replyTo))
        throw Failure(InvalidMessage, QStringLiteral("The reply address \"%1\" is not a valid e-mail address.")
                                          .arg(replyTo));
    if (recipients.empty())
        throw Failure(InvalidMessage, QStringLiteral("The message has no recipient."));
    for (const MailAddress& recipient : recipients)
        if (!isValidAddress(recipient.address))
            throw Failure(InvalidMessage,
                          QStringLiteral("The recipient address \"%1\"%2 is not a valid e-mail address.")
                              .arg(recipient.address,
                                   recipient.name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(recipient.name)));
    // All attachments are read before any output, so an unreadable file stops the build without
    // producing a partial message.
    std::vector<Attachment> parts;
    for (const QString& path : attachments)
        parts.push_back(readAttachment(path));

    QByteArray out;
    out += dateHeader(now);

    HeaderLine from("From");
    addMailbox(from, {senderName, senderAddress}, true);
    out += from.text();
    // Reply-To is written as the bare address, with no display name and no folding.
    if (!replyTo.isEmpty())
        out += "Reply-To: " + replyTo.toLatin1() + "\r\n";

    HeaderLine to("To");
    for (size_t i = 0; i < recipients.size(); ++i)
        addMailbox(to, recipients[i], i + 1 == recipients.size());
    out += to.text();

    HeaderLine subjectLine("Subject");
    subjectLine.add(unstructuredTokens(subject));
    out += subjectLine.text();

    // isValidAddress guarantees an @, so this is the sender's domain. The Message-ID combines 32
    // random hex characters, the send time in seconds and that domain.
    const QString domain = senderAddress.mid(senderAddress.indexOf(QLatin1Char('@')) + 1);
    out += "Message-ID: <" + randomHex(16) + '.' + QByteArray::number(now.toSecsSinceEpoch()) + '@'
           + domain.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    // The same body headers serve the single-part message and the first MIME part.
    const QByteArray bodyHeaders = QByteArray("Content-Type: ") + (bodyIsHtml ? "text/html" : "text/plain")
                                   + "; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n";
    // The extra CRLF ends the body's last line, even when the body has no line break of its own.
    const QByteArray encodedBody = quotedPrintable(body.toUtf8()) + "\r\n";

    if (parts.empty()) {
        // Without attachments the body's Content-Type and transfer encoding sit directly in the
        // message headers.
        out += bodyHeaders + "\r\n" + encodedBody;
        return out;
    }

    // "=_" never occurs in quoted-printable or base64 text.
    const QByteArray boundary = "=_Quirevale_" + randomHex(12);
    // The boundary parameter is folded onto its own line and quoted, because the boundary contains
    // "=".
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    // This preamble is shown only by readers that do not understand MIME.
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + bodyHeaders + "\r\n" + encodedBody;
    for (const Attachment& part : parts) {
        out += "--" + boundary + "\r\n";
        // The file name is carried both as Content-Type name and as Content-Disposition filename,
        // encoded the same way.
        out += "Content-Type: " + part.contentType + fileParameter("name", part.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment" + fileParameter("filename", part.fileName) + "\r\n\r\n";
        out += base64Lines(part.data);
    }
    // The closing delimiter carries two trailing hyphens and ends the multipart body.
    out += "--" + boundary + "--\r\n";
    return out;
}
