#include "RtfReader.h"

#include <QSet>

RtfText readRtf(const QByteArray& rtf)
{
    RtfText out;
    QString current;
    int depth = 0;
    int skipDepth = -1;  // depth of a destination group being skipped
    int pendingSkip = 0; // fallback characters still to skip after \uN
    const QSet<QByteArray> destinations = {"fonttbl", "colortbl", "stylesheet", "info", "*"};
    auto put = [&](QChar ch) {
        if (skipDepth >= 0)
            return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        current += ch;
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            out.asciiOnly = false;
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            // Checked before the decrement: the skip began at the depth of the group holding the
            // destination word, so that group's own closing brace ends it.
            if (depth == skipDepth)
                skipDepth = -1;
            if (--depth < 0)
                out.balanced = false;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            put(QLatin1Char(c));
            continue;
        }
        if (++i >= rtf.size())
            break;
        const char n = rtf[i];
        if (n == '\\' || n == '{' || n == '}') {
            put(QLatin1Char(n));
            continue;
        }
        if (n == '\'') {
            const QByteArray hex = rtf.mid(i + 1, 2);
            i += 2;
            // The two bytes after \' are read as hex and taken as one Latin-1 character, so \'e9
            // gives é. i is moved past both digits so the loop's ++i lands after them.
            put(QString::fromLatin1(QByteArray::fromHex(hex)).at(0));
            continue;
        }
        if (n == '*') {
            if (skipDepth < 0)
                skipDepth = depth;
            continue;
        }
        QByteArray word;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
            word += rtf[i++];
        QByteArray number;
        if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
            number += rtf[i++];
            while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
                number += rtf[i++];
        }
        // The loop above leaves i on the first byte after the word and number. A space delimiter
        // stays under i and is dropped by the loop's ++i. Any other byte is stepped back onto, so
        // it is read again: in "\fs48x" the x becomes text.
        if (i < rtf.size() && rtf[i] != ' ')
            --i;  // the delimiter belongs to the text
        // Recorded before the skip check, so words inside skipped groups such as the font table
        // are listed too.
        out.controlWords << QString::fromLatin1(word + number);
        if (destinations.contains(word) && skipDepth < 0)
            skipDepth = depth;
        if (skipDepth >= 0)
            continue;
        if (word == "par") {
            out.paragraphs << current;
            current.clear();
        } else if (word == "tab") {
            put(QLatin1Char('\t'));
        } else if (word == "line") {
            put(QLatin1Char('\n'));
        } else if (word == "u") {
            const int code = number.toInt();
            current += QChar(char16_t(code < 0 ? code + 65536 : code));
            pendingSkip = 1;
        }
    }
    if (depth != 0)
        out.balanced = false;
    // The text after the last \par becomes a paragraph, even an empty one once any \par was seen;
    // input with no text and no \par yields no paragraphs at all.
    if (!current.isEmpty() || !out.paragraphs.isEmpty())
        out.paragraphs << current;
    return out;
}
