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
        "", "am", "c#", "3/4", "Hm", "Cb", "Fb7", "E#", "B#m", "N.C.", "x", "/", "//",
        // Words that begin with a note letter: what follows the root is no
        // chord suffix.
        "Chorus", "Bridge", "Intro", "Capo 2", "Coda", "CCLI 12345", "Copyright 2004", "Ending", "Fine",
        "Amazing", "D.S. al Coda", "Ebony", "Go", "Do", "Add", "Aug", "Dim", "Bass", "Ebb", "Chorus/Bridge",
        "Cm7.",
        // Words that a looser suffix could take for chords.
        "Emma", "Amen", "Dad", "Cab", "Bed", "Dom", "Gone", "Co", "Emo", "Bach", "Eddie", "Fine.",
        // Texts of several parts, one of them a word or a number.
        "Dim the lights", "A Mighty Fortress", "Chorus x2", "Capo 3", "Ed Cash", "C to G", "By: Ed Cash",
        "Copyright: 2004 A Name", "G D Em 2",
        // Roots outside the seventeen, written with the signs.
        "C♭", "F♭7", "E♯", "B♯m",
        // Nothing but neutral parts: nothing to move.
        "|", "|| - ||", "x2", "(2x)", "Intro:", "N/C", "(N/C)", "NC", "% /", ":|", "X2", "Verse 1:",
        "Chorus: (X2)",
        // Words beside chart notation, and labels of other shapes.
        "Raleigh, NC", "Bridge / Tag", "| Coda |", "G (hold)", "Original Key: G", "Key of D: G A",
        "Verse 1: Amazing love", "G D Verse 2: E", "Verse 1 G D", "Verse 1:G D",
    };
    for (const char* text : cases)
        for (int semitones : {2, 5})
            EXPECT_EQ(shift(text, semitones), text) << text << " by " << semitones;
}

// Chords as musicians type them: blanks around and between parts, several
// chords in a cell, neutral parts beside them, parentheses, the signs.
TEST_F(TranspositionTest, HandTypedChordsMoveAndKeepTheirBlanks)
{
    struct Case {
        const char* text;
        const char* up2;
        const char* down5;
    };
    const Case cases[] = {
        // Blanks before, after and between the parts stay as they stand.
        {"C ", "D ", "G "},
        {" C", " D", " G"},
        {" G", " A", " D"},
        {"Am7 ", "Bm7 ", "Em7 "},
        {"Gsus4 ", "Asus4 ", "Dsus4 "},
        {"C  G   Am ", "D  A   Bm ", "G  D   Em "},
        // Several chords in one cell, each moved on its own.
        {"C G Am", "D A Bm", "G D Em"},
        {"C/G D", "D/A E", "G/D A"},
        {"x/G D", "x/A E", "x/D A"},
        // Neutral parts never move and never stop the chords beside them.
        {"| G | D |", "| A | E |", "| D | A |"},
        {"|| G | D ||", "|| A | E ||", "|| D | A ||"},
        {"G - D", "A - E", "D - A"},
        {"G D Em C (x2)", "A E F#m D (x2)", "D A Bm G (x2)"},
        {"G D (2x)", "A E (2x)", "D A (2x)"},
        {"G D x2", "A E x2", "D A x2"},
        {"G D 2x", "A E 2x", "D A 2x"},
        {"Key: G", "Key: A", "Key: D"},
        {"Intro: G D", "Intro: A E", "Intro: D A"},
        {"C N.C.", "D N.C.", "G N.C."},
        // Chart notation: repeat bars, beat slashes, the repeat-measure sign,
        // other dashes, no-chord marks and repeat marks of every spelling.
        {"|: G | D :|", "|: A | E :|", "|: D | A :|"},
        {"||: G | D :||", "||: A | E :||", "||: D | A :||"},
        {"G / / / D / / /", "A / / / E / / /", "D / / / A / / /"},
        {"G // D //", "A // E //", "D // A //"},
        {"G /// C", "A /// D", "D /// G"},
        {"| G | % |", "| A | % |", "| D | % |"},
        {"G D (X2)", "A E (X2)", "D A (X2)"},
        {"G D (2X)", "A E (2X)", "D A (2X)"},
        {"G D X2", "A E X2", "D A X2"},
        {"G D 2X", "A E 2X", "D A 2X"},
        {"G – D", "A – E", "D – A"},
        {"G — D", "A — E", "D — A"},
        {"G7sus4 NC", "A7sus4 NC", "D7sus4 NC"},
        {"G N.C", "A N.C", "D N.C"},
        {"G N/C", "A N/C", "D N/C"},
        {"G (N.C.)", "A (N.C.)", "D (N.C.)"},
        {"G (NC)", "A (NC)", "D (NC)"},
        {"G (N/C)", "A (N/C)", "D (N/C)"},
        // A label of a word and a number or a repeat mark, at the start.
        {"Verse 1: G D", "Verse 1: A E", "Verse 1: D A"},
        {"Chorus 2: G D", "Chorus 2: A E", "Chorus 2: D A"},
        {"Pre-Chorus 2: G D", "Pre-Chorus 2: A E", "Pre-Chorus 2: D A"},
        {"Intro 2x: G D", "Intro 2x: A E", "Intro 2x: D A"},
        {"Chorus x2: G D", "Chorus x2: A E", "Chorus x2: D A"},
        {" Verse 1: G D", " Verse 1: A E", " Verse 1: D A"},
        // A chord before a number is no label's word: it moves.
        {"Am 2: G D", "Bm 2: A E", "Em 2: D A"},
        {"G D Key: E", "A E Key: F#", "D A Key: B"},
        // A chord in parentheses; the parentheses are kept.
        {"(G)", "(A)", "(D)"},
        {"(Em7)", "(F#m7)", "(Bm7)"},
        {"(D/F#)", "(E/Ab)", "(A/C#)"},
        // The signs of the suffix.
        {"C°7", "D°7", "G°7"},
        {"C°", "D°", "G°"},
        {"Cº7", "Dº7", "Gº7"},
        {"Co7", "Do7", "Go7"},
        {"Cø7", "Dø7", "Gø7"},
        {"CØ7", "DØ7", "GØ7"},
        {"CΔ7", "DΔ7", "GΔ7"},
        {"CΔ", "DΔ", "GΔ"},
        {"C∆7", "D∆7", "G∆7"},
        {"C△7", "D△7", "G△7"},
        {"Cmi7", "Dmi7", "Gmi7"},
        {"Cmi", "Dmi", "Gmi"},
        {"Cma7", "Dma7", "Gma7"},
        {"Cma9", "Dma9", "Gma9"},
        {"C(no3)", "D(no3)", "G(no3)"},
        {"C5(no3)", "D5(no3)", "G5(no3)"},
        {"C7(b9,#11)", "D7(b9,#11)", "G7(b9,#11)"},
        {"C7(b9, #11)", "D7(b9, #11)", "G7(b9, #11)"},
        {"C7(b9, #11) G", "D7(b9, #11) A", "G7(b9, #11) D"},
        {"Cm7♭5", "Dm7♭5", "Gm7♭5"},
        {"C7♯9", "D7♯9", "G7♯9"},
        {"C7(♭9,♯11)", "D7(♭9,♯11)", "G7(♭9,♯11)"},
        // Roots written with the signs, named anew from the note rows.
        {"B♭7", "C7", "F7"},
        {"E♭7", "F7", "Bb7"},
        {"E♭maj7", "Fmaj7", "Bbmaj7"},
        {"F♯m", "Abm", "C#m"},
        {"B♭m7♭5", "Cm7♭5", "Fm7♭5"},
        {"D♭/A♭", "Eb/Bb", "Ab/Eb"},
        {"G/F♯", "A/Ab", "D/C#"},
        {"(B♭) E♭ ", "(C) F ", "(F) Bb "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shift(c.text, 2).toStdString(), c.up2) << c.text << " by 2";
        EXPECT_EQ(shift(c.text, -5).toStdString(), c.down5) << c.text << " by -5";
    }
}

TEST_F(TranspositionTest, OddTextsNeverCrashTheShift)
{
    const QString odd[] = {
        QString(100000, 'C'),
        QString("C") + QChar(0xD800),  // a lone surrogate
        QString::fromUtf8("C\xF0\x9F\x8E\xB8/E"),
        QString("G") + QString(5000, '/'),
        QString(QChar(0)) + "C",
        QString(50000, '(') + "G" + QString(50000, ')'),
        QString("C7") + QString("(b9, #11").repeated(5000),
        QString("G ").repeated(20000) + "x",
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
