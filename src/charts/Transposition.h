#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Shifting chord names by a number of semitones. The program knows no music
// of its own: the note names come from two rows of the `transpose` table, the
// root-note row ("C,C#:Db,D,...": twelve entries, a black key's two names
// joined by ":") and the row of the shift ("p2", "n5": the name each entry
// becomes).
//
// A cell's text is made of parts separated by blanks (a blank inside
// parentheses separates nothing); the blanks stay as they stand. The text
// moves only when every part is a chord or a neutral part; each chord then
// moves on its own and neutral parts stay. Neutral parts are bar lines and
// repeat bars ("|", "||", ":|", ":||"), beat slashes ("/", "//"), "%", the
// dashes "-", "–" and "—", no-chord marks ("N.C.", "N.C", "NC", "N/C", also
// in parentheses), repeat marks ("x2", "2X", "(x2)") and labels ending in
// ":" ("Key:", "|:"). A text may also begin with a label of one word that is
// no chord, blanks and a number or repeat mark, then ":" and a blank or the
// end ("Verse 1:", "Pre-Chorus 2:", "Intro 2x:"). One other part, a word or a
// number, keeps the whole text as it is ("Capo 3", "C to G", "Verse 1:
// Amazing love").
//
// A chord is a root (a capital A to G, with a "#" or "b" directly after it;
// "♯" and "♭" there are read as "#" and "b", so "B♭7" is Bb7), then a suffix
// kept as it is ("m7b5", "sus4", "°7", "m7♭5", "(b9, #11)"), optionally "/"
// and a bass shifted the same way; it may stand in parentheses, which are
// kept. A slash part that is no neutral part ("N/C" is one) is a chord when
// either side is. Only the seventeen usual roots are accepted (C, C#, Db, D,
// D#, Eb, E, F, F#, Gb, G, G#, Ab, A, A#, Bb, B), and only suffixes made of
// chord pieces; the new root is always a name from the row of the shift.
class ChordShift {
public:
    // Parses the two rows once; a shift then rewrites any number of cells.
    ChordShift(const QString& rootNoteRow, const QString& targetRow);

    // False when a row is missing or the target row has fewer names than the
    // root-note row has notes: shifting would then leave chords half done.
    bool isComplete() const { return complete_; }

    // The cell's text with its chord shifted; unchanged when it holds none
    // (or when the rows are incomplete).
    QString apply(const QString& cellText) const;

private:
    // The shifted form of one part ("(G)", "D/F#"), or a null string when it
    // is no chord.
    QString shiftPart(QStringView part) const;
    QString shiftSlashChord(QStringView part) const;
    // One chord without "/" ("Bbm7b5", a bass "F#"), or a null string when
    // its root is not a recognised note or its suffix no chord suffix.
    QString shiftChord(QStringView chord) const;
    int positionOf(QStringView root) const;
    // The length of a label such as "Verse 1:" at the start of `text`; 0
    // when it begins with none.
    qsizetype labelLength(QStringView text) const;

    std::array<QString, 12> rootNotes_;
    QStringList targetNotes_;
    bool complete_ = false;
};

// One cell's text shifted with the rows as the `transpose` table stores them.
QString transposeChordText(const QString& cellText, const QString& rootNoteRow, const QString& targetRow);
