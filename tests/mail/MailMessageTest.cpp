/*
 * Builds MailMessage values and checks, through SmtpServerFixture::parse, that an independent
 * reader recovers the same headers, body, names and attachments, and that each built message is
 * well formed. basicMessage gives a valid starting message that each test changes in one place.
 * readBack builds and parses it, and expectWellFormed applies the checks shared by every result.
 * Parameterised suites sweep awkward subjects and display names. A table of spoiling functions
 * checks that build throws Failure with a readable reason instead of producing a message.
 */
#include "platform/core/Failure.h"
#include "platform/mail/MailMessage.h"
#include "support/SmtpServerFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// The built message is read back by Python's e-mail package, an independent
// reader, and must show what was put in, with every line within SMTP's limit.
namespace {

// A message that builds without error, with one recipient, a plain subject and a short HTML body,
// so each test changes only the part it checks.
MailMessage basicMessage()
{
    MailMessage message;
    message.senderAddress = QStringLiteral("leader@church.example");
    message.senderName = QStringLiteral("Music Leader");
    message.recipients = {{QStringLiteral("Ann Ames"), QStringLiteral("ann@team.example")}};
    message.subject = QStringLiteral("Set for Sunday");
    message.body = QStringLiteral("<HTML><BODY>Hello</BODY></HTML>");
    return message;
}

// Builds and parses in one step. A parse error is a non-fatal failure and the parsed object is
// still returned, so later checks can show what did come back.
QJsonObject readBack(const MailMessage& message)
{
    const QJsonObject parsed = SmtpServerFixture::parse(message.build());
    EXPECT_FALSE(parsed.contains(QStringLiteral("parse_error"))) << parsed.value(QStringLiteral("parse_error")).toString().toStdString();
    return parsed;
}

// Every message must pass these whatever it holds.
void expectWellFormed(const QJsonObject& parsed)
{
    EXPECT_TRUE(parsed.value(QStringLiteral("defects")).toArray().isEmpty())
        << QJsonDocument(parsed.value(QStringLiteral("defects")).toArray()).toJson().toStdString();
    // longest_line is the longest line the reader saw, so both header folding and the body's
    // transfer encoding must keep every line within 78 characters.
    EXPECT_LE(parsed.value(QStringLiteral("longest_line")).toInt(), 78);
    EXPECT_FALSE(parsed.value(QStringLiteral("bare_line_ends")).toBool());
    EXPECT_FALSE(parsed.value(QStringLiteral("eight_bit")).toBool());
    EXPECT_TRUE(parsed.value(QStringLiteral("date_valid")).toBool());
    EXPECT_EQ(parsed.value(QStringLiteral("mime_version")).toString(), "1.0");
}

// A missing key yields an empty string, so a field the reader did not report fails the comparison
// instead of throwing.
QString text(const QJsonObject& parsed, const char* key)
{
    return parsed.value(QLatin1String(key)).toString();
}

// Python hands back bodies with "\n" line ends.
QString withLineFeeds(QString body)
{
    // CR LF is replaced first so the lone-CR step below cannot see it: "a\r\nb" becomes "a\nb",
    // whereas doing it the other way round would give "a\n\nb".
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return body;
}

// The body mixes LF, CR LF and a lone CR as line ends, with trailing blanks, a tab and an equals
// sign, all of which the transfer encoding must carry through unchanged.
TEST(MailMessageTest, Build_ReadsBackWithHeadersBodyAndDate)
{
    MailMessage message = basicMessage();
    message.replyTo = QStringLiteral("leader@church.example");
    message.recipients.push_back({QStringLiteral("Bob Burns"), QStringLiteral("bob@team.example")});
    message.body = QStringLiteral("<HTML>line one<BR>\nline two with trailing blank \r\nthird = line\t\r</HTML>");
    const QJsonObject parsed = readBack(message);
    expectWellFormed(parsed);

    EXPECT_EQ(text(parsed, "subject"), "Set for Sunday");
    EXPECT_EQ(parsed.value(QStringLiteral("from")).toArray(),
              QJsonArray({QJsonArray({"Music Leader", "leader@church.example"})}));
    EXPECT_EQ(parsed.value(QStringLiteral("to")).toArray(),
              QJsonArray({QJsonArray({"Ann Ames", "ann@team.example"}), QJsonArray({"Bob Burns", "bob@team.example"})}));
    // replyTo holds only an address, so the reader reports an empty display name for it.
    EXPECT_EQ(parsed.value(QStringLiteral("reply_to")).toArray(),
              QJsonArray({QJsonArray({"", "leader@church.example"})}));
    EXPECT_EQ(text(parsed, "body_type"), "text/html");
    EXPECT_EQ(text(parsed, "body_charset"), "utf-8");
    // Equal to what was put in, except that every kind of line end becomes a line feed.
    EXPECT_EQ(text(parsed, "body"), withLineFeeds(message.body));
    // The id must be in angle brackets, hold only lowercase hex digits and dots before the @, and
    // use the sender's domain.
    EXPECT_TRUE(text(parsed, "message_id").contains(QRegularExpression(QStringLiteral("^<[0-9a-f.]+@church\\.example>$"))))
        << text(parsed, "message_id").toStdString();
}

TEST(MailMessageTest, Build_GivesEveryMessageItsOwnId)
{
    const MailMessage message = basicMessage();
    // Two builds of the same unchanged message must give different ids, so the id cannot come from
    // the message's content alone.
    EXPECT_NE(text(readBack(message), "message_id"), text(readBack(message), "message_id"));
}

TEST(MailMessageTest, Build_OneLongLineBodyKeepsLinesShort)
{
    MailMessage message = basicMessage();
    QString body = QStringLiteral("<HTML><TABLE>");
    // Repeats a row with no line break until the body passes 50 KiB, so the whole body is one line
    // far over the limit. The umlauts, en dash and equals sign also force an encoding that must be
    // undone exactly.
    while (body.size() < 50 * 1024)
        body += QStringLiteral("<TR><TD>Größe = 5 – Amazing Grace</TD></TR>");
    message.body = body + QStringLiteral("</TABLE></HTML>");
    const QJsonObject parsed = readBack(message);
    expectWellFormed(parsed);
    // Compared without withLineFeeds because this body has no line ends of its own, so every break
    // added to shorten lines must disappear on reading.
    EXPECT_EQ(text(parsed, "body"), message.body);
}

// One named subject for SubjectTest. The name becomes the suffix of the generated test name.
struct SubjectCase {
    const char* name;
    QString subject;
};

class SubjectTest : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(SubjectTest, Build_SubjectReadsBackUnchanged)
{
    MailMessage message = basicMessage();
    message.subject = GetParam().subject;
    const QJsonObject parsed = readBack(message);
    expectWellFormed(parsed);
    EXPECT_EQ(text(parsed, "subject"), GetParam().subject);
}

// The cases are an empty subject, accented text, long text that needs folding, characters outside
// the basic plane that take two UTF-16 units each, a 1500-character word with nowhere to fold, and
// text that already looks like an encoded word, which must come back as typed and not decoded.
INSTANTIATE_TEST_SUITE_P(
    MailMessageTest, SubjectTest,
    ::testing::Values(
        SubjectCase{"Empty", QString()},
        SubjectCase{"Accents", QStringLiteral("Lobpreis für Sonntag – Ökumenischer Gottesdienst")},
        SubjectCase{"LongNonAscii", QString(QStringLiteral("Größe ändern ")).repeated(20)},
        SubjectCase{"SymbolsOutsideBasicPlane", QString(QStringLiteral("🎵🎶")).repeated(30)},
        SubjectCase{"LongPlainText", QString(QStringLiteral("Amazing Grace and ")).repeated(25) + "end"},
        SubjectCase{"OneVeryLongWord", QString(QLatin1Char('x')).repeated(1500)},
        SubjectCase{"LooksEncoded", QStringLiteral("=?UTF-8?B?SGVsbG8=?= stays as typed")},
        SubjectCase{"Cyrillic", QStringLiteral("Служение в воскресенье")}),
    [](const ::testing::TestParamInfo<SubjectCase>& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    QString displayName;
};

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, Build_DisplayNamesReadBackUnchanged)
{
    MailMessage message = basicMessage();
    message.senderName = GetParam().displayName;
    // The tested name also goes on the first of two recipients, so both From and To are checked.
    // The plain second recipient would expose a name, such as one with a comma, that splits or
    // swallows the following address.
    message.recipients = {{GetParam().displayName, QStringLiteral("ann@team.example")},
                          {QStringLiteral("Bob Burns"), QStringLiteral("bob@team.example")}};
    const QJsonObject parsed = readBack(message);
    expectWellFormed(parsed);
    EXPECT_EQ(parsed.value(QStringLiteral("from")).toArray().at(0).toArray().at(0).toString(), GetParam().displayName);
    const QJsonArray to = parsed.value(QStringLiteral("to")).toArray();
    // Fatal, so the indexing below never runs on a shorter list.
    ASSERT_EQ(to.size(), 2);
    EXPECT_EQ(to.at(0).toArray().at(0).toString(), GetParam().displayName);
    EXPECT_EQ(to.at(0).toArray().at(1).toString(), "ann@team.example");
    EXPECT_EQ(to.at(1).toArray().at(1).toString(), "bob@team.example");
}

// Commas, apostrophes, quotes and backslashes must be quoted or escaped in an address header. The
// accented, Chinese and long cases must be encoded and folded.
INSTANTIATE_TEST_SUITE_P(
    MailMessageTest, DisplayNameTest,
    ::testing::Values(NameCase{"Plain", QStringLiteral("Ann Ames")},
                      NameCase{"CommaAndApostrophe", QStringLiteral("O'Brien, Pat")},
                      NameCase{"QuotesAndBackslash", QStringLiteral("Dr. \"Doc\" B\\rown")},
                      NameCase{"Accents", QStringLiteral("Zoë Ångström")},
                      NameCase{"Chinese", QStringLiteral("李小龙")},
                      NameCase{"VeryLong", QString(QStringLiteral("Bartholomew ")).repeated(12).trimmed()}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(MailMessageTest, Build_AttachesFilesByteForByteWithTheirNames)
{
    QTemporaryDir dir;
    QByteArray binary;
    // Because 7 is odd, the first 256 bytes already take every value, including NUL, CR and LF, so
    // any text-mode handling of the file would alter it.
    for (int i = 0; i < 40000; ++i)
        binary += char((i * 7 + i / 256) & 0xff);
    const QString binaryPath = dir.filePath(QStringLiteral("chord chart.bin"));
    // A long non-ASCII file name with a comma exercises encoding and folding of the attachment's
    // name parameter.
    const QString textPath = dir.filePath(QStringLiteral("Noten für Sonntag mit einem recht langen Namen, der weitergeht.txt"));
    QFile file(binaryPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binary);
    file.close();
    QFile other(textPath);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Amazing Grace\n");
    other.close();

    MailMessage message = basicMessage();
    message.attachments = {binaryPath, textPath};
    const QJsonObject parsed = readBack(message);
    expectWellFormed(parsed);
    EXPECT_EQ(text(parsed, "body"), message.body);
    const QJsonArray attachments = parsed.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(), "chord chart.bin");
    // The reader returns attachment data as Base64, decoded here for a byte-for-byte comparison.
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value(QStringLiteral("data")).toString().toLatin1()), binary);
    EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("filename")).toString(),
              "Noten für Sonntag mit einem recht langen Namen, der weitergeht.txt");
    // A .txt file must be labelled text/plain.
    EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("type")).toString(), "text/plain");
    EXPECT_EQ(QByteArray::fromBase64(attachments[1].toObject().value(QStringLiteral("data")).toString().toLatin1()),
              "Amazing Grace\n");
}

// spoil breaks one part of a valid message, and explanation is a piece of text the thrown
// Failure's text must contain.
struct RejectCase {
    const char* name;
    std::function<void(MailMessage&)> spoil;
    const char* explanation;
};

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, Build_RefusesBadInputWithAPlainReason)
{
    MailMessage message = basicMessage();
    GetParam().spoil(message);
    // build must throw Failure. Returning normally fails the test, and any other exception escapes
    // to the test framework as an error.
    try {
        message.build();
        FAIL() << "built a message it should refuse";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String(GetParam().explanation))) << failure.text().toStdString();
    }
}

// Replaces all recipients with one, keeping the name so the explanation's "(name)" part can be
// checked.
void setRecipient(MailMessage& message, const QString& address)
{
    message.recipients = {{QStringLiteral("Ann Ames"), address}};
}

// Line breaks in any header value would start extra headers or commands, as the Bcc and RCPT TO
// texts show. The address cases include forms some mail syntaxes allow, such as angle brackets and
// comma lists, which must still be refused. A folder as attachment is reported just like a missing
// file.
INSTANTIATE_TEST_SUITE_P(
    MailMessageTest, RejectTest,
    ::testing::Values(
        RejectCase{"SubjectWithLineFeed", [](MailMessage& m) { m.subject = "Hi\nBcc: all@x.example"; }, "subject contains a line break"},
        RejectCase{"SubjectWithCarriageReturn", [](MailMessage& m) { m.subject = "Hi\rthere"; }, "subject contains a line break"},
        RejectCase{"SenderNameWithLineBreak", [](MailMessage& m) { m.senderName = "Me\r\nX-Evil: 1"; }, "sender name contains"},
        RejectCase{"RecipientNameWithLineBreak", [](MailMessage& m) { m.recipients[0].name = "Ann\nAmes"; }, "name of recipient"},
        RejectCase{"AddressWithLineBreak", [](MailMessage& m) { setRecipient(m, "ann@team.example\r\nRCPT TO:<x@y.z>"); }, "line break"},
        RejectCase{"ReplyToWithLineBreak", [](MailMessage& m) { m.replyTo = "a@b.example\nBcc: c@d.example"; }, "line break"},
        RejectCase{"NoAt", [](MailMessage& m) { setRecipient(m, "ann.team.example"); }, "\"ann.team.example\" (Ann Ames) is not a valid"},
        RejectCase{"NoDomain", [](MailMessage& m) { setRecipient(m, "ann@"); }, "is not a valid"},
        RejectCase{"NoLocalPart", [](MailMessage& m) { setRecipient(m, "@team.example"); }, "is not a valid"},
        RejectCase{"TwoAts", [](MailMessage& m) { setRecipient(m, "ann@@team.example"); }, "is not a valid"},
        RejectCase{"Blank", [](MailMessage& m) { setRecipient(m, "ann ames@team.example"); }, "is not a valid"},
        RejectCase{"DoubleDot", [](MailMessage& m) { setRecipient(m, "ann@team..example"); }, "is not a valid"},
        RejectCase{"AngleBrackets", [](MailMessage& m) { setRecipient(m, "<ann@team.example>"); }, "is not a valid"},
        RejectCase{"CommaList", [](MailMessage& m) { setRecipient(m, "ann@team.example,bob@team.example"); }, "is not a valid"},
        RejectCase{"BadSender", [](MailMessage& m) { m.senderAddress = "leader"; }, "sender address \"leader\" is not a valid"},
        RejectCase{"NoRecipient", [](MailMessage& m) { m.recipients.clear(); }, "no recipient"},
        RejectCase{"MissingAttachment", [](MailMessage& m) { m.attachments = {"/nonexistent/chart.qvs"}; }, "/nonexistent/chart.qvs was not found"},
        RejectCase{"FolderAsAttachment", [](MailMessage& m) { m.attachments = {"/tmp"}; }, "/tmp was not found"}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// These must pass: a plus tag, a subdomain with a hyphen, an apostrophe in the local part, and a
// domain with no dot at all.
TEST(MailMessageTest, IsValidAddress_AcceptsOrdinaryAddresses)
{
    // Each address is streamed on failure so the message names the one refused.
    for (const char* address : {"ann@team.example", "first.last+music@sub.church-example.org", "o'brien@x.example",
                                "a@localhost"})
        EXPECT_TRUE(MailMessage::isValidAddress(QLatin1String(address))) << address;
}

}  // namespace
