#include "charts/RtfWriter.h"

namespace RtfWriter {

QByteArray escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\n': out += "\\line "; continue;
        default: break;
        }
        if (u < 0x20)
            continue;  // other control characters have no place in a paragraph
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        // A signed 16-bit number, and "?" for readers that know no Unicode;
        // characters beyond 16 bits come as their two surrogates.
        out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
    return out;
}

QByteArray documentAfterEmptyLine(const QStringList& lines, const Style& style)
{
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                     + escape(style.fontName) + ";}}\r\n";
    doc += "\\pard\\plain\\f0\\fs20\\par\r\n";
    QByteArray look = "\\pard\\plain";
    if (style.centred)
        look += "\\qc";
    look += "\\f0\\fs" + QByteArray::number(style.pointSize * 2);
    if (style.bold)
        look += "\\b";
    look += ' ';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        doc += look + escape(lines.at(i));
        doc += i + 1 < lines.size() ? "\\par\r\n" : "\r\n";
    }
    doc += "}\r\n";
    return doc;
}

}  // namespace RtfWriter
