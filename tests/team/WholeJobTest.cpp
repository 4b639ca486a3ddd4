// One walk through the whole job, through the real windows: songs into the
// library, a set saved for a Sunday, two people into the roster, a schedule
// laid out over that Sunday, picked and finalized; then every window that
// reads what was stored, and the schedule e-mailed to a real SMTP server.
#include "ScheduleFixture.h"
#include "email/frmEmail.h"
#include "library/frmSongAdmin.h"
#include "platform/mail/MailSender.h"
#include "sets/frmCCLI.h"
#include "sets/frmHistory.h"
#include "sets/frmSetList.h"
#include "support/SmtpServerFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>

using namespace ScheduleLayout;

namespace {

// The date the set is saved for. It is also the second week of the schedule laid out from
// 03/01/26, so it sits at dateRow(1), and the library and played_on checks look for it as the
// last-played date.
const QString kSunday = "03/08/26";
// The song library's editor rows.
constexpr int kTitleRow = 2, kArtistRow = 3, kCategoryRow = 5, kPlaylistRow = 11, kCcliRow = 12;

// Adds to ScheduleFixture a settings folder and a key folder of its own, so the mail settings and
// the password key written by the e-mail window land in temporary directories.
class WholeJobTest : public ScheduleFixture {
protected:
    // The base fixture is set up first. QSettings is then redirected for both native and INI
    // formats in user scope, and the key directory variable is replaced before any window can read
    // it.
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // The mail settings and the password's key stay inside the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        // The old value is kept so TearDown can put it back. An empty result is treated as not
        // set, and the variable is then removed rather than restored.
        previousKeyDir_ = qgetenv("QUIREVALE_KEY_DIR");
        qputenv("QUIREVALE_KEY_DIR", QFile::encodeName(keys_.path()));
        mdi().show();
    }
    // The base fixture is torn down before the environment is restored, so nothing it closes still
    // sees the test's key directory.
    void TearDown() override
    {
        ScheduleFixture::TearDown();
        if (previousKeyDir_.isEmpty())
            qunsetenv("QUIREVALE_KEY_DIR");
        else
            qputenv("QUIREVALE_KEY_DIR", previousKeyDir_);
    }

    // Fills column 1 of the library's editor grid at the fixed rows, then stores the song through
    // the Add handler. The category "Worship" has to exist already, which the test ensures before
    // the first call. An empty ccli leaves the song out of the licence report later.
    void addSong(frmSongAdmin* library, const QString& title, const QString& ccli)
    {
        library->fpSMsong->setText(1, kTitleRow, title);
        library->fpSMsong->setText(1, kArtistRow, "Trad.");
        library->fpSMsong->setText(1, kCategoryRow, "Worship");
        library->fpSMsong->setText(1, kPlaylistRow, "Current");
        library->fpSMsong->setText(1, kCcliRow, ccli);
        library->cmdAdd_Click();
    }
    // Rows 1, 2, 3 and 14 of the person grid are first name, last name, role 1 and e-mail, as the
    // roster tests' headers show.
    static void typeRosterField(frmSchedule* w, int row, const QString& text) { type(w->fpPerson, 1, row, text); }

private:
    // Both folders are removed when the fixture is destroyed, after TearDown.
    QTemporaryDir settings_;
    QTemporaryDir keys_;
    QByteArray previousKeyDir_;
};

TEST_F(WholeJobTest, SongsSetRosterScheduleAndEveryReportAgree)
{
    // The mail server runs for the whole test; a failed start stops it with the fixture's error
    // text. Its certificate is trusted before any window sends mail.
    SmtpServerFixture servers;
    ASSERT_TRUE(servers.start()) << servers.error().toStdString();
    servers.trustCertificate();
    // The category must be stored before songs use it and before the set list fills its category
    // box.
    exec("INSERT INTO categories (name) VALUES ('Worship')");

    // Songs into the library.
    mdi().cmdSongMgmt_Click();
    // Each window opened from the main window is looked up in the registry; a null result means
    // the command opened nothing, and the assertion stops the test there.
    frmSongAdmin* library = WindowRegistry::instance().find<frmSongAdmin>();
    ASSERT_NE(library, nullptr);
    addSong(library, "Amazing Grace", "22025");
    addSong(library, "It's Well", "");
    // A title with accents and a licence number, so the same Unicode text is checked through
    // storing, the set, the history and the licence report.
    addSong(library, QString::fromUtf8("Ô Père, élève-nous"), "1234567");
    ASSERT_EQ(count("SELECT COUNT(*) FROM songs"), 3);

    // A set for Sunday 8 March, saved with its plays.
    mdi().cmdSetList_Click();
    frmSetList* setList = WindowRegistry::instance().find<frmSetList>();
    ASSERT_NE(setList, nullptr);
    // Setting the index does not run the window's handler, so cmbCat1_Click is called by hand to
    // fill fpSongList1 with the category's songs.
    setList->cmbCat1->setCurrentIndex(setList->cmbCat1->findText("Worship"));
    setList->cmbCat1_Click();
    // The set's date goes in row 1 of column 2; the three songs go in rows 2 to 4 below it.
    setList->fpSet->setText(2, 1, kSunday);
    for (const auto& [title, sheetRow] : std::vector<std::pair<QString, int>>{
             {"Amazing Grace", 2}, {"It's Well", 3}, {QString::fromUtf8("Ô Père, élève-nous"), 4}}) {
        // findInColumn gives a row above 0 when the title is found. The assertion stops the loop
        // at the first missing title instead of clicking row 0.
        const int row = setList->fpSongList1->findInColumn(2, title);
        ASSERT_GT(row, 0) << title.toStdString();
        // Clicking a song and then a set row places that song in the row, one pair per song.
        setList->fpSongList1_Click(2, row);
        setList->fpSet_Click(2, sheetRow);
    }
    // Answering Yes makes the save set the songs' Last Played field, which the library check
    // further down reads back as kSunday.
    msgBox.expect("Do you wish to set the Last Played field", vbYes);
    // The file path is given in advance to the save dialog the handler opens.
    dialog.choose(path("saved sets/Set For 03_08_26.set"));
    setList->cmdSaveSetList_Click();
    msgBox.verify();
    // One played_on row for each of the three songs.
    ASSERT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = ?", {kSunday}), 3);

    // Two people into the roster.
    mdi().cmdScheduling_Click();
    frmSchedule* schedule = WindowRegistry::instance().find<frmSchedule>();
    ASSERT_NE(schedule, nullptr);
    for (const QStringList& person : {QStringList{"Ann", "O'Neil", "Piano", "ann@example.org"},
                                      QStringList{QString::fromUtf8("Zoë"), "Ray", "Bass", "zoe@example.org"}}) {
        // Clear comes first on each pass, so the Add inserts a new person instead of updating the
        // one added before.
        schedule->cmdClrPlayer->click();
        typeRosterField(schedule, 1, person[0]);
        typeRosterField(schedule, 2, person[1]);
        typeRosterField(schedule, 3, person[2]);
        typeRosterField(schedule, 14, person[3]);
        schedule->cmdAddPlayer->click();
    }
    ASSERT_EQ(schedule->cmbPersonell->count(), 2);

    // A schedule of three weeks holding that Sunday, both people picked, finalized.
    layOut(schedule, "03/01/26", "3");
    const int sundayRow = dateRow(1);
    ASSERT_EQ(text(schedule, colDate, sundayRow), kSunday);
    // The set's titles fill consecutive rows from the week's row: the first song at sundayRow, the
    // third two rows below.
    EXPECT_EQ(text(schedule, colSetList, sundayRow), "Amazing Grace") << "the set's titles stand in its week";
    EXPECT_EQ(text(schedule, colSetList, sundayRow + 2), QString::fromUtf8("Ô Père, élève-nous"));
    // Each offered item ends in a tab, so matching "Piano:Ann O'Neil\t" checks a whole item, not a
    // prefix of a longer name.
    const QString items = schedule->fpSchedule->comboItems(colTeam, sundayRow);
    ASSERT_TRUE(items.contains("Piano:Ann O'Neil\t"));
    ASSERT_TRUE(items.contains(QString::fromUtf8("Bass:Zoë Ray\t")));
    put(schedule, colTeam, sundayRow, "Piano:Ann O'Neil");
    put(schedule, colTeam, sundayRow + 1, QString::fromUtf8("Bass:Zoë Ray"));
    // The save asks whether to finalize. Yes writes the picks into the schedule table, which the
    // query below reads back in ID order.
    msgBox.expect("finalize", vbYes);
    dialog.choose(path("schedules/Spring.scd"));
    schedule->cmdSaveSched_Click();
    msgBox.verify();
    // The inner ORDER BY ID puts the picks in the order they were written before group_concat
    // joins them.
    EXPECT_EQ(scalar("SELECT group_concat(instrument || ':' || player, ',') FROM "
                     "(SELECT * FROM schedule WHERE pdate = ? ORDER BY ID)",
                     {kSunday}),
              QString::fromUtf8("Piano:Ann O'Neil,Bass:Zoë Ray"));

    // The set list shows the players of its date.
    msgBox.expect("Personell For 03/08/26", vbOK, "Personell");
    setList->cmdPersonellAvail_Click();
    const QString players = msgBox.shown().back().prompt;
    EXPECT_TRUE(players.contains("Piano : Ann O'Neil"));
    EXPECT_TRUE(players.contains(QString::fromUtf8("Bass : Zoë Ray")));

    // The song library shows the last-played dates.
    library->loadSongMgmt();
    for (const QString& title : {QString("Amazing Grace"), QString("It's Well")}) {
        const int row = library->fpSongList2->findInColumn(2, title);
        ASSERT_GT(row, 0);
        EXPECT_EQ(library->fpSongList2->text(5, row), kSunday) << title.toStdString();
    }

    // The play history counts the plays of 2026.
    mdi().cmdHistory_Click();
    frmHistory* history = WindowRegistry::instance().find<frmHistory>();
    ASSERT_NE(history, nullptr);
    // The year box is chosen by its text, then the load handler is called by hand. Columns 2 and 3
    // of each row hold the title and its play count, and exactly three rows must come out.
    history->cmbYear->setCurrentIndex(history->cmbYear->findText("2026"));
    history->cmdLoadYear_Click();
    QStringList counted;
    for (int r = 1; r <= history->fpH->maxRows(); ++r)
        counted << history->fpH->text(2, r) + "=" + history->fpH->text(3, r);
    EXPECT_EQ(counted, (QStringList{"Amazing Grace=1", "It's Well=1", QString::fromUtf8("Ô Père, élève-nous=1")}));

    // The licence report lists the plays of licensed songs.
    mdi().mnuCCLI->trigger();
    frmCCLI* report = WindowRegistry::instance().find<frmCCLI>();
    ASSERT_NE(report, nullptr);
    // Columns 2 and 4 of row 1 hold the start and end of the range, here all of March 2026.
    report->fpDates->setText(2, 1, "03/01/26");
    report->fpDates->setText(4, 1, "03/31/26");
    report->cmdShowReport_Click();
    QStringList licensed;
    // Every cell is joined with "|", so the checks below pass whatever column the report puts a
    // value in.
    for (int r = 1; r <= report->fpCCLI->maxRows(); ++r)
        for (int c = 1; c <= report->fpCCLI->maxCols(); ++c)
            licensed << report->fpCCLI->text(c, r);
    const QString reportText = licensed.join("|");
    EXPECT_TRUE(reportText.contains("Amazing Grace"));
    EXPECT_TRUE(reportText.contains("22025"));
    EXPECT_TRUE(reportText.contains(QString::fromUtf8("Ô Père, élève-nous")));
    EXPECT_FALSE(reportText.contains("It's Well")) << "no licence number, not in the report";

    // The schedule e-mailed to the whole team through a real server.
    schedule->cmdEmailSchedule->click();
    schedule->optEmail[1]->click();
    schedule->cmdSend->click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    email->txtServer->setText(servers.smtpServer());
    email->txtFrom->setText("leader@example.org");
    email->txtFromName->setText("Music Leader");
    email->txtSubject->setText("Spring schedule");
    for (const QString& person : {QString("Ann O'Neil"), QString::fromUtf8("Zoë Ray")}) {
        // Each team member is found by name in column 1 and clicked to add them as a recipient.
        const int row = email->fpEmail->findInColumn(1, person);
        ASSERT_GE(row, 1) << person.toStdString();
        email->fpEmail_Click(1, row);
    }
    msgBox.expect("Send Successful!");
    // The spy is made before the send starts, so a finished signal sent during cmdSend_Click is
    // still recorded. The wait runs only if the send is still going after the call.
    QSignalSpy finished(email->poSendMail, &MailSender::finished);
    email->cmdSend_Click();
    if (email->isSending()) {
        ASSERT_TRUE(finished.wait(60000)) << "the send did not end";
    }
    msgBox.verify();
    const std::vector<ReceivedMail> mail = servers.received();
    // One message with both recipients, in the order they were clicked.
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail.front().rcptTos, (QStringList{"ann@example.org", "zoe@example.org"}));
    const QJsonObject message = SmtpServerFixture::parse(mail.front().data);
    EXPECT_EQ(message["subject"].toString(), "Spring schedule");
    const QString body = message["body"].toString();
    EXPECT_TRUE(body.contains("Schedule For: 03/01/26 to 03/15/26"));
    // The apostrophe may reach the body as the HTML entity, so either form is accepted.
    EXPECT_TRUE(body.contains("Piano:Ann O'Neil") || body.contains("Piano:Ann O&#39;Neil"));
    EXPECT_TRUE(body.contains(QString::fromUtf8("Bass:Zoë Ray")));
    EXPECT_TRUE(body.contains("Amazing Grace"));
}

}  // namespace
