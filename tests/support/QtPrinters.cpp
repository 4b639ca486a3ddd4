#include "support/QtPrinters.h"

#include <cstdio>

void PrintTo(const QString& text, std::ostream* out)
{
    // Quotes, backslashes and control characters escaped, so that the end of a
    // text and its blanks can be seen; everything else as UTF-8.
    *out << '"';
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '"': *out << "\\\""; break;
        case '\\': *out << "\\\\"; break;
        case '\n': *out << "\\n"; break;
        case '\r': *out << "\\r"; break;
        case '\t': *out << "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02X", unsigned(c));
                *out << code;
            } else {
                *out << QString::fromUcs4(&c, 1).toStdString();
            }
        }
    }
    *out << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    // Every element, where GoogleTest's own container printer stops at 32.
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : " ");
        PrintTo(texts[i], out);
    }
    *out << (texts.isEmpty() ? "}" : " }");
}
