#include "charts/Transposition.h"
#include "support/ProgramFolderFixture.h"

#include <gtest/gtest.h>

namespace {

// The chord shift, with the note rows of the delivered database.
class TranspositionTest : public ProgramFolderFixture {
protected:
    QString row(const QString& key) { return scalar("SELECT noteValue FROM transpose WHERE colName = ?", {key}); }
    QString shift(const QString& text, int semitones)
    {
        const QString key = semitones > 0 ? QStringLiteral("p%1").arg(semitones) : QStringLiteral("n%1").arg(-semitones);
        return transposeChordText(text, row("rootnote"), row(key));
    }
};

// Every accepted root, both names of every black key, at several shifts.
TEST_F(TranspositionTest, EveryAcceptedRootLandsOnTheRightNote)
{
    struct Case {
        const char* root;
        const char* up2;
        const char* down3;
        const char* up7;
        const char* octave;  // +12 and -12
    };
    const Case cases[] = {
        {"C", "D", "A", "G", "C"},      {"C#", "Eb", "Bb", "Ab", "C#"}, {"Db", "Eb", "Bb", "Ab", "C#"},
        {"D", "E", "B", "A", "D"},      {"D#", "F", "C", "Bb", "Eb"},   {"Eb", "F", "C", "Bb", "Eb"},
        {"E", "F#", "C#", "B", "E"},    {"F", "G", "D", "C", "F"},      {"F#", "Ab", "Eb", "C#", "F#"},
        {"Gb", "Ab", "Eb", "C#", "F#"}, {"G", "A", "E", "D", "G"},      {"G#", "Bb", "F", "Eb", "Ab"},
        {"Ab", "Bb", "F", "Eb", "Ab"},  {"A", "B", "F#", "E", "A"},     {"A#", "C", "G", "F", "Bb"},
        {"Bb", "C", "G", "F", "Bb"},    {"B", "C#", "Ab", "F#", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const QString root = c.root;
        EXPECT_EQ(shift(root, 2), c.up2);
        EXPECT_EQ(shift(root, -3), c.down3);
        EXPECT_EQ(shift(root, 7), c.up7);
        EXPECT_EQ(shift(root, 12), c.octave);
        EXPECT_EQ(shift(root, -12), c.octave);
        EXPECT_EQ(shift(root + "m7", 2), QString(c.up2) + "m7");
    }
}

TEST_F(TranspositionTest, SuffixesAndSlashChords)
{
    const std::pair<const char*, const char*> cases[] = {
        // Suffixes are kept as they are, accidentals in them included.
        {"Am7", "Bm7"},
        {"Dsus4", "Esus4"},
        {"C7#9", "D7#9"},
        {"Am7b5", "Bm7b5"},
        {"G7b9", "A7b9"},
        {"Bbm7b5", "Cm7b5"},
        {"F#m", "Abm"},
        // Both sides of a slash chord; a side that is no chord stays.
        {"D/F#", "E/Ab"},
        {"G/B", "A/C#"},
        {"Am7/G", "Bm7/A"},
        {"Dbmaj7/Ab", "Ebmaj7/Bb"},
        {"x/G", "x/A"},
        {"G/x", "A/x"},
        {"C6/9", "D6/9"},
        {"E/F#m7", "F#/Abm7"},
        // Suffixes of chord letter groups, digits, "+ - ( )" and an
        // accidental before a digit, in any order.
        {"C", "D"},
        {"F#m7", "Abm7"},
        {"Bbmaj7", "Cmaj7"},
        {"Csus4", "Dsus4"},
        {"Am(add9)", "Bm(add9)"},
        {"Dsus", "Esus"},
        {"E7#9", "F#7#9"},
        {"Cadd9", "Dadd9"},
        {"Ebm7", "Fm7"},
        {"Abdim", "Bbdim"},
        {"F+", "G+"},
        {"G2", "A2"},
        {"C5", "D5"},
        {"CMaj", "DMaj"},
        {"GMaj9", "AMaj9"},
        {"CM7", "DM7"},
        {"Cmin7", "Dmin7"},
        {"Cmaj7(#11)", "Dmaj7(#11)"},
        {"A7(b9)", "B7(b9)"},
        {"Gaug", "Aaug"},
        {"G7alt", "A7alt"},
        {"D7-9", "E7-9"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(shift(text, 2), expected) << text;
}

TEST_F(TranspositionTest, TextsThatAreNoChordStayUnchanged)
{
    const char* cases[] = {
        "", "am", "c#", "3/4", "Hm", "Cb", "Fb7", "E#", "B#m", "N.C.", " C", "(G)", "x", "/", "//",
        // Words that begin with a note letter: what follows the root is no
        // chord suffix.
        "Chorus", "Bridge", "Intro", "Capo 2", "Coda", "CCLI 12345", "Copyright 2004", "Ending", "Fine",
        "Amazing", "D.S. al Coda", "Ebony", "Go", "Do", "Add", "Aug", "Dim", "Bass", "Ebb", "Chorus/Bridge",
        "C ", "Cm7.",
    };
    for (const char* text : cases)
        for (int semitones : {2, 5})
            EXPECT_EQ(shift(text, semitones), text) << text << " by " << semitones;
}

TEST_F(TranspositionTest, OddTextsNeverCrashTheShift)
{
    const QString odd[] = {
        QString(100000, 'C'),
        QString("C") + QChar(0xD800),  // a lone surrogate
        QString::fromUtf8("C\xF0\x9F\x8E\xB8/E"),
        QString("G") + QString(5000, '/'),
        QString(QChar(0)) + "C",
    };
    for (const QString& text : odd)
        EXPECT_FALSE(shift(text, 1).isNull());
    EXPECT_EQ(shift(QString("G") + QString(5000, '/'), 2), QString("A") + QString(5000, '/'));
}

// Rows a restored database may hold: a missing or short row shifts nothing.
TEST(ChordShift, IncompleteNoteRowsShiftNothing)
{
    const QString roots = "C,C#:Db,D,D#:Eb,E,F,F#:Gb,G,G#:Ab,A,A#:Bb,B";
    const QString up1 = "C#,D,Eb,E,F,F#,G,Ab,A,Bb,B,C";
    EXPECT_TRUE(ChordShift(roots, up1).isComplete());

    const ChordShift noRoots(QString(), up1);
    const ChordShift noTarget(roots, QString());
    const ChordShift shortTarget(roots, "C#,D,Eb");
    for (const ChordShift* shift : {&noRoots, &noTarget, &shortTarget}) {
        EXPECT_FALSE(shift->isComplete());
        EXPECT_EQ(shift->apply("B"), "B");
        EXPECT_EQ(shift->apply("D/F#"), "D/F#");
    }
    // A root-note row of more than twelve entries uses its first twelve.
    const ChordShift longRoots(roots + ",H", up1);
    EXPECT_TRUE(longRoots.isComplete());
    EXPECT_EQ(longRoots.apply("B"), "C");
    EXPECT_EQ(longRoots.apply("H"), "H");
}

}  // namespace
