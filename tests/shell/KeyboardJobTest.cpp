/*
 * Runs the program's main tasks by simulated key presses only, on top of the e-mail fixture's
 * database and its message-box and dialog recorders. tabTo, moveTo, typeIntoCell and press from
 * KeyboardUser move the focus and type. Wrapping a step in ASSERT_NO_FATAL_FAILURE stops the test
 * when a control cannot be reached. F6 switches between the main window's button row and the
 * active child window, so each task starts with F6 and a Tab walk to its button. The long test
 * checks the database, the saved set file and the test SMTP server's received mail after each
 * stage.
 */
#include "email/EmailFixture.h"

#include "library/frmSongAdmin.h"
#include "platform/mail/MailSender.h"
#include "sets/frmSetList.h"
#include "support/KeyboardUser.h"
#include "support/SmtpServerFixture.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

using namespace KeyboardUser;

// The keyboard alone: a control is reached only by Tab, Shift+Tab or F6, and a step that only the mouse
// could take fails.
class KeyboardJob : public EmailFixture {
protected:
    void SetUp() override
    {
        EmailFixture::SetUp();
        // The main window must hold the keyboard before any test presses a key, and a failure here
        // aborts SetUp.
        ASSERT_NO_FATAL_FAILURE(activate(&mdi()));
    }
};

TEST_F(KeyboardJob, MainWindowButtonsInTheirRowOrder)
{
    frmMDI& m = mdi();
    // The list ends where it began, so Tab must wrap from the last button back to cmdSetList.
    expectTabOrder({m.cmdSetList, m.cmdSongMgmt, m.cmdScheduling, m.cmdHistory, m.cmdPastSets, m.cmdSheetMusic,
                    m.cmdEmail, m.Command1, m.Command10, m.Command11, m.cmdSetList});
}

TEST_F(KeyboardJob, UtilitiesMenuRunsFromTheKeyboard)
{
    press(Qt::Key_F6);
    // Space on Command10 opens the Utilities menu, and runMenuItem picks the entry with the
    // keyboard.
    ASSERT_NO_FATAL_FAILURE(tabTo(mdi().Command10));
    press(Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(runMenuItem(mdi().mnuUtilities, "Import Set List"));
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmImportSet")), nullptr);
}

// Tab stays inside a window, so F6 takes the keyboard from a window to the buttons and back to where it was.
TEST_F(KeyboardJob, F6MovesBetweenTheButtonsAndTheActiveWindow)
{
    press(Qt::Key_F6);
    ASSERT_NO_FATAL_FAILURE(tabTo(mdi().cmdSetList));
    press(Qt::Key_Space);
    auto* sets = WindowRegistry::instance().find<frmSetList>();
    ASSERT_NE(sets, nullptr);
    ASSERT_NO_FATAL_FAILURE(tabTo(sets->txtSearch));
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), mdi().cmdSetList) << "the button last used";
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focus(), sets->txtSearch) << "back where the keyboard was in the window";

    // Ctrl+F4 closes the set list, the only open child window.
    press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(WindowRegistry::instance().find<frmSetList>(), nullptr);
    EXPECT_EQ(focus(), mdi().cmdSetList) << "with the last window closed, the keyboard goes to the buttons";
}

// The main job from the keyboard alone: a song added and updated in the song library, two songs picked
// into a set and the set saved, the set's players e-mailed.
TEST_F(KeyboardJob, SongSetAndMailWithoutTheMouse)
{
    SmtpServerFixture servers;
    // A failed start is reported with the server's own error text.
    ASSERT_TRUE(servers.start()) << servers.error().toStdString();
    servers.trustCertificate();
    // Two seeded songs in Worship; the library adds a third, and the set list's three rows later
    // rely on that.
    exec("INSERT INTO categories (name) VALUES ('Worship')");
    exec("INSERT INTO songs (title, cat1, playlist) VALUES ('Abide With Me', 'Worship', 'Current'), "
         "('Zeal', 'Worship', 'Current')");
    addPerson("Ann", "Lee", "ann@example.org");

    // Song library: a new song, then the same song's key changed.
    press(Qt::Key_F6);
    ASSERT_NO_FATAL_FAILURE(tabTo(mdi().cmdSongMgmt));
    press(Qt::Key_Space);
    auto* library = WindowRegistry::instance().find<frmSongAdmin>();
    ASSERT_NE(library, nullptr);
    // Opening the library gives the song editor grid the focus without any Tab.
    ASSERT_EQ(focus(), library->fpSMsong);
    // moveTo takes column then row. Row 2 holds the title, row 5 the category list and row 4 the
    // key, which is stored as dakey.
    ASSERT_NO_FATAL_FAILURE(moveTo(library->fpSMsong, 1, 2));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell("Shine"));
    ASSERT_NO_FATAL_FAILURE(moveTo(library->fpSMsong, 1, 5));
    ASSERT_NO_FATAL_FAILURE(pickFromCellList("Worship"));
    ASSERT_NO_FATAL_FAILURE(tabTo(library->cmdAdd));
    press(Qt::Key_Space);
    ASSERT_EQ(count("SELECT COUNT(*) FROM songs WHERE title = 'Shine' AND cat1 = 'Worship'"), 1);

    // Command12 reloads the list, so Shine can then be found in fpSongList2.
    ASSERT_NO_FATAL_FAILURE(tabTo(library->Command12));
    press(Qt::Key_Space);  // reload: the new song is listed
    ASSERT_NO_FATAL_FAILURE(tabTo(library->fpSongList2, true));
    ASSERT_NO_FATAL_FAILURE(moveTo(library->fpSongList2, 2, library->fpSongList2->findInColumn(2, "Shine")));
    // Return loads the listed song into the editor, so the next cmdAdd updates that song.
    press(Qt::Key_Return);
    ASSERT_EQ(library->fpSMsong->text(1, 2), "Shine");
    ASSERT_NO_FATAL_FAILURE(tabTo(library->fpSMsong));
    ASSERT_NO_FATAL_FAILURE(moveTo(library->fpSMsong, 1, 4));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell("E"));
    ASSERT_NO_FATAL_FAILURE(tabTo(library->cmdAdd));
    press(Qt::Key_Space);
    EXPECT_EQ(count("SELECT COUNT(*) FROM songs WHERE title = 'Shine'"), 1) << "updated, not added again";
    EXPECT_EQ(scalar("SELECT dakey FROM songs WHERE title = 'Shine'"), "E");

    // Set list: two songs picked into the set for 03/08/26, the set saved.
    press(Qt::Key_F6);
    ASSERT_NO_FATAL_FAILURE(tabTo(mdi().cmdSetList, true));
    press(Qt::Key_Space);
    auto* sets = WindowRegistry::instance().find<frmSetList>();
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(focus(), sets->cmbCat1);
    // Down is pressed until Worship shows, bounded by the item count so that a missing category
    // cannot loop forever.
    for (int i = 0; i < sets->cmbCat1->count() && sets->cmbCat1->currentText() != "Worship"; ++i)
        press(Qt::Key_Down);
    // Abide With Me, Zeal and Shine: the two seeded songs and the one added.
    ASSERT_EQ(sets->fpSongList1->maxRows(), 3);
    const struct {
        const char* title;
        int setRow;
    } picks[] = {{"Abide With Me", 2}, {"Shine", 3}};
    for (const auto& pick : picks) {
        ASSERT_NO_FATAL_FAILURE(tabTo(sets->fpSongList1, true));
        ASSERT_NO_FATAL_FAILURE(moveTo(sets->fpSongList1, 2, sets->fpSongList1->findInColumn(2, pick.title)));
        // Return in the song list picks the song, and Return in fpSet drops it into the chosen
        // row.
        press(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(tabTo(sets->fpSet));
        ASSERT_NO_FATAL_FAILURE(moveTo(sets->fpSet, 2, pick.setRow));
        press(Qt::Key_Return);
        ASSERT_EQ(sets->fpSet->text(2, pick.setRow), pick.title);
    }
    ASSERT_NO_FATAL_FAILURE(moveTo(sets->fpSet, 2, 1));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell("03/08/26"));
    ASSERT_NO_FATAL_FAILURE(tabTo(sets->cmdSaveSetList));
    // Saving asks about Last Played, answered yes, then asks for a file, answered with setFile;
    // both are verified after the press.
    msgBox.expect("Do you wish to set the Last Played field", vbYes);
    const QString setFile = path("saved sets/Sunday.set");
    dialog.choose(setFile);
    press(Qt::Key_Space);
    msgBox.verify();
    dialog.verify();
    // Answering yes writes one played_on row per song in the set, so 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '03/08/26'"), 2);
    EXPECT_TRUE(QFile::exists(setFile));

    // E-mail: the server set up in the settings panel, a message to Ann sent.
    press(Qt::Key_F6);
    ASSERT_NO_FATAL_FAILURE(tabTo(mdi().cmdEmail));
    press(Qt::Key_Space);
    auto* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    // Server, sender name and sender address are set in the config panel, which closes through its
    // own button.
    ASSERT_NO_FATAL_FAILURE(tabTo(email->cmdConfig));
    press(Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(tabTo(email->txtServer));
    ASSERT_NO_FATAL_FAILURE(type(servers.smtpServer()));
    ASSERT_NO_FATAL_FAILURE(tabTo(email->txtFromName));
    ASSERT_NO_FATAL_FAILURE(type("Music Leader"));
    ASSERT_NO_FATAL_FAILURE(tabTo(email->txtFrom));
    ASSERT_NO_FATAL_FAILURE(type("leader@example.org"));
    ASSERT_NO_FATAL_FAILURE(tabTo(email->cmdCloseConfig));
    press(Qt::Key_Space);
    ASSERT_TRUE(email->frmConfig->isHidden());
    ASSERT_NO_FATAL_FAILURE(tabTo(email->txtSubject));
    ASSERT_NO_FATAL_FAILURE(type("Sunday set"));
    press(Qt::Key_Tab);
    // A single Tab from the subject must land in the message.
    ASSERT_EQ(focus(), email->txtMsg);
    ASSERT_NO_FATAL_FAILURE(type("Rehearsal at 7"));
    ASSERT_NO_FATAL_FAILURE(tabTo(email->fpEmail));
    ASSERT_NO_FATAL_FAILURE(moveTo(email->fpEmail, 1, email->fpEmail->findInColumn(1, "Ann Lee")));
    press(Qt::Key_Return);
    // Return on Ann Lee in the address grid adds her to the To list.
    ASSERT_EQ(names(*email->fpTo), QStringList{"Ann Lee"});
    ASSERT_NO_FATAL_FAILURE(tabTo(email->cmdSend));
    msgBox.expect("Send Successful!");
    // The spy exists before the press, so a finish during the press is still caught; if sending
    // has already ended, there is no wait.
    QSignalSpy finished(email->poSendMail, &MailSender::finished);
    press(Qt::Key_Space);
    if (email->isSending()) {
        ASSERT_TRUE(finished.wait(60000)) << "the send did not end";
    }
    msgBox.verify();
    const std::vector<ReceivedMail> mail = servers.received();
    ASSERT_EQ(mail.size(), 1u);
    // Exactly one mail, to Ann's address only; the parsed message carries the typed subject and
    // body.
    EXPECT_EQ(mail.front().rcptTos, QStringList{"ann@example.org"});
    const QJsonObject message = SmtpServerFixture::parse(mail.front().data);
    EXPECT_EQ(message["subject"].toString(), "Sunday set");
    EXPECT_TRUE(message["body"].toString().contains("Rehearsal at 7"));
}

}  // namespace
