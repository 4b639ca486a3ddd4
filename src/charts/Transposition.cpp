#include "charts/Transposition.h"

#include <QRegularExpression>

namespace {

// "♭" and "♯" right after the note letter are the root's flat and sharp.
QChar accidentalOf(QChar c)
{
    switch (c.unicode()) {
    case '#':
    case u'♯':
        return QLatin1Char('#');
    case 'b':
    case u'♭':
        return QLatin1Char('b');
    default:
        return {};
    }
}

// E#, B#, Cb and Fb are not accepted: every other letter and accidental is.
bool isAcceptedRoot(QStringView root)
{
    if (root.size() == 1)
        return true;
    const QChar letter = root[0];
    if (root[1] == QLatin1Char('#'))
        return letter != QLatin1Char('E') && letter != QLatin1Char('B');
    return letter != QLatin1Char('C') && letter != QLatin1Char('F');
}

// What may follow a root: chord letter groups, digits, "+ -", the signs
// "° º ø Ø Δ ∆ △", parentheses, and a flat or sharp before a digit, in any
// order; "ma", "no" and "o" only before a digit ("Cma7", "C(no3)", "Co7"), so
// "Emma", "Co" or "Dom" stay words. Within parentheses, commas may separate
// the items ("(b9, #11)"). Anything else ("Chorus", "Capo", "D.S.") is no chord.
bool isChordSuffix(QStringView suffix)
{
    static const QRegularExpression pieces(
        QStringLiteral("^(?:%1|[()]|\\(%1+(?:, *%1+)+\\))*$")
            .arg(QStringLiteral("(?:maj|Maj|min|mi|m|M|sus|add|dim|aug|alt|(?:ma|no|o)(?=[0-9])"
                                "|[0-9+°ºøØΔ∆△-]|[#b♯♭][0-9])")));
    return pieces.match(suffix).hasMatch();
}

// Parts that never move and never keep the chords beside them from moving:
// bar lines and repeat bars ("|", "||", ":|", ":||"), beat slashes ("/",
// "//"), the repeat-measure sign "%", dashes ("-", "–", "—"), no-chord marks
// ("N.C.", "N.C", "NC", "N/C", each also in parentheses), repeat marks ("x2",
// "2X", "(x2)") and labels ending in ":" ("Key:", "|:").
bool isNeutralPart(QStringView part)
{
    static const QRegularExpression neutral(
        QStringLiteral("^(?:\\|\\|?|:\\|\\|?|/+|%|[-–—]|(?:%1)|\\((?:%1)\\)|(?:%2)|\\((?:%2)\\)|.+:)$")
            .arg(QStringLiteral("N\\.C\\.?|NC|N/C"), QStringLiteral("[xX][0-9]+|[0-9]+[xX]")));
    return neutral.match(part).hasMatch();
}

}  // namespace

qsizetype ChordShift::labelLength(QStringView text) const
{
    static const QRegularExpression label(
        QStringLiteral("^(\\p{L}+(?:-\\p{L}+)*) +(?:[0-9]+|[xX][0-9]+|[0-9]+[xX]):(?= |$)"));
    const QRegularExpressionMatch match = label.match(text);
    if (!match.hasMatch() || !shiftPart(match.capturedView(1)).isNull())
        return 0;
    return match.capturedLength();
}

ChordShift::ChordShift(const QString& rootNoteRow, const QString& targetRow)
{
    if (rootNoteRow.isEmpty() || targetRow.isEmpty())
        return;
    const QStringList roots = rootNoteRow.split(QLatin1Char(','));
    int used = 0;
    for (; used < int(roots.size()) && used < int(rootNotes_.size()); ++used)
        rootNotes_[used] = QString(roots[used]).replace(QLatin1Char(':'), QLatin1Char('/'));
    targetNotes_ = targetRow.split(QLatin1Char(','));
    complete_ = targetNotes_.size() >= used;
}

int ChordShift::positionOf(QStringView root) const
{
    const QChar letter = root[0];
    for (int i = 0; i < int(rootNotes_.size()); ++i) {
        const QString& entry = rootNotes_[i];
        if (entry.isEmpty())
            continue;
        if (root.size() == 2) {
            if (entry.contains(root))
                return i;
            continue;
        }
        if (!entry.contains(letter))
            continue;
        // A natural note must not land on the entry of its sharp or flat.
        const bool sharp = entry.contains(QLatin1Char('#'));
        const bool flat = entry.contains(QLatin1Char('b'));
        switch (letter.unicode()) {
        case 'C':
        case 'F':
            if (!sharp)
                return i;
            break;
        case 'E':
        case 'B':
            if (!flat)
                return i;
            break;
        default:
            if (!sharp && !flat)
                return i;
            break;
        }
    }
    return -1;
}

QString ChordShift::shiftChord(QStringView chord) const
{
    if (chord.isEmpty() || chord[0] < QLatin1Char('A') || chord[0] > QLatin1Char('G'))
        return {};
    QString root(chord[0]);
    if (chord.size() > 1 && !accidentalOf(chord[1]).isNull())
        root += accidentalOf(chord[1]);
    const QStringView suffix = chord.sliced(root.size());
    if (!isAcceptedRoot(root) || !isChordSuffix(suffix))
        return {};
    const int position = positionOf(root);
    if (position < 0 || position >= targetNotes_.size())
        return {};
    return QString(targetNotes_[position]).append(suffix);
}

QString ChordShift::shiftPart(QStringView part) const
{
    // A chord in parentheses keeps them: "(G)".
    if (part.size() > 2 && part.startsWith(QLatin1Char('(')) && part.endsWith(QLatin1Char(')'))) {
        const QString inner = shiftSlashChord(part.sliced(1, part.size() - 2));
        return inner.isNull() ? inner : QLatin1Char('(') + inner + QLatin1Char(')');
    }
    return shiftSlashChord(part);
}

QString ChordShift::shiftSlashChord(QStringView part) const
{
    const qsizetype slash = part.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return shiftChord(part);
    // Each side of a slash chord is shifted on its own; a side that is not a
    // chord stays as it was, so "x/G" is a chord but "3/4" is none.
    const QStringView left = part.first(slash);
    const QStringView bass = part.sliced(slash + 1);
    QString newLeft = shiftChord(left);
    QString newBass = shiftChord(bass);
    if (newLeft.isNull() && newBass.isNull())
        return {};
    if (newLeft.isNull())
        newLeft = left.toString();
    if (newBass.isNull())
        newBass = bass.toString();
    return newLeft + QLatin1Char('/') + newBass;
}

QString ChordShift::apply(const QString& cellText) const
{
    if (!complete_ || cellText.isEmpty())
        return cellText;
    const QStringView text(cellText);
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    at += labelLength(text.sliced(at));
    QString shifted = text.first(at).toString();
    while (at < text.size()) {
        if (text[at] == QLatin1Char(' ')) {
            shifted += text[at++];  // blanks stay as they stand
            continue;
        }
        // A part runs up to the next blank outside parentheses, so
        // "C7(b9, #11)" is one part.
        const qsizetype start = at;
        for (int depth = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == QLatin1Char(' ') && depth == 0)
                break;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth > 0)
                --depth;
        }
        const QStringView part = text.sliced(start, at - start);
        // Neutral first: "N/C" is no slash chord.
        if (isNeutralPart(part))
            shifted += part;
        else if (const QString chord = shiftPart(part); !chord.isNull())
            shifted += chord;
        else
            return cellText;  // a word or a number among the parts
    }
    return shifted;
}

QString transposeChordText(const QString& cellText, const QString& rootNoteRow, const QString& targetRow)
{
    return ChordShift(rootNoteRow, targetRow).apply(cellText);
}
