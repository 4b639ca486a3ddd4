#include "charts/Transposition.h"

#include <QRegularExpression>

namespace {

bool isNoteLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('G');
}

bool isAccidental(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('b');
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

// The root of a part: its note letter with the accidental that stands right
// after it. Empty when the part does not begin with a note letter.
QStringView rootOf(QStringView part)
{
    if (part.isEmpty() || !isNoteLetter(part[0]))
        return {};
    return part.first(part.size() > 1 && isAccidental(part[1]) ? 2 : 1);
}

// What may follow a root: chord letter groups, digits, "+ - ( )" and an
// accidental before a digit, in any order. Anything else ("Chorus", "Capo 2",
// "D.S.") makes the text a word.
bool isChordSuffix(QStringView suffix)
{
    static const QRegularExpression pieces(
        QStringLiteral("^(?:maj|Maj|min|m|M|sus|add|dim|aug|alt|[0-9]|[-+()]|[#b][0-9])*$"));
    return pieces.match(suffix).hasMatch();
}

}  // namespace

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

QString ChordShift::shiftPart(QStringView part) const
{
    const QStringView root = rootOf(part);
    if (root.isEmpty() || !isAcceptedRoot(root) || !isChordSuffix(part.sliced(root.size())))
        return {};
    const int position = positionOf(root);
    if (position < 0 || position >= targetNotes_.size())
        return {};
    QString shifted = targetNotes_[position];
    shifted.append(part.sliced(root.size()));
    return shifted;
}

QString ChordShift::apply(const QString& cellText) const
{
    if (!complete_ || cellText.isEmpty())
        return cellText;
    const qsizetype slash = cellText.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const QString shifted = shiftPart(cellText);
        return shifted.isNull() ? cellText : shifted;
    }
    // Each side of a slash chord is shifted on its own; a side that is not a
    // chord stays as it was, so "3/4" comes back unchanged.
    const QStringView left = QStringView(cellText).first(slash);
    const QStringView bass = QStringView(cellText).sliced(slash + 1);
    QString newLeft = shiftPart(left);
    QString newBass = shiftPart(bass);
    if (newLeft.isNull() && newBass.isNull())
        return cellText;
    if (newLeft.isNull())
        newLeft = left.toString();
    if (newBass.isNull())
        newBass = bass.toString();
    return newLeft + QLatin1Char('/') + newBass;
}

QString transposeChordText(const QString& cellText, const QString& rootNoteRow, const QString& targetRow)
{
    return ChordShift(rootNoteRow, targetRow).apply(cellText);
}
