/*
 * Tests the transpose window that the editor's Transpose menu opens. Opening it copies each page
 * of the editor's chart into a formatted preview grid, and the slider shifts the chord cells of
 * that copy by -12 to 12 semitones. Reset and reopening copy the chart again. The tests also cover
 * the database's transpose note table, which drives every shift, and pages that fail to copy out
 * or in. They finish with saving, printing, emailing and exporting the shifted copy, and attaching
 * a saved file to a song. The fixture opens the window through the menu action, reads six fixed
 * cells of a preview page, and builds the list those cells should hold.
 */
#include "ChartFixture.h"
#include "charts/AttachPanel.h"
#include "charts/ChartPage.h"
#include "charts/Transposition.h"
#include "charts/frmTranspose.h"
#include "email/frmEmail.h"
#include "platform/grid/SnapshotFile.h"
#include "support/PdfText.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>

namespace {

using grid::HAlign;

class TransposeTest : public ChartFixture {
protected:
    // Triggers the editor's menu action, then fetches the window from the registry. ASSERT_*
    // cannot be used in a function that returns a value, so a missing window is recorded with
    // EXPECT_NE and null goes back to the caller.
    frmTranspose* transpose(SheetMusic* editor)
    {
        editor->mnuTranspose->trigger();
        frmTranspose* t = WindowRegistry::instance().find<frmTranspose>();
        EXPECT_NE(t, nullptr);
        return t;
    }

    // The chords and the texts around them on one preview page.
    static QStringList pageOf(const frmTranspose* t, int sheet)
    {
        // Cells are addressed as (column, row) on the given preview sheet, whatever sheet is in
        // view.
        const fpSpread& p = *t->fpPreview;
        // The order is title, chord, slash chord, first footer row, lyric row, second footer row,
        // matching the list that page() builds.
        return {textOn(p, sheet, 1, 1), textOn(p, sheet, 3, 5), textOn(p, sheet, 12, 39), textOn(p, sheet, 1, 41),
                textOn(p, sheet, 1, 6), textOn(p, sheet, 1, 42)};
    }
    // Expected contents of one page as the tests write it. The number n appears in the title,
    // lyric and note, so a page copied onto the wrong sheet fails, and the three chord texts vary
    // per test.
    static QStringList page(int n, const char* g, const char* slash, const char* footer)
    {
        return {QStringLiteral("Title %1").arg(n), g, slash, footer, QStringLiteral("Lyric %1").arg(n),
                QStringLiteral("Note %1").arg(n)};
    }
};

TEST_F(TransposeTest, CopiesEveryPageIntoTheFormattedPreview)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    // Sheet 1 is put in view first, so the checks below show that copying leaves the editor on its
    // last page rather than on the one the user was viewing.
    w->fpSong->setActiveSheet(1);
    frmTranspose* t = transpose(w);
    EXPECT_TRUE(t->isShown());
    EXPECT_EQ(t->windowTitle(), "Transpose SheetMusic");
    // ASSERT stops here, because the loop below reads all three sheets.
    ASSERT_EQ(t->fpPreview->sheetCount(), 3);
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_EQ(pageOf(t, sheet), page(sheet, "G", "D/F#", "E")) << sheet;
    // Both grids show the last page; the preview addresses the first.
    EXPECT_EQ(w->fpSong->activeSheet(), 3);
    EXPECT_EQ(w->fpSong->sheet(), 3);
    EXPECT_EQ(t->fpPreview->activeSheet(), 3);
    EXPECT_EQ(t->fpPreview->sheet(), 1);
    // A preview page: chord rows left, the footer rows centred, 14.88-point rows.
    const grid::Sheet& first = t->fpPreview->grid().sheetData(1);
    EXPECT_EQ(first.look(20, 5).hAlign, HAlign::Left);
    EXPECT_EQ(first.look(1, 41).hAlign, HAlign::Center);
    EXPECT_EQ(first.look(1, 42).hAlign, HAlign::Center);
    EXPECT_DOUBLE_EQ(first.rowHeight(20), 14.88);
    // The first footer row is merged, and the span also covers column 10.
    EXPECT_TRUE(first.spanAt(10, 41).has_value());
    EXPECT_TRUE(t->fpPreview->allowCellOverflow());
    EXPECT_TRUE(t->fpPreview->isVisible());
    // Before any change the slider is at 0 and the step label is still empty. Only moving the
    // slider fills the label.
    EXPECT_EQ(t->Slider1->value(), 0);
    EXPECT_EQ(t->lblNumSteps->text(), "");
    EXPECT_FALSE(t->frmAssign->isVisible());

    // A one-page chart after a three-page one: exactly one sheet.
    w->fpSong->deleteSheets(2, 2);
    // Running the menu handler again while the window is open copies into the same window, and the
    // preview shrinks to one sheet, so no stale pages remain.
    w->mnuTranspose_Click();
    EXPECT_EQ(t->fpPreview->sheetCount(), 1);
}

TEST_F(TransposeTest, TheSliderShiftsEveryChordFromTheCopyAndNeverTheEditorsChart)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setSheet(2);
    w->fpSong->setText(5, 4, "C");    // the spacer row is never shifted
    w->fpSong->setText(1, 2, "Am");   // nor are the title rows
    // A chord row away from the standard cells: at +2 it becomes Cm7b5, because Bb plus two
    // semitones is C and the suffix is kept.
    w->fpSong->setText(9, 9, "Bbm7b5");
    // nor are lyric rows or the second footer row, though they begin with a note letter
    w->fpSong->setSheet(3);
    const QStringList words = {"Amazing grace", "Bless the Lord", "D.S. al Coda"};
    w->fpSong->setText(1, 8, words[0]);
    w->fpSong->setText(1, 40, words[1]);
    w->fpSong->setText(1, 42, words[2]);
    // Words in a chord row or the first footer row are no chords.
    w->fpSong->setText(20, 5, "Capo 2");
    w->fpSong->setText(1, 41, "Copyright 2004");
    frmTranspose* t = transpose(w);
    // The preview is put on page 1 to show below that shifting does not change the page in view.
    t->fpPreview->setActiveSheet(1);

    // Going to 1 and then 2 gives the same result as a single +2. Each value is applied to the
    // unshifted copy, not to the previous result.
    t->Slider1->setValue(1);
    t->Slider1->setValue(2);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 2 Semi-Tones");
    for (int sheet = 1; sheet <= 2; ++sheet)
        EXPECT_EQ(pageOf(t, sheet), page(sheet, "A", "E/Ab", "F#")) << sheet;
    EXPECT_EQ(textOn(*t->fpPreview, 2, 9, 9), "Cm7b5");
    EXPECT_EQ(textOn(*t->fpPreview, 2, 5, 4), "C");
    EXPECT_EQ(textOn(*t->fpPreview, 2, 1, 2), "Am");
    EXPECT_EQ((QStringList{textOn(*t->fpPreview, 3, 1, 8), textOn(*t->fpPreview, 3, 1, 40),
                           textOn(*t->fpPreview, 3, 1, 42)}),
              words);
    // Words that start with a note letter stay as they are, while the real chord on the same page
    // below is still shifted.
    EXPECT_EQ(textOn(*t->fpPreview, 3, 20, 5), "Capo 2");
    EXPECT_EQ(textOn(*t->fpPreview, 3, 1, 41), "Copyright 2004");
    EXPECT_EQ(textOn(*t->fpPreview, 3, 3, 5), "A");
    EXPECT_EQ(t->fpPreview->activeSheet(), 1);  // the page in view stays
    EXPECT_EQ(t->fpPreview->sheet(), 1);
    // The editor's own chart keeps G.
    EXPECT_EQ(textOn(*w->fpSong, 2, 3, 5), "G");

    // Minus 3: G becomes E, D/F# becomes B/Eb, and E becomes C#.
    t->Slider1->setValue(-3);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By -3 Semi-Tones");
    EXPECT_EQ(pageOf(t, 2), page(2, "E", "B/Eb", "C#"));

    t->Slider1->setValue(0);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 0 Semi-Tones");
    EXPECT_EQ(pageOf(t, 2), page(2, "G", "D/F#", "E"));
    // Zero gives back the original spelling Bbm7b5, not a re-spelled one.
    EXPECT_EQ(textOn(*t->fpPreview, 2, 9, 9), "Bbm7b5");

    // A full octave either way gives the same letters, and the slider's range ends there.
    t->Slider1->setValue(12);
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
    t->Slider1->setValue(-12);
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
    EXPECT_EQ(t->Slider1->minimum(), -12);
    EXPECT_EQ(t->Slider1->maximum(), 12);
}

TEST_F(TransposeTest, ResetCopiesTheChartAgainAndSetsTheSliderToZero)
{
    SheetMusic* w = openEditor();
    writePages(w, 1);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(5);
    // The editor changes after the slider has moved, so the reset below has to copy again to show
    // Em.
    w->fpSong->setText(20, 7, "Em");  // changed in the editor meanwhile
    // Reset copies the chart again and moves the slider from 5 to 0. That move fires the slider's
    // change, which writes the label.
    t->cmdReset->click();
    EXPECT_EQ(t->Slider1->value(), 0);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 0 Semi-Tones");
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
    EXPECT_EQ(textOn(*t->fpPreview, 1, 20, 7), "Em");

    // The slider is already at 0, and Qt emits no valueChanged for an unchanged value. The label
    // is left as reset sets it, which is empty.
    t->cmdReset_Click();
    EXPECT_EQ(t->lblNumSteps->text(), "");
    t->Slider1->setValue(1);
    // The recopied Em plus one semitone is Fm.
    EXPECT_EQ(textOn(*t->fpPreview, 1, 20, 7), "Fm");
}

TEST_F(TransposeTest, TransposeWhileOpenShowsTheFreshCopyShiftedByTheSlider)
{
    PrintCapture capture;
    SheetMusic* w = openEditor();
    writePages(w, 1);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(3);
    // G plus three semitones is Bb.
    EXPECT_EQ(textOn(*t->fpPreview, 1, 3, 5), "Bb");
    w->fpSong->setText(3, 5, "C");
    // The chord is changed in the editor and the window is opened again while still open. The
    // slider keeps 3, and the fresh copy is shifted by it: C becomes Eb, D/F# becomes F/A, and E
    // becomes G.
    w->mnuTranspose_Click();
    EXPECT_EQ(t->Slider1->value(), 3);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 3 Semi-Tones");
    EXPECT_EQ(pageOf(t, 1), page(1, "Eb", "F/A", "G"));
    EXPECT_EQ(textOn(*w->fpSong, 1, 3, 5), "C");
    // What goes out is in the key the slider says.
    t->Command3->click();
    ASSERT_EQ(capture.pdfs().size(), 1);
    EXPECT_TRUE(capture.allText().contains("F/A"));
    EXPECT_FALSE(capture.allText().contains("D/F#"));
    // The next change starts from the new copy.
    t->Slider1->setValue(4);
    // C+4 is E. A shift from the earlier copy's G would have given B.
    EXPECT_EQ(textOn(*t->fpPreview, 1, 3, 5), "E");
    t->Slider1->setValue(0);
    // At zero, the fresh copy shows the C that was written in the editor.
    EXPECT_EQ(pageOf(t, 1), page(1, "C", "D/F#", "E"));
}

TEST_F(TransposeTest, ResetAfterTheEditorClosedKeepsThePreviewAndUnshiftsIt)
{
    SheetMusic* w = openEditor();
    writePages(w, 2);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(2);
    // The editor is closed and gone from the registry, so reset has no chart to copy from.
    w->closeChild();
    settle();
    ASSERT_EQ(WindowRegistry::instance().find<SheetMusic>(), nullptr);
    // Reset does not open a new editor. It keeps both preview pages and returns them to their
    // unshifted chords.
    t->cmdReset_Click();
    EXPECT_EQ(WindowRegistry::instance().find<SheetMusic>(), nullptr);
    EXPECT_EQ(t->Slider1->value(), 0);
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 0 Semi-Tones");
    ASSERT_EQ(t->fpPreview->sheetCount(), 2);
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
    EXPECT_EQ(pageOf(t, 2), page(2, "G", "D/F#", "E"));

    // With the slider already at 0 the label is left empty, yet the preview still holds an
    // unshifted base that the slider can shift again.
    t->cmdReset_Click();
    EXPECT_EQ(t->lblNumSteps->text(), "");
    EXPECT_EQ(pageOf(t, 2), page(2, "G", "D/F#", "E"));
    t->Slider1->setValue(2);
    EXPECT_EQ(pageOf(t, 2), page(2, "A", "E/Ab", "F#"));
}

// Every text the Note Maker can build, placed on the chart's chord rows and
// raised by two semitones.
TEST_F(TransposeTest, EveryChordTheNoteMakerBuildsIsShifted)
{
    SheetMusic* w = openEditor();
    // The expected names come from the same rootnote and p2 rows of the transpose table that the
    // window uses for a two-semitone shift.
    const ChordShift up2(scalar("SELECT noteValue FROM transpose WHERE colName = 'rootnote'"),
                         scalar("SELECT noteValue FROM transpose WHERE colName = 'p2'"));
    // The seventeen root spellings that count as chords: seven letters, five sharps and five
    // flats.
    const QStringList accepted = {"C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#",
                                  "Gb", "G", "G#", "Ab", "A", "A#", "Bb", "B"};
    // The list's text at that row; the last row is the none item, which
    // leaves the list without a selection.
    auto choose = [w](size_t list, int row) {
        // Selecting an item in the notes list; for the none item the list ends up with no
        // selection, so an empty text is returned.
        w->notes[list]->item(row)->setSelected(true);
        const QList<QListWidgetItem*> chosen = w->notes[list]->selectedItems();
        return chosen.isEmpty() ? QString() : chosen.first()->text();
    };
    struct Placed {
        int sheet, col, row;
        QString built, expected;
    };
    std::vector<Placed> placed;
    // Chord rows sit on every second row from the first chord row up to the first footer row.
    const int chordRows = (ChartPage::kFirstFooterRow - ChartPage::kFirstChordRow) / 2;
    // Number of chord cells on one page, which fill row by row across all columns.
    const int perPage = chordRows * ChartPage::kColumns;
    const std::array<int, 4> counts = {w->notes[0]->count(), w->notes[1]->count(), w->notes[2]->count(),
                                       w->notes[3]->count()};
    // Every combination of the four lists: root letter, accidental, quality and extension.
    for (int root = 0; root < counts[0]; ++root)
        for (int accidental = 0; accidental < counts[1]; ++accidental)
            for (int quality = 0; quality < counts[2]; ++quality)
                for (int extension = 0; extension < counts[3]; ++extension) {
                    // The lists are cleared before each build, so a selection from the previous
                    // combination cannot carry over.
                    w->cmdCLRnotes_Click();
                    const QString rootText = choose(0, root) + choose(1, accidental);
                    const QString suffix = choose(2, quality) + choose(3, extension);
                    w->cmdCh_Click();
                    const QString built = w->pendingChord;
                    // The built chord is exactly the four selected texts joined, with nothing in
                    // between.
                    ASSERT_EQ(built, rootText + suffix);
                    // All four none items build an empty text, which is not placed. This is the
                    // one left out of the count below.
                    if (built.isEmpty())
                        continue;
                    const int n = int(placed.size());
                    // The n-th chord goes to page n / perPage + 1, and pages are added until that
                    // page exists.
                    const int sheet = n / perPage + 1;
                    while (w->fpSong->sheetCount() < sheet)
                        w->addPage();
                    turnTo(w, sheet);  // a click lands on the page in view
                    const int col = n % ChartPage::kColumns + 1;
                    // For example, with n = kColumns + 1 on the first page, the chord lands in
                    // column 2 of the second chord row, two rows below the first.
                    const int row = ChartPage::kFirstChordRow + 2 * (n % perPage / ChartPage::kColumns);
                    // The click puts the built chord into the clicked cell of the page in view.
                    // The preview check later reads that same cell.
                    w->fpSong_Click(col, row);
                    // A build without a root, or with a root outside the
                    // seventeen (E#, B#, Cb, Fb), is no chord.
                    const QString expected = accepted.contains(rootText) ? up2.apply(rootText) + suffix : built;
                    placed.push_back({sheet, col, row, built, expected});
                }
    // The four lists hold 8, 3, 6 and 7 items, none items included. Every combination except the
    // all-none one is placed.
    ASSERT_EQ(placed.size(), size_t(8 * 3 * 6 * 7 - 1));
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(2);
    int shifted = 0;
    for (const Placed& p : placed) {
        EXPECT_EQ(textOn(*t->fpPreview, p.sheet, p.col, p.row), p.expected) << p.built.toStdString();
        shifted += p.expected != p.built;
    }
    // Each of the 17 accepted roots, with all 6 × 7 suffix combinations, changes text at +2.
    // Everything else stays as built.
    EXPECT_EQ(shifted, 17 * 6 * 7);
}

// A restored database may hold a note table with rows missing or short.
TEST_F(TransposeTest, AnIncompleteNoteTableIsSaidOnceAndTheChartStaysUnshifted)
{
    SheetMusic* w = openEditor();
    writePages(w, 2);
    // The p2 row is removed and the p1 row is shortened to three notes, while the p4 row stays
    // whole.
    exec("DELETE FROM transpose WHERE colName = 'p2'");
    exec("UPDATE transpose SET noteValue = 'C#,D,Eb' WHERE colName = 'p1'");
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(4);
    // +4 still works because its row is intact: G plus four is B.
    EXPECT_EQ(textOn(*t->fpPreview, 2, 3, 5), "B");
    // Each move onto a broken row shows the message once for that move, not once per chord cell.
    for (int steps : {2, 1}) {
        msgBox.expect("note table of the database is incomplete");
        t->Slider1->setValue(steps);
        msgBox.verify();
        // The pages go back to unshifted rather than keeping the earlier +4 result.
        EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E")) << steps;
        EXPECT_EQ(pageOf(t, 2), page(2, "G", "D/F#", "E")) << steps;
    }
    // The label follows the slider even when the shift fails.
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 1 Semi-Tones");
    // Reset brings back the unshifted chart without trying the table again.
    t->cmdReset_Click();
    EXPECT_EQ(t->lblNumSteps->text(), "Changed By 0 Semi-Tones");
    EXPECT_EQ(pageOf(t, 2), page(2, "G", "D/F#", "E"));

    // Without the root-note row, read when the window opens, nothing shifts.
    t->closeChild();
    settle();
    exec("DELETE FROM transpose WHERE colName = 'rootnote'");
    t = transpose(w);
    msgBox.expect("note table of the database is incomplete");
    // With no root-note row, a move shows the message and leaves the chart unshifted.
    t->Slider1->setValue(5);
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
}

TEST_F(TransposeTest, ACopyThatCannotLoadAPageSaysSoAndShowsTheRest)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setSheet(2);
    w->fpSong->setMaxRows(50);  // a page the 42-row preview page cannot take
    // Copying page 2 into the preview fails while the window opens.
    msgBox.expect("Load from buffer failed");
    frmTranspose* t = transpose(w);
    msgBox.verify();
    // A failed load does not stop the copy: the window still shows, page 2 stays empty, and page 3
    // is copied.
    EXPECT_TRUE(t->isShown());
    EXPECT_EQ(textOn(*t->fpPreview, 2, 1, 1), "");
    EXPECT_EQ(pageOf(t, 3), page(3, "G", "D/F#", "E"));
}

TEST_F(TransposeTest, ACopyThatCannotSaveAPageStopsAndDoesNotShowTheWindow)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setSheet(2);
    // A page with zero columns cannot be saved out of the editor.
    w->fpSong->setMaxCols(0);
    msgBox.expect("save to buffer failed");
    // Copying stops at the failing page. Page 1 is already copied, page 3 never is, and the window
    // is left hidden.
    w->mnuTranspose_Click();
    msgBox.verify();
    frmTranspose* t = WindowRegistry::instance().find<frmTranspose>();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isShown());
    EXPECT_EQ(pageOf(t, 1), page(1, "G", "D/F#", "E"));
    EXPECT_EQ(textOn(*t->fpPreview, 3, 1, 1), "");
}

TEST_F(TransposeTest, SaveAsWritesTheShiftedChartAndTheAttachPanelStoresItInASong)
{
    // The song's ID is kept to check later which file path the songs table stores for it.
    const qint64 grace = addSong("Amazing Grace");
    addSong("Be Thou My Vision");
    SheetMusic* w = openEditor();
    writePages(w, 2);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(2);

    const QString file = path("sheetmusic/up two.qvs");
    // The scripted save dialog returns this path.
    dialog.choose(file);
    // Answering No to the association question keeps the assign panel hidden.
    msgBox.expect("Would you like to associate this music to a song in the database?", vbNo);
    t->cmdSaveSetList->click();
    EXPECT_EQ(dialog.shown().back().filter, "QVS Files|*.qvs");
    EXPECT_FALSE(t->frmAssign->isVisible());
    grid::GridModel saved;
    // The saved file is loaded back to show it holds the shifted chart, while the editor still has
    // G.
    ASSERT_TRUE(grid::SnapshotFile::load(saved, file));
    ASSERT_EQ(saved.sheetCount(), 2);
    EXPECT_EQ(saved.sheetData(2).text(3, 5), "A");
    EXPECT_EQ(saved.sheetData(2).text(12, 39), "E/Ab");
    EXPECT_EQ(textOn(*w->fpSong, 2, 3, 5), "G");

    dialog.choose(file);
    // Saving to the same file again asks before overwriting. Answering Yes to both questions opens
    // the assign panel for that path.
    msgBox.expect("up two.qvs already exists.", vbYes);
    msgBox.expect("associate this music", vbYes);
    t->cmdSaveSetList_Click();
    ASSERT_TRUE(t->frmAssign->isVisible());
    EXPECT_EQ(t->frmAssign->lblAssign->text(), "Song Location: " + file);
    // One row per song added above, and the title is read from row 2.
    ASSERT_EQ(t->frmAssign->fpAttach->maxRows(), 2);
    EXPECT_EQ(t->frmAssign->fpAttach->text(2, 1), "Amazing Grace");

    // Store before a song is clicked in this opening: refused.
    msgBox.expect("Please select a song title to assign this file to.");
    // No song has been clicked since the panel opened, so storing is refused and the songs table
    // stays unchanged.
    t->cmdSaveAssigned_Click();
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {grace}), "");

    // The grid's Click signal is emitted for row 2, column 1, as a user click would, which selects
    // that song.
    emit t->frmAssign->fpAttach->Click(2, 1);
    EXPECT_EQ(t->frmAssign->lblAssignSong->text(), "Assign To: Amazing Grace");
    msgBox.expect("Done!");
    t->frmAssign->cmdSaveAssigned->click();
    // Storing writes the saved file's path into the song's fileLoco field.
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {grace}), file);

    t->frmAssign->cmdCloseAssign->click();
    EXPECT_FALSE(t->frmAssign->isVisible());
}

TEST_F(TransposeTest, SaveAsThatFailsIsReportedAndAsksNothingMore)
{
    const qint64 grace = addSong("Amazing Grace");
    SheetMusic* w = openEditor();
    writePages(w, 1);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(2);

    // The folder does not exist, so writing the file fails.
    const QString file = path("no such folder/up two.qvs");
    dialog.choose(file);
    // Only this information box is scripted. No overwrite or association question may follow the
    // failed save.
    msgBox.expect("File did not save, try again or contact Quirevale.", vbOK, "Quirevale");
    t->cmdSaveSetList->click();
    msgBox.verify();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(t->frmAssign->isVisible());
    // No file is written, the assign panel stays hidden, and no song gets a path.
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {grace}), "");
}

TEST_F(TransposeTest, PrintAndEmailSendTheShiftedChartWithoutANoteButton)
{
    PrintCapture capture;
    SheetMusic* w = openEditor();
    writePages(w, 3);
    frmTranspose* t = transpose(w);
    t->Slider1->setValue(2);
    t->Command3->click();
    ASSERT_EQ(capture.pdfs().size(), 1);
    // One PDF page per chart page.
    EXPECT_EQ(pdfPageCount(capture.pdfs()[0]), 3);
    const QString printed = capture.allText();
    EXPECT_TRUE(printed.contains("E/Ab")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("D/F#"));
    // Printing leaves the preview page at its 42 rows.
    EXPECT_EQ(t->fpPreview->grid().sheetData(1).maxRows(), 42);

    t->cmdEmailSet->click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    // The email body holds text from the last page as well as the shifted chords.
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("Title 3"));
    EXPECT_TRUE(body.contains("E/Ab"));
    EXPECT_TRUE(email->cmdAddNote->isHidden());
    // Emailing also leaves the preview page at 42 rows.
    EXPECT_EQ(t->fpPreview->grid().sheetData(1).maxRows(), 42);

    dialog.choose(path("sheetmusic/preview.htm"));
    t->cmdExportText->click();
    // The export dialog suggests a file name built from the title on page 1.
    EXPECT_EQ(dialog.shown().back().fileName, "Title 1.htm");
    EXPECT_TRUE(QFile::exists(path("sheetmusic/preview.htm")));
}

}  // namespace
