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
// A chord is a root (a capital A to G, with a "#" or "b" directly after it),
// then a suffix kept as it is ("m7b5", "sus4", "(add9)"), optionally "/" and a
// bass shifted the same way. Only the seventeen usual roots are accepted (C,
// C#, Db, D, D#, Eb, E, F, F#, Gb, G, G#, Ab, A, A#, Bb, B), and only suffixes
// made of chord pieces; any other text, such as a word, stays as it is.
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
    // The shifted form of one part ("Bbm7b5", a bass "F#"), or a null string
    // when its root is not a recognised note.
    QString shiftPart(QStringView part) const;
    int positionOf(QStringView root) const;

    std::array<QString, 12> rootNotes_;
    QStringList targetNotes_;
    bool complete_ = false;
};

// One cell's text shifted with the rows as the `transpose` table stores them.
QString transposeChordText(const QString& cellText, const QString& rootNoteRow, const QString& targetRow);
