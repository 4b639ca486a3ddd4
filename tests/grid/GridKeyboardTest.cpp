/*
 * Runs the fpSpread grid inside a real, shown window and checks its keyboard handling, drop-down
 * lists, tool tips, long-text editing, loading from a snapshot file, and repainting. GridWindow
 * builds the fixture for each test: a line edit, the grid and a button in a vertical layout. The
 * window is shown and waited for before the test acts on it. Most tests are parameterized: a case
 * struct holds the inputs and the expected outcome, and each instantiation names its runs after
 * the case's name field. The drawing tests compare what the window's store holds against a fresh
 * grab of the widget. The huge-text tests check that grid::visibleText keeps only a small part of
 * a text while QPainter still draws the same pixels.
 */
#include "platform/grid/CellLayout.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>

namespace {

// A window with a grid between two other controls, as the windows have them.
struct GridWindow {
    // Parent of the three controls below, so Qt deletes them when the fixture goes out of scope.
    QWidget window;
    // Member initialisers run in declaration order, before the constructor body, so all three
    // controls exist when the layout adds them. Creating them in the order before, grid, after
    // also gives Qt's default tab chain that order, which the Tab test relies on.
    QLineEdit* before = new QLineEdit(&window);
    fpSpread* grid = new fpSpread(&window);
    QPushButton* after = new QPushButton(QStringLiteral("Save"), &window);

    GridWindow()
    {
        // Giving the layout the window as parent installs it as the window's layout.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        // The grid starts at 4 columns and 5 rows; tests that need more call setMaxCols or
        // setMaxRows again.
        grid->setMaxCols(4);
        grid->setMaxRows(5);
        window.resize(500, 300);
        window.show();
        // This is a non-fatal check, so a window that never appears fails the test but does not
        // stop the constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Key clicks go to the focus widget, which needs an active window. Tests that depend on
        // the active state also wait for it with qWaitForWindowActive.
        window.activateWindow();
    }

    // Returns the text of a tip that the widget's own ToolTip handling showed at point, or an
    // empty string when it showed none.
    QString toolTipAt(QWidget* viewport, const QPoint& point)
    {
        // A tip being hidden stays visible a moment; a stand-in text tells
        // whether this event showed a tip of its own.
        const QString none = QStringLiteral("(no tip)");
        QToolTip::showText(viewport->mapToGlobal(point), none, viewport);
        // The help event carries the point both in viewport coordinates and in global coordinates.
        // sendEvent delivers it synchronously, so the next line already sees any tip the handler
        // showed.
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() && QToolTip::text() != none ? QToolTip::text() : QString();
    }

    // Whether a cell's editor has the keyboard.
    bool typing() const
    {
        // A cell editor is a descendant of the grid. Focus on the grid itself, or outside it,
        // means no cell is being edited.
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != grid && grid->isAncestorOf(focus);
    }

    // The grid's API takes 1-based column then row, while model indexes are 0-based with the row
    // first. For example, cell (2, 2) becomes index(1, 1), and the tip is asked for at the centre
    // of that cell's rectangle.
    QString cellToolTip(int col, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
        return toolTipAt(grid->viewport(), cell.center());
    }
};

// The main command after a grid is one Tab away, however many cells the grid has.
TEST(GridKeyboard, TabLeavesTheGridForTheNextControl)
{
    // The grid has 4 × 5 cells, yet a single Tab must leave it.
    GridWindow w;
    w.grid->setActiveCell(1, 1);
    // TabFocusReason makes the grid gain focus the way keyboard navigation would.
    w.grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w.grid->hasFocus());
    // Keys go to whichever widget holds focus, since the grid may have passed focus to a child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w.after->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(w.grid->hasFocus());
    // Inside the grid, arrows still move the active cell, from column 1 to column 2.
    QTest::keyClick(w.grid, Qt::Key_Right);
    EXPECT_EQ(w.grid->activeCol(), 2) << "arrow keys move between cells";
}

// One drop-down case: combo says whether cell (2, 3) becomes a list cell, and opens says whether a
// QComboBox should hold focus after the key.
struct DropDownCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool combo;
    bool opens;
};

class GridDropDown : public ::testing::TestWithParam<DropDownCase> {};

TEST_P(GridDropDown, AltDownOrF4OpensTheListOfAListCell)
{
    const DropDownCase& c = GetParam();
    GridWindow w;
    w.grid->setEditable(true);
    // The range is the single cell at column 2, row 3, and the tab-separated string gives three
    // list items.
    if (c.combo)
        w.grid->setCellTypeCombo(2, 3, 2, 3, QStringLiteral("Vocals\tGuitar\tKeys"));
    w.grid->setActiveCell(2, 3);
    w.grid->setFocus();
    QTest::keyClick(w.grid, c.key, c.modifiers);
    // qobject_cast yields null both when no editor opened and when a plain text editor took focus,
    // so either counts as not opened.
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    EXPECT_EQ(box != nullptr, c.opens) << c.name;
    if (box) {
        // The popup appears asynchronously, so the check polls for up to 1000 ms. The popup is
        // then closed before the fixture is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 1000);
        box->hidePopup();
    }
}

// Only Alt+Down and F4 open the list. Plain Down moves the active cell instead, Ctrl+F4 is left to
// others, and F4 on a text cell opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridDropDown,
    ::testing::Values(DropDownCase{"AltDown", Qt::Key_Down, Qt::AltModifier, true, true},
                      DropDownCase{"F4", Qt::Key_F4, Qt::NoModifier, true, true},
                      DropDownCase{"PlainDownMoves", Qt::Key_Down, Qt::NoModifier, true, false},
                      DropDownCase{"CtrlF4IsNotOurs", Qt::Key_F4, Qt::ControlModifier, true, false},
                      DropDownCase{"TextCellStaysShut", Qt::Key_F4, Qt::NoModifier, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One cut-off case for cell (2, 2). overflow lets text run into an empty right neighbour, wrap
// turns on word wrap, and tip says whether the whole text is expected as the tool tip.
struct CutOffCase {
    const char* name;
    const char* text;
    const char* rightNeighbour;
    bool overflow;
    bool wrap;
    double width;   // characters
    double height;  // points
    bool tip;
};

class GridCutOff : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(GridCutOff, CutOffCellShowsItsWholeTextAsToolTip)
{
    const CutOffCase& c = GetParam();
    GridWindow w;
    w.grid->setAllowCellOverflow(c.overflow);
    w.grid->setColWidth(2, c.width);
    // Column 3, the right neighbour, is made wide so that the neighbour's own width never decides
    // a case.
    w.grid->setColWidth(3, 30);
    w.grid->setRowHeight(2, c.height);
    w.grid->setWordWrap(2, 2, 2, 2, c.wrap);
    w.grid->setText(2, 2, QString::fromUtf8(c.text));
    w.grid->setText(3, 2, QString::fromUtf8(c.rightNeighbour));
    // The tip must be the cell's whole text when the case expects one, and empty otherwise.
    EXPECT_EQ(w.cellToolTip(2, 2), c.tip ? QString::fromUtf8(c.text) : QString()) << c.name;
}

// "Amen" fits in 12 characters. The 32-character title in an 8-character column is cut. With
// overflow into an empty neighbour nothing is cut, but a "G" in the neighbour stops the run.
// Wrapped, the text fits a 60-point row at width 12 but not a 12-point row at width 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCutOff,
    ::testing::Values(
        CutOffCase{"ShortTextFits", "Amen", "", false, false, 12, 15, false},
        CutOffCase{"LongTextCutOff", "Great Is Thy Faithfulness (Hymn)", "", false, false, 8, 15, true},
        CutOffCase{"RunsOnIntoEmptyNeighbour", "Great Is Thy Faithfulness", "", true, false, 8, 15, false},
        CutOffCase{"NeighbourStopsIt", "Great Is Thy Faithfulness", "G", true, false, 8, 15, true},
        CutOffCase{"WrapsIntoATallRow", "Great Is Thy Faithfulness", "", false, true, 12, 60, false},
        CutOffCase{"WrapsButRowTooLow", "Great Is Thy Faithfulness", "", false, true, 8, 12, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 0 addresses the column headers. A 28-character label in a 6-character column is cut off;
// "Key" fits in a 10-character column.
TEST(GridCutOffHeader, CutOffHeaderShowsItsWholeTextAsToolTip)
{
    GridWindow w;
    w.grid->setText(1, 0, QStringLiteral("Last Played Date Of The Song"));
    w.grid->setText(2, 0, QStringLiteral("Key"));
    w.grid->setColWidth(1, 6);
    w.grid->setColWidth(2, 10);
    QHeaderView* header = w.grid->horizontalHeader();
    // Header sections are 0-based, so section 0 is column 1. The point is the middle of the
    // section, both across and down.
    const auto middle = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    };
    EXPECT_EQ(w.toolTipAt(header->viewport(), middle(0)), "Last Played Date Of The Song");
    EXPECT_EQ(w.toolTipAt(header->viewport(), middle(1)), "");
}

// What a key on the current cell sends: the signal the mouse would send there, or nothing (typing).
enum class Sent { Nothing, Click, DblClick, RightClick };

// One mouse-key case. The key with its modifiers goes to active cell (2, 3). col and row are the
// cell the signal should report, where 0 stands for a header.
struct MouseKeyCase {
    const char* name;
    bool editable;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Sent sent;
    int col, row;  // the signal's cell
};

class GridMouseKeys : public ::testing::TestWithParam<MouseKeyCase> {};

TEST_P(GridMouseKeys, KeyOnTheCurrentCellSendsWhatTheMouseWould)
{
    const MouseKeyCase& c = GetParam();
    GridWindow w;
    w.grid->setEditable(c.editable);
    w.grid->setActiveCell(2, 3);
    w.grid->setFocus();
    // The spies are attached before the key, so they record only what the key sends.
    QSignalSpy clicks(w.grid, &fpSpread::Click);
    QSignalSpy doubles(w.grid, &fpSpread::DblClick);
    QSignalSpy rights(w.grid, &fpSpread::RightClick);
    QSignalSpy ups(w.grid, &fpSpread::MouseUp);
    QTest::keyClick(w.grid, c.key, c.modifiers);

    EXPECT_EQ(clicks.count(), c.sent == Sent::Click ? 1 : 0) << c.name;
    EXPECT_EQ(doubles.count(), c.sent == Sent::DblClick ? 1 : 0) << c.name;
    EXPECT_EQ(rights.count(), c.sent == Sent::RightClick ? 1 : 0) << c.name;
    // For Nothing this falls through to the right-click spy, but the spy is only read in the Click
    // and DblClick branch below.
    const QSignalSpy& spy = c.sent == Sent::Click ? clicks : c.sent == Sent::DblClick ? doubles : rights;
    if (c.sent == Sent::Click || c.sent == Sent::DblClick) {
        ASSERT_EQ(spy.count(), 1);
        // The first recorded emission must carry the column, then the row.
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.col) << c.name;
        EXPECT_EQ(spy.at(0).at(1).toInt(), c.row) << c.name;
    }
    if (c.sent == Sent::RightClick) {
        // At the cell's centre, so that its menu opens there; then the button's release.
        const QPoint centre = w.grid->visualRect(w.grid->model()->index(2, 1)).center();
        ASSERT_EQ(rights.count(), 1);
        // The right-click arguments must match this exact list, with the cell's centre in viewport
        // coordinates.
        EXPECT_EQ(rights.at(0), (QList<QVariant>{1, c.col, c.row, centre.x(), centre.y()}));
        ASSERT_EQ(ups.count(), 1);
        EXPECT_EQ(ups.at(0), (QList<QVariant>{2, 0, centre.x(), centre.y()}));
        // popupPoint must map that viewport point to the same global position that Qt's own
        // mapping gives.
        EXPECT_EQ(w.grid->popupPoint(centre.x(), centre.y()), w.grid->viewport()->mapToGlobal(centre));
    } else {
        // Every other key must send no button release.
        EXPECT_EQ(ups.count(), 0) << c.name;
    }
    // Only a typable cell can start an editor, so the typing check is skipped for list cells.
    if (c.sent == Sent::Nothing && c.editable) {
        EXPECT_TRUE(w.typing()) << c.name << ": the key types into the cell";
    }
}

// Enter and keypad Enter click whether or not the cell is typable. Space clicks a list cell but
// types into a typable one, and Ctrl+Enter double-clicks. Shift+F10 and the Menu key right-click.
// Ctrl+Space clicks the column header (2, 0), and Shift+Space clicks the row header (0, 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, GridMouseKeys,
    ::testing::Values(MouseKeyCase{"EnterClicksAListCell", false, Qt::Key_Return, {}, Sent::Click, 2, 3},
                      MouseKeyCase{"KeypadEnterClicks", false, Qt::Key_Enter, Qt::KeypadModifier, Sent::Click, 2, 3},
                      MouseKeyCase{"EnterClicksATypableCell", true, Qt::Key_Return, {}, Sent::Click, 2, 3},
                      MouseKeyCase{"SpaceClicksAListCell", false, Qt::Key_Space, {}, Sent::Click, 2, 3},
                      MouseKeyCase{"SpaceTypesIntoATypableCell", true, Qt::Key_Space, {}, Sent::Nothing, 0, 0},
                      MouseKeyCase{"LetterTypes", true, Qt::Key_A, {}, Sent::Nothing, 0, 0},
                      MouseKeyCase{"CtrlEnterDoubleClicks", true, Qt::Key_Return, Qt::ControlModifier,
                                   Sent::DblClick, 2, 3},
                      MouseKeyCase{"ShiftF10RightClicks", false, Qt::Key_F10, Qt::ShiftModifier, Sent::RightClick,
                                   2, 3},
                      MouseKeyCase{"MenuKeyRightClicks", true, Qt::Key_Menu, {}, Sent::RightClick, 2, 3},
                      MouseKeyCase{"CtrlSpaceClicksTheColumnHeader", true, Qt::Key_Space, Qt::ControlModifier,
                                   Sent::Click, 2, 0},
                      MouseKeyCase{"ShiftSpaceClicksTheRowHeader", false, Qt::Key_Space, Qt::ShiftModifier,
                                   Sent::Click, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter that ends typing in a cell keeps the text and clicks nothing.
TEST(GridMouseKeysWhileTyping, EnterEndingAnEditOnlyStoresTheText)
{
    GridWindow w;
    w.grid->setEditable(true);
    w.grid->setActiveCell(1, 2);
    w.grid->setFocus();
    QSignalSpy clicks(w.grid, &fpSpread::Click);
    // A letter on a typable cell opens the editor and types into it. Key_A without Shift gives
    // "a", so the text ends up as "amen".
    QTest::keyClick(w.grid, Qt::Key_A);
    ASSERT_TRUE(w.typing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("men"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor closes asynchronously after Enter, so the check polls.
    QTRY_VERIFY_WITH_TIMEOUT(!w.typing(), 1000);
    EXPECT_EQ(w.grid->text(1, 2), "amen");
    EXPECT_EQ(clicks.count(), 0);
    // With the edit over, Enter goes back to clicking the cell: exactly one Click.
    QTest::keyClick(w.grid, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1) << "the next Enter clicks";
}

// --- Editing a long text: the editor keeps every character it did not change.

struct LongEditCase {
    // One long-edit case: length is in UTF-16 units, and lines switches to the variant of the text
    // that has line breaks.
    const char* name;
    qsizetype length;
    bool lines;                  // the text has line breaks
    QList<Qt::Key> keys;         // typed into the editor before Enter
    const char* typed;           // then typed
    const char* before;          // the stored text is before + the text + after
    const char* after;
};

class GridLongTextEdit : public ::testing::TestWithParam<LongEditCase> {};

TEST_P(GridLongTextEdit, CommitKeepsWhatTheUserSaw)
{
    const LongEditCase& c = GetParam();
    GridWindow w;
    w.grid->setEditable(true);
    // Both variants hold a character stored as a surrogate pair, so the text is not plain ASCII.
    const QString words = c.lines ? QStringLiteral("Amazing grace\nhow sweet the sound \U0001D11E\n")
                                  : QStringLiteral("Amazing grace how sweet the sound \U0001D11E ");
    // The words are repeated length / size + 1 times, which always reaches at least length, and
    // the result is then cut to exactly length.
    const QString text = words.repeated(c.length / words.size() + 1).left(c.length);
    w.grid->setText(2, 2, text);
    w.grid->setActiveCell(2, 2);
    w.grid->setFocus();
    // F2 opens the editor on the cell's existing text, unlike a letter, which starts typing.
    QTest::keyClick(w.grid, Qt::Key_F2);
    ASSERT_TRUE(w.typing()) << c.name;
    for (const Qt::Key key : c.keys)
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!w.typing(), 1000);
    // For example, "TypedAtTheEnd" presses End, then types " amen", so the expected text is the
    // original followed by " amen".
    const QString expected = QString::fromUtf8(c.before) + text + QString::fromUtf8(c.after);
    const QString stored = w.grid->text(2, 2);
    // The size check gives a short message on failure. The equality uses EXPECT_TRUE so that a
    // failure does not print two multi-megabyte strings.
    EXPECT_EQ(stored.size(), expected.size()) << c.name;
    EXPECT_TRUE(stored == expected) << c.name;
}

// The two 4 MiB cases expect the stored text unchanged, even after typing at the end or pressing
// Delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLongTextEdit,
    ::testing::Values(LongEditCase{"UnchangedKeepsEveryCharacter", 40000, false, {}, "", "", ""},
                      LongEditCase{"UnchangedKeepsEveryLine", 40000, true, {}, "", "", ""},
                      LongEditCase{"TypedAtTheEnd", 40000, false, {Qt::Key_End}, " amen", "", " amen"},
                      LongEditCase{"TypedAtTheStart", 40000, true, {Qt::Key_Home}, "Oh ", "Oh ", ""},
                      LongEditCase{"TooLongToTypeInIsKeptWhole", 4 * 1024 * 1024, false, {Qt::Key_End}, " amen", "", ""},
                      LongEditCase{"TooLongEvenWhenAllIsDeleted", 4 * 1024 * 1024, false, {Qt::Key_Delete}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A list cell's list shows the start of a huge text, and a pick stores the whole text.
TEST(GridLongTextEdit, AListShowsTheStartOfAHugeTextAndKeepsItWhole)
{
    GridWindow w;
    w.grid->setEditable(true);
    // The phrase has 34 characters, so huge is 204000 characters long.
    const QString huge = QStringLiteral("Amazing grace how sweet the sound ").repeated(6000);
    // The list holds three items, and the middle one is huge with "!" added.
    w.grid->setCellTypeCombo(2, 3, 2, 3, QStringLiteral("Vocals\t") + huge + QStringLiteral("!\tKeys"));
    // setText is given huge itself, which is not one of the list items.
    w.grid->setText(2, 3, huge);  // kept, though not in the list
    // Opens the list with F4, checks its items, picks the given row with Return, and waits for the
    // edit to end.
    auto pick = [&](int item) {
        w.grid->setActiveCell(2, 3);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F4);
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(box);
        QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 1000);
        // Four rows: the three list items plus one more. The picks below show that row 0 is the
        // cell's own text and row 2 the long list item.
        ASSERT_EQ(box->count(), 4);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LT(box->itemText(i).size(), 2100) << i;
        // Setting the view's current index and then pressing Return on the view commits that row.
        box->view()->setCurrentIndex(box->model()->index(item, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!w.typing(), 1000);
    };
    pick(0);
    EXPECT_TRUE(w.grid->text(2, 3) == huge) << "the kept text, unchanged";
    pick(2);
    EXPECT_TRUE(w.grid->text(2, 3) == huge + QLatin1Char('!')) << "the picked item, whole";
}

TEST(GridMouseKeysWithoutCell, NoCurrentCellSendsNothing)
{
    GridWindow w;
    // The active cell is set to 0, 0 both before and after focusing, so it holds when the keys
    // arrive.
    w.grid->setActiveCell(0, 0);
    w.grid->setFocus();
    w.grid->setActiveCell(0, 0);
    QSignalSpy clicks(w.grid, &fpSpread::Click);
    QSignalSpy rights(w.grid, &fpSpread::RightClick);
    // Shift+F10 and Ctrl+Space send a right click and a header click when there is a current cell;
    // with 0, 0 neither may send anything.
    QTest::keyClick(w.grid, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(w.grid, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(clicks.count() + rights.count(), 0);
}

// A widget as the screen shows it: the window's store, which each change
// redraws only in part.
QImage onScreen(const QWidget* widget)
{
    // The widget's top-left corner in window coordinates, which grabWindow needs because it reads
    // from the native window.
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    // Both images are converted to RGB32 so that QImage equality compares pixels and not formats.
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The widget drawn whole anew.
QImage drawnAfresh(QWidget* widget)
{
    // grab() renders the whole widget again into a pixmap, whatever the window's store currently
    // holds.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// --- A file's row heights and hidden rows, taken by a grid on screen at once.

TEST(GridRowsFromFile, ViewShowsEveryRowsHeightAndHiddenRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.set"));
    const int rows = 301;  // the last one shows
    {
        // The model is built and saved in its own scope, so the file is complete before the grid
        // loads it.
        grid::GridModel m;
        m.setMaxCols(3);
        m.setMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            // Every third row is hidden, which makes 100 of the 301 rows hidden.
            m.setRowHidden(r, r % 3 == 0);
            if (r % 2 == 0)
                m.setRowHeight(r, 10 + r % 7 * 4);
            // Column 1 shows each row's number.
            m.setText(1, r, QString::number(r));
        }
        ASSERT_TRUE(grid::SnapshotFile::save(m, path));
    }
    GridWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    // What the grid showed before is replaced.
    w.grid->setMaxRows(rows);
    // Each of these settings conflicts with the file: row 4 is 26 points there, row 7 is shown,
    // and row 9 is hidden.
    w.grid->setRowHeight(4, 40);
    w.grid->setRowHidden(7, true);
    w.grid->setRowHidden(9, false);
    ASSERT_TRUE(w.grid->loadFromFile(path));
    // Lets the view lay itself out and paint, for at most 100 ms.
    QApplication::processEvents(QEventLoop::AllEvents, 100);

    const QHeaderView* header = w.grid->verticalHeader();
    int y = 0;
    // rowHeight takes 1-based rows, while isRowHidden and the header sections are 0-based. Each
    // section must start where the previous visible one ended, and a hidden row takes 0 pixels.
    for (int r = 1; r <= rows; ++r) {
        const bool hidden = r % 3 == 0;
        const int px = hidden ? 0 : grid::pointsToPixels(w.grid->rowHeight(r));
        ASSERT_EQ(w.grid->isRowHidden(r - 1), hidden) << r;
        ASSERT_EQ(header->sectionSize(r - 1), px) << r;
        ASSERT_EQ(header->sectionPosition(r - 1), y) << r;
        y += px;
    }
    // The header's length must equal the sum of all section sizes, and updates must be enabled
    // again after the load.
    EXPECT_EQ(header->length(), y);
    EXPECT_TRUE(header->updatesEnabled());
    w.grid->scrollToBottom();
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    // After scrolling to the bottom, the bottom pixel row of the viewport must show row 301, which
    // is index 300.
    EXPECT_EQ(w.grid->rowAt(w.grid->viewport()->height() - 1), rows - 1);
    EXPECT_EQ(onScreen(w.grid), drawnAfresh(w.grid));
}

// --- Drawing: what the screen shows after a change is what a whole new drawing shows.

struct RunOverCase {
    // One repaint case: row 2's six texts and alignment, then a single cell in that row whose text
    // changes.
    const char* name;
    std::array<const char*, 6> texts;  // row 2, columns 1 to 6, before the change
    grid::HAlign align;                // of row 2
    int col;                           // the cell that changes
    const char* text;                  // its new text
};

class GridRunOverRepaint : public ::testing::TestWithParam<RunOverCase> {};

TEST_P(GridRunOverRepaint, ScreenShowsWhatAWholeDrawingShows)
{
    const RunOverCase& c = GetParam();
    GridWindow w;
    // Activation repaints every cell; it must not hide what a change repaints.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.grid->setMaxCols(6);
    w.grid->setColWidth(-1, 5);
    w.grid->setAllowCellOverflow(true);
    // The alignment applies to the whole of row 2, columns 1 to 6.
    w.grid->setAlignment(1, 2, 6, 2, c.align);
    for (int col = 1; col <= 6; ++col)
        w.grid->setText(col, 2, QString::fromUtf8(c.texts[size_t(col - 1)]));
    // The view lays itself out after the new columns, and draws them.
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    // The screen must match a fresh drawing before the change, so any later difference comes from
    // the change's repaint.
    ASSERT_EQ(onScreen(w.grid->viewport()), drawnAfresh(w.grid->viewport())) << c.name << ": before the change";

    w.grid->setText(c.col, 2, QString::fromUtf8(c.text));
    // Runs the repaint that the change scheduled before the screen is read again.
    QApplication::processEvents();
    EXPECT_EQ(onScreen(w.grid->viewport()), drawnAfresh(w.grid->viewport())) << c.name;
}

using Row = std::array<const char*, 6>;

// Each case makes text shrink or grow across neighbouring cells, left-aligned, right-aligned or
// centred, or stops or frees a run-over. A run-over is wrong if it leaves stale pixels in cells it
// no longer covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridRunOverRepaint,
    ::testing::Values(
        RunOverCase{"ShorterTextLeavesTheCellsItCovered", Row{"", "Amazing grace how sweet", "", "", "", ""},
                    grid::HAlign::Left, 2, "G"},
        RunOverCase{"LongerTextRunsIntoItsNeighbours", Row{"", "G", "", "", "", ""}, grid::HAlign::Left, 2,
                    "Amazing grace how sweet"},
        RunOverCase{"ChordShiftedToAnotherChord", Row{"D/E", "", "Asus4/C#", "", "Bm7", ""}, grid::HAlign::Left, 1,
                    "E/F#m7"},
        RunOverCase{"RightAlignedTextShrinks", Row{"", "", "", "", "Great Is Thy Faithfulness", ""},
                    grid::HAlign::Right, 5, "D"},
        RunOverCase{"CentredTextGrows", Row{"", "", "Am", "", "", ""}, grid::HAlign::Center, 3,
                    "Great Is Thy Faithfulness"},
        RunOverCase{"NeighbourStopsARunningText", Row{"Amazing grace how sweet the sound", "", "", "", "", ""},
                    grid::HAlign::Left, 4, "C"},
        RunOverCase{"EmptiedNeighbourLetsTheTextRunOn", Row{"Amazing grace how sweet the sound", "", "C", "", "", ""},
                    grid::HAlign::Left, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Drawing a huge text: only what can show goes to the painter, and it looks the same.

QString wordsOfLength(qsizetype length, int lineLength)
{
    // The phrase has 62 characters.
    const QString words = QStringLiteral("Amazing grace how sweet the sound that saved a wretch like me ");
    QString text;
    // With lineLength 0 the phrase is appended over and over as one line. Otherwise a newline
    // separates lines of lineLength − (size / 7) % 9 characters, so line lengths vary by up to 8.
    // For example, with lineLength 70 the first line is 70 characters and the second 69, since the
    // size is then 71 and 71 / 7 = 10.
    while (text.size() < length) {
        if (lineLength > 0 && !text.isEmpty())
            text += QLatin1Char('\n');
        text += lineLength > 0 ? words.repeated(8).left(lineLength - (text.size() / 7) % 9) : words;
    }
    // The loop overshoots, so the text is cut to exactly length.
    return text.left(length);
}

// Draws text into a white image of the room's size with the given flags and direction. It gives
// the reference that both the whole text and its visible part are compared on.
QImage drawnInRoom(const QString& text, const QFont& font, const QSize& room, int flags,
                   Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    QImage image(room, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), room), flags, text);
    return image;
}

struct HugeTextCase {
    const char* name;
    int flags;
    int lineLength;  // 0: one line
};

class GridHugeText : public ::testing::TestWithParam<HugeTextCase> {};

TEST_P(GridHugeText, DrawsOnlyWhatShowsAndLooksTheSame)
{
    const HugeTextCase& c = GetParam();
    const QFont font(QStringLiteral("Arial"), 10);
    const QSize room(150, 60);
    const QString text = wordsOfLength(40001, c.lineLength);
    // visibleText is given the whole text and returns only the part that can show in the room.
    const QString shown = grid::visibleText(text, QFontMetricsF(font), room, c.flags, Qt::LayoutDirectionAuto);
    // The kept part must be under a quarter of the 40001 characters, which is fewer than 10000.
    EXPECT_LT(shown.size(), text.size() / 4) << c.name;
    // Drawing only the kept part must give exactly the pixels of drawing the whole text.
    EXPECT_EQ(drawnInRoom(shown, font, room, c.flags), drawnInRoom(text, font, room, c.flags)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridHugeText,
    ::testing::Values(HugeTextCase{"OneLineLeft", Qt::AlignLeft | Qt::AlignVCenter, 0},
                      HugeTextCase{"OneLineRight", Qt::AlignRight | Qt::AlignVCenter, 0},
                      HugeTextCase{"LinesTopLeft", Qt::AlignLeft | Qt::AlignTop, 70},
                      HugeTextCase{"LinesCentredRight", Qt::AlignRight | Qt::AlignVCenter, 70},
                      HugeTextCase{"LinesBottomCentred", Qt::AlignHCenter | Qt::AlignBottom, 70},
                      HugeTextCase{"WrappedTopLeft", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, 0},
                      HugeTextCase{"WrappedCentredRight", Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, 0},
                      HugeTextCase{"WrappedLinesBottomCentred", Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, 70}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridHugeTextKinds, EveryOtherTextIsDrawnWhole)
{
    const QFont font(QStringLiteral("Arial"), 10);
    const QString text = wordsOfLength(3000, 40);
    // A 3000-character text in a 20 × 10 room, either centred without wrap or wrapped top-left,
    // comes back whole.
    for (const int flags : {int(Qt::AlignHCenter | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)})
        EXPECT_EQ(grid::visibleText(text, QFontMetricsF(font), QSizeF(20, 10), flags, Qt::LayoutDirectionAuto), text);
}

TEST(GridHugeTextKinds, AHugeCentredLineKeepsItsMiddle)
{
    const QFont font(QStringLiteral("Arial"), 10);
    const QFontMetricsF metrics(font);
    const QString huge = wordsOfLength(1000000, 0);
    // Widths a pixel apart: whatever the font, some cuts fall just after a
    // blank and some just before one.
    int cutsAfterABlank = 0;
    int cutsBeforeABlank = 0;
    // That is 101 widths, from 100 to 200 pixels.
    for (int width = 100; width <= 200; ++width) {
        const QString shown = grid::visibleText(huge, metrics, QSizeF(width, 60), Qt::AlignHCenter | Qt::AlignVCenter,
                                                Qt::LayoutDirectionAuto);
        // More characters must be kept than the width holds at the font's average character width.
        EXPECT_GT(shown.size(), width / metrics.averageCharWidth()) << width;
        ASSERT_LT(shown.size(), 2000) << width;
        // The kept part must be exactly the middle of the text. For example, if 300 characters are
        // kept, they start at (1000000 − 300) / 2 = 499850.
        const qsizetype from = (huge.size() - shown.size()) / 2;
        EXPECT_EQ(shown.toStdString(), huge.mid(from, shown.size()).toStdString()) << width;
        // Counts whether the character just before the cut, or just after the kept part, is a
        // blank.
        cutsAfterABlank += huge[from - 1] == QLatin1Char(' ');
        cutsBeforeABlank += huge[from + shown.size()] == QLatin1Char(' ');
    }
    EXPECT_GT(cutsAfterABlank, 0);
    EXPECT_GT(cutsBeforeABlank, 0);
}

// Texts of other scripts. Pieces told apart by their numbers, so that no cut
// lands where a repeat would look the same.
QString piecesOfLength(const char* piece, qsizetype length)
{
    QString text;
    // Appends the piece, then a number i % 7 × 13 (0, 13, … 78), then a blank, until length is
    // reached. The result is not trimmed, so it may run a little past length.
    for (int i = 0; text.size() < length; ++i)
        text += QString::fromUtf8(piece) + QString::number(i % 7 * 13) + QLatin1Char(' ');
    return text;
}

struct ScriptCase {
    const char* name;
    const char* piece;
    // When false, the case runs only with the automatic direction.
    bool screenToo;  // also on a painter set left to right (a run of the other direction far wider than the room is not)
};

class GridHugeTextScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(GridHugeTextScripts, ACutKeepsCharactersWholeAndLooksTheSame)
{
    const ScriptCase& c = GetParam();
    const QFont font(QStringLiteral("Arial"), 10);
    const QSize room(150, 40);
    const QString text = piecesOfLength(c.piece, 20000);
    // As on paper, and as on screen.
    for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
        if (direction == Qt::LeftToRight && !c.screenToo)
            continue;
        for (const int flags : {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignRight | Qt::AlignVCenter),
                                int(Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap)}) {
            const QString shown = grid::visibleText(text, QFontMetricsF(font), room, flags, direction);
            // The label for failure messages gives the case name, the flags in hex and the
            // direction as a number.
            const QString at = QStringLiteral("%1, flags %2, direction %3").arg(c.name).arg(flags, 0, 16).arg(direction);
            ASSERT_LT(shown.size(), text.size() / 4) << qPrintable(at);
            // No line may be empty. None may start with a non-spacing mark or a low surrogate, and
            // none may end with a high surrogate.
            for (const QString& line : shown.split(QLatin1Char('\n'))) {
                ASSERT_FALSE(line.isEmpty()) << qPrintable(at);
                EXPECT_TRUE(line.front().category() != QChar::Mark_NonSpacing && !line.front().isLowSurrogate()
                            && !line.back().isHighSurrogate())
                    << qPrintable(at) << ": a character cut from its mark or pair";
            }
            EXPECT_EQ(drawnInRoom(shown, font, room, flags, direction), drawnInRoom(text, font, room, flags, direction))
                << qPrintable(at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridHugeTextScripts,
    ::testing::Values(ScriptCase{"SurrogatePairs", "\U0001D11E\U0001D11F\U0001F3B5", true},
                      ScriptCase{"ManyMarks", "a\u0300\u0301\u0302\u0303\u0304\u0305\u0306\u0307 e\u0301", true},
                      ScriptCase{"LeftToRightWithRightToLeftWords", "Amazing grace \u05e9\u05dc\u05d5\u05dd \u05e2\u05dc\u05d9\u05db\u05dd how sweet", true},
                      ScriptCase{"RightToLeftWithLatinWords", "\u05e9\u05dc\u05d5\u05dd Amazing grace \u05e2\u05dc\u05d9\u05db\u05dd", true},
                      ScriptCase{"RightToLeftWithPoints", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05b2\u05dc\u05b5\u05d9\u05db\u05b6\u05dd", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut inside a word of the other direction, a centred line would show the
// word's other end at the cut: the cut moves out of it.
TEST(GridHugeTextKinds, AHugeCentredLineKeepsWordsOfTheOtherDirectionWhole)
{
    const QFont font(QStringLiteral("Arial"), 10);
    const QFontMetricsF metrics(font);
    const QString huge =
        piecesOfLength("Amazing grace \u05e9\u05dc\u05d5\u05dd \u05e2\u05dc\u05d9\u05db\u05dd how sweet", 1000000);
    // True when the characters on both sides of the position are right-to-left, meaning the cut
    // would fall inside a right-to-left word.
    const auto splitsAWord = [&](qsizetype at) {
        return huge[at - 1].direction() == QChar::DirR && huge[at].direction() == QChar::DirR;
    };
    for (int width = 100; width <= 200; ++width) {
        const QString shown = grid::visibleText(huge, metrics, QSizeF(width, 60), Qt::AlignHCenter | Qt::AlignVCenter,
                                                Qt::LayoutDirectionAuto);
        ASSERT_LT(shown.size(), 2000) << width;
        // A part that starts with a Hebrew word carries a mark of the line's direction.
        const QString part = shown.startsWith(QChar(0x200E)) ? shown.mid(1) : shown;
        // The kept part is searched for starting just before the middle, since a centred line
        // keeps the middle of the text.
        const qsizetype from = huge.indexOf(part, huge.size() / 2 - part.size());
        // The part must be found and must start no later than the middle.
        ASSERT_TRUE(from >= 0 && from <= huge.size() / 2) << width;
        EXPECT_FALSE(splitsAWord(from)) << width;
        EXPECT_FALSE(splitsAWord(from + part.size())) << width;
    }
}

TEST(GridHugeTextKinds, ARoomOfNoSizeShowsOnlyItsEdge)
{
    const QFont font(QStringLiteral("Arial"), 10);
    const QString huge = wordsOfLength(1000000, 0);
    // The room has a width of −2, and the kept text must stay under 100 characters for both
    // one-line and wrapped flags.
    for (const int flags : {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)})
        EXPECT_LT(grid::visibleText(huge, QFontMetricsF(font), QSizeF(-2, 17), flags, Qt::LeftToRight).size(), 100);
}

// One huge-cell case: the column and row-2 layout of the cell that gets a million-character text.
struct HugeCellCase {
    const char* name;
    int col;
    grid::HAlign align;
    bool wrap;
    bool fromEnd;  // the end of the text is what shows
    const char* piece = nullptr;  // of the text (piecesOfLength); English words when null
};

class GridHugeCell : public ::testing::TestWithParam<HugeCellCase> {};

TEST_P(GridHugeCell, LooksAsTheTextsPartThatShows)
{
    const HugeCellCase& c = GetParam();
    GridWindow w;
    w.grid->setMaxCols(40);
    w.grid->setColWidth(-1, 5);
    // Row 2 is 40 points high, so wrapped text has several lines.
    w.grid->setRowHeight(2, 40);
    w.grid->setAllowCellOverflow(true);
    w.grid->setAlignment(c.col, 2, c.col, 2, c.align);
    w.grid->setWordWrap(c.col, 2, c.col, 2, c.wrap);
    const QString huge = c.piece ? piecesOfLength(c.piece, 1000000) : wordsOfLength(1000000, 0);
    // 3000 characters from the end of the text when the end shows, otherwise from its start.
    const QString part = c.fromEnd ? huge.right(3000) : huge.left(3000);  // more than the sheet can show
    w.grid->setText(c.col, 2, part);
    // The grid is drawn with only the part, then with the whole text; the two viewport drawings
    // must match pixel for pixel.
    const QImage partDrawn = drawnAfresh(w.grid->viewport());
    w.grid->setText(c.col, 2, huge);
    EXPECT_EQ(drawnAfresh(w.grid->viewport()), partDrawn) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GridHugeCell,
                         ::testing::Values(HugeCellCase{"RunsOverToTheRight", 2, grid::HAlign::Left, false, false},
                                           HugeCellCase{"RunsOverToTheLeft", 39, grid::HAlign::Right, false, true},
                                           HugeCellCase{"Wrapped", 2, grid::HAlign::Left, true, false},
                                           HugeCellCase{"WrappedRight", 3, grid::HAlign::Right, true, false},
                                           // The screen sets left to right whatever the text's direction.
                                           HugeCellCase{"RightToLeftWordsFirstRunOverToTheLeft", 39, grid::HAlign::Right,
                                                        false, true,
                                                        "\u05e9\u05dc\u05d5\u05dd Amazing grace \u05e2\u05dc\u05d9\u05db\u05dd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A huge header label shows as its start does, and its tool tip shows its start.
TEST(GridHugeTextKinds, AHugeHeaderLooksAsItsStartAndTipsItsStart)
{
    GridWindow w;
    // Lines that fit, so that what shows of a centred label is known exactly.
    const QString huge = QStringLiteral("Amazing\n").repeated(150000);
    // Column header 2 first, then row header 2, each through its own header view.
    for (const auto& [col, row] : {std::pair{2, 0}, std::pair{0, 2}}) {
        QHeaderView* header = row == 0 ? w.grid->horizontalHeader() : w.grid->verticalHeader();
        w.grid->setText(col, row, huge.left(3000));  // more than a header shows
        QApplication::processEvents();
        const QImage startDrawn = header->grab().toImage();
        w.grid->setText(col, row, huge);
        QApplication::processEvents();
        EXPECT_EQ(header->grab().toImage(), startDrawn) << col << "," << row;
        // Section 1 is column or row 2, and the point is the middle of that section along the
        // header.
        const int at = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
        const QString tip = w.toolTipAt(header->viewport(), row == 0 ? QPoint(at, header->height() / 2)
                                                                     : QPoint(header->width() / 2, at));
        ASSERT_FALSE(tip.isEmpty()) << col << "," << row;
        EXPECT_LT(tip.size(), 10000) << col << "," << row;
        // Dropping the tip's last character must leave a prefix of the label.
        EXPECT_TRUE(huge.startsWith(tip.chopped(1))) << col << "," << row;
        // The label is cleared so the next header starts from an empty cell.
        w.grid->setText(col, row, QString());
    }
}

TEST(GridHugeTextKinds, AHugeCellsToolTipShowsItsStart)
{
    GridWindow w;
    // An odd start, so that a cut by count would fall between the halves of a pair.
    for (const QString& huge : {wordsOfLength(1000000, 0), QLatin1Char('x') + QString::fromUtf8("\U0001D11E").repeated(20000)}) {
        w.grid->setText(2, 2, huge);
        const QString tip = w.cellToolTip(2, 2);
        ASSERT_FALSE(tip.isEmpty());
        EXPECT_LT(tip.size(), 10000);
        // The tip must end with the QChar 0x2026 marker. What comes before it must be a prefix of
        // the text and must not end on the first half of a pair.
        EXPECT_TRUE(tip.endsWith(QChar(0x2026)));
        EXPECT_TRUE(huge.startsWith(tip.chopped(1)));
        EXPECT_FALSE(tip.chopped(1).back().isHighSurrogate());
    }
}

}  // namespace
