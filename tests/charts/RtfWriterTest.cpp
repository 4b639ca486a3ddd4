/*
 * Tests the RTF writer by reading its output back with readRtf. Text with quotes, braces,
 * backslashes, non-ASCII letters and a tab must come back as the same paragraphs. The bytes must
 * stay ASCII with balanced groups, and the style must reach only the lines after the leading empty
 * one.
 */
#include "RtfReader.h"
#include "charts/RtfWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfWriter, EveryCharacterReadsBackAsWritten)
{
    const QStringList lines = {
        QStringLiteral("It's \"Holy\" {braces} and \\backslash\\"),
        QString::fromUtf8("Ça été là — Ω 𝄞 ß"),
        QString(),
        QStringLiteral("tab\there"),
        QStringLiteral("12 bars"),  // a digit right after the style's control words
    };
    const QByteArray rtf = RtfWriter::documentAfterEmptyLine(lines, RtfWriter::Style{});
    const RtfText text = readRtf(rtf);
    EXPECT_TRUE(text.asciiOnly);
    EXPECT_TRUE(text.balanced);
    // documentAfterEmptyLine puts an empty paragraph before the given lines, so the expected list
    // starts with one extra empty string.
    EXPECT_EQ(text.paragraphs, QStringList{QString()} + lines);
}

TEST(RtfWriter, NonAsciiIsWrittenAsSignedUnicodeNumbers)
{
    EXPECT_EQ(RtfWriter::escape(QString::fromUtf8("é")), QByteArray("\\u233?"));
    // Code points above 32767 are written as negative numbers: U+FFFD is 65533, and 65533 - 65536
    // gives -3. The ? is the fallback character a reader skips.
    EXPECT_EQ(RtfWriter::escape(QString::fromUtf8("\uFFFD")), QByteArray("\\u-3?"));
    EXPECT_EQ(RtfWriter::escape(QStringLiteral("a{b}c\\")), QByteArray("a\\{b\\}c\\\\"));
}

TEST(RtfWriter, TheLinesAfterTheEmptyOneTakeTheStyle)
{
    RtfWriter::Style style;
    style.fontName = QStringLiteral("Arial");
    style.pointSize = 24;
    style.bold = true;
    style.centred = true;
    const QByteArray rtf = RtfWriter::documentAfterEmptyLine({QStringLiteral("one"), QStringLiteral("two")}, style);
    const RtfText text = readRtf(rtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"));
    EXPECT_EQ(text.paragraphs, (QStringList{"", "one", "two"}));
    // The empty first line has none of the style; each later line has all of it.
    const QList<QByteArray> paragraphs = rtf.split('\n');
    int styled = 0;
    for (const QByteArray& p : paragraphs) {
        if (p.contains("one") || p.contains("two")) {
            // \b is matched together with its trailing space, so that it is the bold word itself
            // rather than a longer word starting with b.
            EXPECT_TRUE(p.contains("\\qc") && p.contains("\\fs48") && p.contains("\\b ") && p.contains("\\f0")) << p.constData();
            ++styled;
        }
    }
    EXPECT_EQ(styled, 2);
    // The output line at index 1 must carry no centring, so the style does not reach the leading
    // empty paragraph.
    EXPECT_FALSE(paragraphs.at(1).contains("\\qc"));
}

}  // namespace
