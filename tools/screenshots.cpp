// Shoots every window of the program, one at a time, with some content in it,
// as it stands on the screen: one PNG per window, named "<window>-<scale>.png"
// where scale is the percentage QT_SCALE_FACTOR gives (100 without it).
//
//   screenshots [folder]     (default build/screenshots)
//
// Runs on a fresh copy of the delivered program folder; the user's own data
// and settings are never touched. Meant to run under a virtual X server with a
// window manager, so that title bars are on the pictures (scripts/screenshots).
#include "AllWindows.h"
#include "charts/ChartPage.h"
#include "charts/SheetMusic.h"
#include "charts/frmTranspose.h"
#include "email/frmEmail.h"
#include "library/frmNotes.h"
#include "library/frmSongAdmin.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/FileLists.h"
#include "platform/ui/Handler.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MsgBox.h"
#include "sets/frmCCLI.h"
#include "sets/frmHistory.h"
#include "sets/frmPastSets.h"
#include "sets/frmSetList.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"
#include "team/frmSchedule.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Absolute folder that the PNGs go to, taken from the first argument.
QString outFolder;
// Scale percentage appended to each file name, for example 150 for a factor of 1.5.
QString scaleSuffix;
// Every file written, printed one per line at the end.
QStringList written;
// Count of problems reported through fail; any count above zero makes the exit status 1.
int failures = 0;

// Reports a problem on stderr and counts it, but lets the run go on, so one broken window does not
// stop the other shots.
void fail(const QString& what)
{
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(what));
    ++failures;
}

// Lets the window manager and Qt finish placing and painting.
void settle(int milliseconds = 250)
{
    // Events are processed in slices of at most 20 ms until the time has passed; the do-while runs
    // at least one slice, even when asked for 0 ms.
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < milliseconds);
}

// What the screen shows of a top-level window, its window manager's frame
// included.
void shoot(QWidget* window, const QString& name)
{
    // Waits first, so the window manager has framed the window and Qt has painted it.
    settle();
    QRect shown = window->frameGeometry();
    QScreen* screen = window->screen();
    // The frame is clipped to the screen, so the grab asks for no pixels beyond the screen's edge.
    shown = shown.intersected(screen->geometry());
    // Window id 0 grabs from the screen itself rather than from the widget, so the title bar and
    // border that the window manager draws are in the picture.
    const QPixmap picture = screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
    const QString file = QDir(outFolder).filePath(name + QLatin1Char('-') + scaleSuffix + QStringLiteral(".png"));
    // A null grab or a failed save counts as a failure; only files that were saved go into
    // written.
    if (picture.isNull() || !picture.save(file))
        fail(QStringLiteral("could not write ") + file);
    else
        written << file;
}

// Shoots the modal window that `opener` shows, then closes it.
void shootModal(const QString& name, const std::function<void()>& opener)
{
    // The opener blocks in the modal's own event loop, so a repeating timer, which keeps ticking
    // inside that loop, is what finds and shoots the modal.
    auto* poll = new QTimer;
    bool shot = false;
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks before a modal is visible are skipped, and shot prevents a second shot on a later
        // tick.
        if (!modal || !modal->isVisible() || shot)
            return;
        shot = true;
        // Stopped before shoot, so it cannot tick again while shoot's settle processes events.
        poll->stop();
        shoot(modal, name);
        // Rejecting or closing ends the modal loop so that the opener returns.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll->start(100);
    runHandler(opener);
    // The timer has no parent and its lambda holds shot by reference, so it is deleted here,
    // before shot goes out of scope.
    delete poll;
    // If no modal ever showed, the failure is counted under the shot's name.
    if (!shot)
        fail(QStringLiteral("no window shown for ") + name);
}

// Boxes asked while the content is made are answered as a user would.
void answerBoxes()
{
    // Yes/No and Yes/No/Cancel boxes are answered Yes, and every other box OK, so content is made
    // without stopping on a box.
    MsgBoxSeam::setAnswerer([](const MsgBoxRequest& request) {
        if (request.buttons() == vbYesNo || request.buttons() == vbYesNoCancel)
            return int(vbYes);
        return int(vbOK);
    });
}

void exec(const QString& sql, const QVariantList& params = {})
{
    // Runs one statement on the program's database connection, binding the positional parameters
    // in order.
    dbConnection.execute(sql, params);
}

// Root of the scratch copy of the delivered program folder, set in main before any of the helpers
// below run.
QString programFolder;

QString inFolder(const QString& relative)
{
    // Resolves a path inside the scratch program folder, for example "saved sets/x.set".
    return QDir(programFolder).filePath(relative);
}

// A chart of two pages as the editor saves it.
QString writeChart(const QString& name, const QString& title)
{
    grid::GridModel chart;
    chart.setSheetCount(2);
    chart.setAllowCellOverflow(true);  // the editor keeps it on, so its files carry it
    const QStringList lyrics = {QStringLiteral("Amazing grace, how sweet the sound"),
                                QStringLiteral("That saved a wretch like me"),
                                QStringLiteral("I once was lost, but now am found"),
                                QStringLiteral("Was blind, but now I see")};
    // Both pages get the same layout, chords and lyrics; only the label in row 42 differs, Verse 1
    // and then Verse 2.
    for (int page = 1; page <= 2; ++page) {
        chart.setSheet(page);
        ChartPage::formatAddedPage(chart);
        chart.setText(1, 1, title);
        chart.setText(1, 2, QStringLiteral("John Newton"));
        // A chord row above each lyric row.
        for (int line = 0; line < lyrics.size(); ++line) {
            const int row = ChartPage::kFirstChordRow + 2 * line;
            chart.setText(8, row, QStringLiteral("G"));
            // Odd lines carry D/F# in column 16, even lines C.
            chart.setText(16, row, line % 2 ? QStringLiteral("D/F#") : QStringLiteral("C"));
            chart.setText(26, row, QStringLiteral("Em7"));
            chart.setText(1, row + 1, lyrics.at(line));
        }
        chart.setText(1, 42, QStringLiteral("Verse %1").arg(page));
    }
    // Sheet 1 is made current again before the chart is saved.
    chart.setSheet(1);
    const QString file = inFolder(QStringLiteral("sheetmusic/") + name);
    if (!grid::SnapshotFile::save(chart, file))
        fail(QStringLiteral("could not write the chart ") + file);
    return file;
}

// Songs, plays, notes, people, special music: what a library of a few weeks holds.
void fillDatabase(const QString& chart)
{
    exec(QStringLiteral("INSERT INTO categories (name, description) VALUES ('Worship', 'Songs of worship'), "
                        "('Christmas', 'Advent and Christmas'), ('Communion', 'At the table')"));
    struct Song {
        const char *title, *artist, *key, *cat1, *cat2, *playlist, *ccli;
    };
    const Song songs[] = {
        {"Amazing Grace", "John Newton", "G", "Hymns", "Worship", "Current", "22025"},
        {"Be Thou My Vision", "Traditional Irish", "D", "Hymns", "", "Current", "30639"},
        {"Great Is Thy Faithfulness", "Thomas Chisholm", "D", "Hymns", "Worship", "Current", "18723"},
        {"How Great Thou Art", "Carl Boberg", "Bb", "Hymns", "", "Current", "14181"},
        {"It Is Well With My Soul", "Horatio Spafford", "C", "Hymns", "Communion", "Current", ""},
        {"O Come All Ye Faithful", "John Francis Wade", "G", "Christmas", "Hymns", "Past", "31054"},
        {"Silent Night", "Joseph Mohr", "Bb", "Christmas", "", "Past", "27693"},
        {"Holy, Holy, Holy! Lord God Almighty", "Reginald Heber", "D", "Hymns", "Worship", "Current", "1156"},
        {"Come Thou Fount of Every Blessing", "Robert Robinson", "D", "Hymns", "Worship", "Current", "108389"},
        {"Here I Am to Worship (Light of the World)", "Tim Hughes", "E", "Worship", "", "Current", "3266032"},
    };
    // Only the song whose title matches the chart gets its path in fileLoco; every other song gets
    // an empty string there, as empty key, category and licence fields do.
    for (const Song& s : songs)
        exec(QStringLiteral("INSERT INTO songs (title, artist, dakey, cat1, cat2, playlist, CCLI, fileLoco) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(s.title), QString::fromUtf8(s.artist), QString::fromLatin1(s.key),
              QString::fromLatin1(s.cat1), QString::fromLatin1(s.cat2), QString::fromLatin1(s.playlist),
              QString::fromLatin1(s.ccli), QString::fromUtf8(s.title) == QLatin1String("Amazing Grace") ? chart : QString()});
    const char* dates[] = {"01/04/26", "01/11/26", "01/18/26", "02/01/26", "02/08/26", "02/15/26", "02/22/26"};
    int n = 0;
    // Four plays per date. The id list is built from n as each date begins, and n then grows by
    // four, so the first date plays songs 1, 2, 5 and 8, and the second (n = 4) plays songs 1, 3,
    // 5 and 9; song 1 is played on every date.
    for (const char* date : dates)
        for (int id : {1, 2 + n % 3, 5 + n % 4, 8 + n % 3}) {
            // The title is copied from the song row with that id, so each play carries its song's
            // title.
            exec(QStringLiteral("INSERT INTO played_on (title, played_date, songID) "
                                "SELECT title, ?, ID FROM songs WHERE ID = ?"),
                 {QString::fromLatin1(date), id});
            ++n;
        }
    exec(QStringLiteral("INSERT INTO notes (post_date, notes, notify_date) VALUES "
                        "('02/20/26', 'Ask the choir about the Easter cantata rehearsal times', '02/27/26'), "
                        "('02/24/26', 'New guitar strings for the youth band', '')"));
    struct Person {
        const char *first, *last, *role, *role2, *email, *phone;
    };
    const Person people[] = {
        {"Ann", "O'Neil", "Piano", "Vocals", "ann@example.org", "555-0134"},
        {"Zoë", "Ray", "Bass", "", "zoe@example.org", "555-0178"},
        {"Marcus", "Whitfield", "Drums", "Percussion", "marcus@example.org", "555-0112"},
        {"Grace", "Lindqvist", "Vocals", "Guitar", "grace@example.org", "555-0190"},
    };
    // Names are read as UTF-8 to keep non-ASCII letters; the other fields are read as Latin-1.
    for (const Person& p : people)
        exec(QStringLiteral("INSERT INTO personell (fName, lName, role, role2, email, phone) VALUES (?, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(p.first), QString::fromUtf8(p.last), QString::fromLatin1(p.role),
              QString::fromLatin1(p.role2), QString::fromLatin1(p.email), QString::fromLatin1(p.phone)});
    exec(QStringLiteral("INSERT INTO special_music (song_name, play_date, remind_schedule, remind_interval) VALUES "
                        "('The Holy City (soloist: Grace Lindqvist)', '03/29/26', 'Yes', '14'), "
                        "('Were You There', '04/03/26', 'No', '0')"));
}

void showCategory(frmSetList* w, const QString& category)
{
    // Picks the category by its text, then runs the handler that a user's choice would run;
    // findText gives -1 when the category is absent.
    w->cmbCat1->setCurrentIndex(w->cmbCat1->findText(category));
    w->cmbCat1_Click();
}

// The set of 8 March, saved through the set list as the user saves it.
QString saveSet(frmMDI& mdi)
{
    mdi.cmdSetList_Click();
    auto* w = WindowRegistry::instance().find<frmSetList>();
    showCategory(w, QStringLiteral("Hymns"));
    // The set's date goes into cell (2, 1) of the set grid.
    w->fpSet->setText(2, 1, QStringLiteral("03/08/26"));
    int sheetRow = 2;
    for (const char* title : {"Come Thou Fount of Every Blessing", "Amazing Grace", "Be Thou My Vision",
                              "It Is Well With My Soul"}) {
        // Songs are found by title in column 2 of the song list; a result below 1 means no such
        // row, and that song is skipped with a failure.
        const int row = w->fpSongList1->findInColumn(2, QString::fromLatin1(title));
        if (row < 1) {
            fail(QStringLiteral("no song in the set list: ") + QString::fromLatin1(title));
            continue;
        }
        // Each found song is clicked and then the next set row, starting at row 2, in the order a
        // user would click them.
        w->fpSongList1_Click(2, row);
        w->fpSet_Click(2, sheetRow++);
    }
    const QString file = inFolder(QStringLiteral("saved sets/Set For 03_08_26.set"));
    // The chooser answers the save dialog with this path instead of showing the dialog, and it is
    // cleared right after the save.
    CommonDialogSeam::setChooser([file](const CommonDialogSeam::Request&) { return QStringList{file}; });
    runHandler([w] { w->cmdSaveSetList_Click(); });
    CommonDialogSeam::setChooser({});
    // The saved file is checked on disk, and the path is returned either way.
    if (!QFile::exists(file))
        fail(QStringLiteral("the set was not saved"));
    return file;
}

template <class Window>
Window* opened()
{
    // Looks the window up in the registry; when it is absent, a failure naming the class is
    // counted and null is returned.
    Window* w = WindowRegistry::instance().find<Window>();
    if (!w)
        fail(QStringLiteral("not open: ") + QString::fromLatin1(Window::staticMetaObject.className()));
    return w;
}

void chooseNext(const QString& file)
{
    // The next file dialog is answered with this file; the main loop clears the chooser after each
    // window.
    CommonDialogSeam::setChooser([file](const CommonDialogSeam::Request&) { return QStringList{file}; });
}

}  // namespace

int main(int argc, char** argv)
{
    QuirevaleApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quirevale"));
    QApplication::setOrganizationName(QStringLiteral("Quirevale"));

    const QStringList args = QCoreApplication::arguments();
    // The first argument, or build/screenshots, made absolute so the saved paths do not depend on
    // the working directory.
    outFolder = QDir(args.value(1, QStringLiteral("build/screenshots"))).absolutePath();
    if (!QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "screenshots: cannot make %s\n", qPrintable(outFolder));
        return 1;
    }
    // The suffix comes from QT_SCALE_FACTOR: 1.5 gives 150, unset gives 100, and zero, negative or
    // unparsable values fall back to 100.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    scaleSuffix = QString::number(std::lround((scale > 0 ? scale : 1.0) * 100));

    // The program folder, the mail settings and the password key live in a
    // scratch folder for this run only.
    QTemporaryDir scratch;
    programFolder = scratch.filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    // Without a fresh copy of the delivered folder there is nothing to run, so the tool stops with
    // status 1.
    if (!ProgramFolder::makeFrom(QStringLiteral(QUIREVALE_DELIVERED_DIR), programFolder)) {
        std::fprintf(stderr, "screenshots: no delivered program folder in %s\n", QUIREVALE_DELIVERED_DIR);
        return 1;
    }
    // Set before any window is registered or loaded, pointing at the scratch folder, which
    // QTemporaryDir removes when main returns.
    qputenv("QUIREVALE_HOME", QFile::encodeName(programFolder));
    qputenv("QUIREVALE_KEY_DIR", QFile::encodeName(scratch.filePath(QStringLiteral("keys"))));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    // Today is fixed for everything that asks Clock, so the content the shots show does not depend
    // on the day of the run.
    Clock::setToday(QDate(2026, 3, 1));

    registerAllWindows();
    frmMDI mdi;
    bool loaded = false;
    // Boxes are answered from before the main window loads, so loading does not wait on a box.
    answerBoxes();
    runHandler([&] { loaded = mdi.MDIForm_Load(); });
    // If loading does not succeed there is nothing to shoot, and the tool exits with status 1.
    if (!loaded)
        return 1;
    WindowRegistry& registry = WindowRegistry::instance();

    // The splash as start-up shows it.
    shoot(&mdi, QStringLiteral("frmSplash"));
    // Every child window is closed before the content is made.
    registry.unloadAll();

    // The chart comes first because its path goes into the song table, and the set is saved only
    // once the songs are in the database.
    const QString chart = writeChart(QStringLiteral("Amazing Grace.qvs"), QStringLiteral("Amazing Grace"));
    fillDatabase(chart);
    const QString set = saveSet(mdi);
    registry.unloadAll();
    // The main window alone, with all its children unloaded.
    shoot(&mdi, QStringLiteral("frmMDI"));

    // Each window alone in the main window, with something in it.
    const std::vector<std::pair<QString, std::function<void()>>> windows = {
        {QStringLiteral("frmSongAdmin"),
         [&] {
             mdi.cmdSongMgmt_Click();
             auto* w = opened<frmSongAdmin>();
             const int row = w->fpSongList2->findInColumn(2, QStringLiteral("Amazing Grace"));
             w->fpSongList2_Click(2, row);
         }},
        {QStringLiteral("frmNotes"),
         [&] {
             mdi.Command1_Click();
             opened<frmNotes>()->fpNotes_Click(1, 1);
         }},
        {QStringLiteral("frmBackup"), [&] { mdi.mnuBackupFiles_Click(); }},
        {QStringLiteral("frmSetList"),
         [&] {
             mdi.cmdSetList_Click();
             auto* w = opened<frmSetList>();
             showCategory(w, QStringLiteral("Hymns"));
             chooseNext(set);
             w->Command13_Click();
         }},
        {QStringLiteral("frmPastSets"),
         [&] {
             mdi.cmdPastSets_Click();
             auto* w = opened<frmPastSets>();
             // Shows the first listed set file, if there is one.
             if (w->File1->count() > 0) {
                 w->File1->setCurrentRow(0);
                 w->File1_Click();
             } else {
                 fail(QStringLiteral("no set file in the past sets"));
             }
         }},
        {QStringLiteral("frmImportSet"), [&] { mdi.mnuImportSet_Click(); }},
        {QStringLiteral("frmHistory"),
         [&] {
             mdi.cmdHistory_Click();
             auto* w = opened<frmHistory>();
             // Selects the year the plays were entered in, loads it and clicks the first row.
             w->cmbYear->setCurrentIndex(w->cmbYear->findText(QStringLiteral("2026")));
             w->cmdLoadYear_Click();
             w->fpH_Click(2, 1);
         }},
        {QStringLiteral("frmCCLI"),
         [&] {
             mdi.mnuCCLI_Click();
             auto* w = opened<frmCCLI>();
             // A date range is entered in the two date cells before the report is requested.
             w->fpDates->setText(2, 1, QStringLiteral("01/01/26"));
             w->fpDates->setText(4, 1, QStringLiteral("03/31/26"));
             w->cmdShowReport_Click();
         }},
        {QStringLiteral("frmSongCollection"),
         [&] {
             mdi.cmdSetList_Click();
             auto* setList = opened<frmSetList>();
             chooseNext(set);
             setList->Command13_Click();
             setList->cmdCollectSongs_Click();
             // The set list is hidden so the collection window stands alone in the shot.
             if (ChildWindow* w = registry.find(QStringLiteral("frmSetList")))
                 w->hideChild();
         }},
        {QStringLiteral("frmEmail"),
         [&] {
             mdi.cmdEmail_Click();
             auto* w = opened<frmEmail>();
             w->txtSubject->setText(QStringLiteral("Music for Sunday 8 March"));
             w->txtMsg->setPlainText(QStringLiteral("Hello all,\n\nthe set for Sunday is attached. "
                                                    "Rehearsal at 7 on Thursday.\n\nThank you!"));
             w->fpEmail_Click(1, 1);
             w->fpEmail_Click(1, 2);
         }},
        {QStringLiteral("SheetMusic"),
         [&] {
             mdi.cmdSheetMusic_Click();
             chooseNext(chart);
             opened<SheetMusic>()->mnuOpen_Click();
         }},
        {QStringLiteral("frmTranspose"),
         [&] {
             mdi.cmdSheetMusic_Click();
             auto* editor = opened<SheetMusic>();
             chooseNext(chart);
             editor->mnuOpen_Click();
             editor->mnuTranspose_Click();
             // The editor is hidden so only the transpose window shows; the slider is then moved
             // two steps from where it opens.
             editor->hideChild();
             auto* w = opened<frmTranspose>();
             w->Slider1->setValue(w->Slider1->value() + 2);
         }},
        {QStringLiteral("frmSchedule"),
         [&] {
             mdi.cmdScheduling_Click();
             auto* w = opened<frmSchedule>();
             w->fpPickDate->setText(1, 1, QStringLiteral("03/01/26"));
             w->fpPickDate->setText(2, 1, QStringLiteral("3"));
             w->cmdLoadDates_Click();
             // Loads the first person in the list by the id stored with that item, if the list has
             // anyone.
             if (w->cmbPersonell->count() > 0)
                 w->loadPerson(w->cmbPersonell->itemData(0).toLongLong());
         }},
        {QStringLiteral("frmSpecialMusic"),
         [&] {
             mdi.mnuSpecialMusic_Click();
         }},
    };
    // Panels that commands show inside their windows; a shot "window-state".
    const QString lyrics = inFolder(QStringLiteral("Amazing Grace.txt"));
    {
        QFile text(lyrics);
        if (text.open(QIODevice::WriteOnly))
            text.write("Amazing Grace\n\nG        C         G\nAmazing grace, how sweet the sound\n"
                       "G                    D\nThat saved a wretch like me\n");
    }
    const std::vector<std::pair<QString, std::function<void()>>> panels = {
        {QStringLiteral("frmSongAdmin-categories"),
         [&] {
             mdi.cmdSongMgmt_Click();
             opened<frmSongAdmin>()->cmdDefineCat_Click();
         }},
        {QStringLiteral("frmEmail-settings"),
         [&] {
             mdi.cmdEmail_Click();
             opened<frmEmail>()->cmdConfig_Click();
         }},
        {QStringLiteral("SheetMusic-notemaker"),
         [&] {
             mdi.cmdSheetMusic_Click();
             auto* w = opened<SheetMusic>();
             chooseNext(chart);
             w->mnuOpen_Click();
             w->mnuNoteMaker_Click();
         }},
        {QStringLiteral("SheetMusic-import"),
         [&] {
             mdi.cmdSheetMusic_Click();
             chooseNext(lyrics);
             opened<SheetMusic>()->mnuImport_Click();
         }},
        {QStringLiteral("frmSchedule-email"),
         [&] {
             mdi.cmdScheduling_Click();
             opened<frmSchedule>()->cmdEmailSchedule_Click();
         }},
    };
    // Each shot starts with all children unloaded so one window stands alone, and the chooser is
    // cleared afterwards so a file left by chooseNext cannot answer a later dialog.
    for (const auto& list : {windows, panels})
        for (const auto& [name, open] : list) {
            registry.unloadAll();
            runHandler(open);
            CommonDialogSeam::setChooser({});
            // The registry is checked by the part of the name before the first '-', so
            // frmSongAdmin-categories checks frmSongAdmin; a missing window is counted, but the
            // main window is still shot.
            if (!registry.find(name.section(QLatin1Char('-'), 0, 0)))
                fail(QStringLiteral("did not open: ") + name);
            shoot(&mdi, name);
        }
    registry.unloadAll();

    // The help window, standing on its own.
    runHandler([&] { mdi.Command11_Click(); });
    // The help viewer is its own top-level window, so it is raised and shot alone rather than with
    // the main window; null means no viewer was opened.
    if (QTextBrowser* help = HelpViewer::window()) {
        help->raise();
        shoot(help, QStringLiteral("HelpViewer"));
        help->close();
    } else {
        fail(QStringLiteral("no help window"));
    }

    // Real boxes and the real file dialog from here on.
    MsgBoxSeam::setAnswerer({});
    // From here on the boxes and the file dialog are real modals, each shot by shootModal while it
    // is open.
    shootModal(QStringLiteral("MsgBox-long-title"), [] {
        MsgBox(QStringLiteral("Done!"), vbOKOnly | vbInformation,
               QStringLiteral("Quirevale - the title of this box is longer than its message"));
    });
    shootModal(QStringLiteral("MsgBox-question"), [] {
        MsgBox(QStringLiteral("Do you wish to set the Last Played field \rfor the selected songs to the date "
                              "you've selected?"),
               vbYesNo | vbQuestion);
    });
    shootModal(QStringLiteral("CommonDialog"), [&] {
        // The main window's own dialog object is set up to show .set files in the saved sets
        // folder.
        mdi.cd.InitDir = inFolder(QStringLiteral("saved sets"));
        mdi.cd.Filter = QStringLiteral("SET Files|*.set");
        mdi.cd.DialogTitle = QStringLiteral("Load Set");
        mdi.cd.ShowOpen();
    });

    // Every written file is listed on stdout, one per line.
    for (const QString& file : written)
        std::printf("%s\n", qPrintable(file));
    // From here any box is answered OK, so closing the windows does not wait on one.
    MsgBoxSeam::setAnswerer([](const MsgBoxRequest&) { return int(vbOK); });
    registry.unloadAll();
    // Exit status 1 if any failure was counted, else 0.
    return failures == 0 ? 0 : 1;
}
