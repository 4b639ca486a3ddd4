/*
 * Drives the e-mail window through the main window and its click handlers, on a fixture that
 * supplies the roster, the prefs table and recorded dialog and message-box seams. Each test seeds
 * people or stored prefs, opens the window with openEmail, acts through handlers or real QTest
 * input, then checks widgets, stored prefs or the mail component. The window and what was typed
 * into it last across openEmail calls until closeEmail, so tests that reload stored values close
 * first. Message-box expectations are registered before the action that raises them.
 */
#include "EmailFixture.h"

#include "platform/mail/MailSender.h"
#include "platform/protect/SecretStore.h"
#include "platform/ui/PictureBox.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// Empty subclass, so every test here runs on the shared fixture under this suite's name.
class EmailWindowTest : public EmailFixture {};

// ---------------------------------------------------------------- loading

TEST_F(EmailWindowTest, MainWindowButton_OpensTheLoadedWindow)
{
    // One person with an address, so the button is enabled and the address book has a row to
    // check.
    addPerson("Ann", "Lee", "ann@example.org");
    mdi().show();
    ASSERT_TRUE(mdi().cmdEmail->isEnabled());
    mdi().cmdEmail->click();
    // settle lets the click's queued work finish before the registry is asked for the window.
    settle();
    auto* window = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(window->windowTitle(), "e-Mail Package");
    EXPECT_EQ(names(*window->fpEmail), QStringList{"Ann Lee"});
}

TEST_F(EmailWindowTest, Load_AddressBookHoldsEveryoneWithAnAddressInRosterOrder)
{
    // Bob has no address and must be skipped; the second Ann Lee shows that duplicate names are
    // kept, in roster order, and not merged.
    addPerson("Ann", "Lee", "ann@example.org");
    addPerson("Bob", "Ray", "");
    addPerson("Cy", "Moss", "cy@example.org");
    addPerson("Ann", "Lee", "ann2@example.org");
    frmEmail* window = openEmail();
    EXPECT_EQ(names(*window->fpEmail), (QStringList{"Ann Lee", "Cy Moss", "Ann Lee"}));
    // The recipients list starts with zero rows, and the settings panel, note panel and note
    // button start hidden.
    EXPECT_EQ(window->fpTo->maxRows(), 0);
    EXPECT_TRUE(window->frmConfig->isHidden());
    EXPECT_TRUE(window->frmNote->isHidden());
    EXPECT_TRUE(window->cmdAddNote->isHidden());
    EXPECT_FALSE(window->txtMsg->isReadOnly());
    EXPECT_EQ(window->Label5->text(), "All =>");
    EXPECT_EQ(window->lblProgress->text(), "Progress  ");
}

TEST_F(EmailWindowTest, Load_NobodyWithAnAddressLeavesOneEmptyRow)
{
    // With nobody to list, the address book still shows one blank row rather than none.
    addPerson("Bob", "Ray", "");
    frmEmail* window = openEmail();
    EXPECT_EQ(names(*window->fpEmail), QStringList{""});
}

TEST_F(EmailWindowTest, Load_FillsTheValuesTheMailComponentKept)
{
    {
        // The sender lives only in this scope and is destroyed before the window opens, so the
        // window must read what saveSettings stored and not a live object.
        MailSender kept;
        kept.setSmtpServer("mail.example.org:587");
        kept.setPop3Server("pop.example.org");
        kept.setSenderAddress("leader@example.org");
        kept.setSenderDisplayName("Music Leader");
        kept.setUserName("leader");
        kept.saveSettings();
    }
    frmEmail* window = openEmail();
    EXPECT_EQ(window->txtServer->text(), "mail.example.org:587");
    EXPECT_EQ(window->txtPopServer->text(), "pop.example.org");
    EXPECT_EQ(window->txtFrom->text(), "leader@example.org");
    EXPECT_EQ(window->txtFromName->text(), "Music Leader");
    EXPECT_EQ(window->txtUserName->text(), "leader");
}

TEST_F(EmailWindowTest, Load_TicksTheBoxesWhoseStoredValueIsTrueInAnyCase)
{
    // Each case gives the stored text for the three prefs and whether its box should end up
    // ticked. Only a case-insensitive "true" ticks, so "yes" and "1" stay unticked.
    struct Case {
        QString smtp, pop, remember;
        bool smtpTicked, popTicked, rememberTicked;
    };
    const Case cases[] = {
        {"true", "false", "false", true, false, false},
        {"TRUE", "True", "tRuE", true, true, true},
        {"false", "yes", "1", false, false, false},
    };
    for (const Case& c : cases) {
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'SMTPauthentication'", {c.smtp});
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'POPauthentication'", {c.pop});
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'EmailPassRemember'", {c.remember});
        frmEmail* window = openEmail();
        EXPECT_EQ(window->optAuthentication->isChecked(), c.smtpTicked) << c.smtp.toStdString();
        EXPECT_EQ(window->optPOPauthentication->isChecked(), c.popTicked) << c.pop.toStdString();
        EXPECT_EQ(window->chkPassword->isChecked(), c.rememberTicked) << c.remember.toStdString();
        // Closing makes the next openEmail load again from the prefs changed above.
        closeEmail();
    }
}

TEST_F(EmailWindowTest, Reopening_KeepsWhatWasTypedUntilClosed)
{
    frmEmail* window = openEmail();
    window->txtSubject->setText("Sunday");
    // Pressing the main window's button while the window is open must bring back the same instance
    // with the typed subject; only closeEmail discards it.
    mdi().cmdEmail_Click();
    EXPECT_EQ(openEmail(), window);
    EXPECT_EQ(window->txtSubject->text(), "Sunday");
    closeEmail();
    EXPECT_EQ(openEmail()->txtSubject->text(), "");
}

// ---------------------------------------------------------------- recipients

TEST_F(EmailWindowTest, Recipients_ClickAddsRemovesAndHeaderClicksDoNothing)
{
    addPerson("Ann", "Lee", "ann@example.org");
    addPerson("Cy", "Moss", "cy@example.org");
    frmEmail* window = openEmail();
    // Showing and settling gives the grid a layout, so visualRect returns a real cell. Row index 1
    // in the view is the second person, Cy Moss.
    window->showChild();
    settle();

    // A real click on the second address-book row.
    const QRect cell = window->fpEmail->visualRect(window->fpEmail->grid().index(1, 0));
    QTest::mouseClick(window->fpEmail->viewport(), Qt::LeftButton, {}, cell.center());
    // The handlers take (column, row), with row 0 the header: row 1 adds Ann and row 2 adds Cy
    // again, since duplicates are allowed, while row 0 adds nothing.
    window->fpEmail_Click(1, 1);
    window->fpEmail_Click(1, 2);
    window->fpEmail_Click(1, 0);
    EXPECT_EQ(names(*window->fpTo), (QStringList{"Cy Moss", "Ann Lee", "Cy Moss"}));

    // A header click removes nothing; row 1 removes the first recipient, the Cy Moss added by the
    // mouse.
    window->fpTo_Click(1, 0);
    window->fpTo_Click(1, 1);
    EXPECT_EQ(names(*window->fpTo), (QStringList{"Ann Lee", "Cy Moss"}));
}

TEST_F(EmailWindowTest, AllButton_ReplacesRecipientsWithAddressBookThenEmptiesThem)
{
    addPerson("Ann", "Lee", "ann@example.org");
    addPerson("Cy", "Moss", "cy@example.org");
    frmEmail* window = openEmail();
    // Three copies of Cy Moss, so the check below shows that the All button replaces the list
    // rather than appending to it.
    window->fpEmail_Click(1, 2);
    window->fpEmail_Click(1, 2);
    window->fpEmail_Click(1, 2);

    // The first click copies the whole address book and turns the caption's arrow around.
    window->Label5_Click();
    EXPECT_EQ(names(*window->fpTo), (QStringList{"Ann Lee", "Cy Moss"}));
    EXPECT_EQ(window->Label5->text(), "All <=");

    // Even with a recipient added after the copy, the next click empties the list and turns the
    // arrow back.
    window->fpEmail_Click(1, 1);
    window->Label5_Click();
    EXPECT_EQ(window->fpTo->maxRows(), 0);
    EXPECT_EQ(window->Label5->text(), "All =>");
}

// ---------------------------------------------------------------- attachments

TEST_F(EmailWindowTest, Browse_AppendsEveryChosenPathAfterThoseListed)
{
    // The chosen files are created under home, so the dialog seam returns paths that exist.
    QDir(home()).mkpath("photos");
    const QStringList files = {path("photos/a.jpg"), path("photos/b.jpg"), path("photos/c.jpg")};
    for (const QString& file : files) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    frmEmail* window = openEmail();
    // A path already listed must stay first, with ';' between it and each chosen path.
    window->txtAttach->setText("/tmp/first.pdf");
    dialog.chooseMany(files);
    window->cmdBrowse_Click();
    EXPECT_EQ(window->txtAttach->text(), "/tmp/first.pdf;" + files.join(';'));
    ASSERT_EQ(dialog.shown().size(), 1u);
    const CommonDialogSeam::Request& shown = dialog.shown().front();
    EXPECT_EQ(shown.title, "Select File Attachment(s)");
    // The flags and filter are checked as the exact values the window passes to the dialog.
    EXPECT_EQ(shown.flags, 788996);
    EXPECT_EQ(shown.fileName, "");
    EXPECT_TRUE(shown.filter.startsWith("All Files (*.*)|*.*|HTML Files")) << shown.filter.toStdString();

    // A cancelled dialog leaves the attachment text as it was.
    dialog.cancel();
    window->cmdBrowse_Click();
    EXPECT_EQ(window->txtAttach->text(), "/tmp/first.pdf;" + files.join(';'));
}

// ---------------------------------------------------------------- stored options

TEST_F(EmailWindowTest, KeptMailValues_StoredOnLeavingTheSettingsPanelOrOnSend)
{
    addPerson("Ann", "Lee", "ann@example.org");
    // Each case is one way of leaving the settings panel, and every one of them must store the
    // five mail values.
    struct Case {
        const char* name;
        std::function<void(frmEmail*)> leave;
    };
    const Case cases[] = {
        {"panel's close button", [](frmEmail* w) { w->cmdCloseConfig_Click(); }},
        {"Config again", [](frmEmail* w) { w->cmdConfig_Click(); }},
        {"Send without a sender",
         [this](frmEmail* w) {
             w->txtFrom->clear();
             // Clearing the sender makes Send refuse with a message, so the sender stored is the
             // empty text.
             msgBox.expect("Please fill in all email fields", vbOK, "Missing Information");
             w->cmdSend_Click();
         }},
        {"Send without a recipient",
         [this](frmEmail* w) {
             // With a sender but no recipients, Send refuses with its own message and does not
             // start sending.
             msgBox.expect("Select at least one recipient.", vbOK, "Quirevale");
             w->cmdSend_Click();
         }},
    };
    // Numbering each pass gives distinct values, so values stored by an earlier case cannot
    // satisfy a later check.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QString::number(++n);
        frmEmail* window = openEmail();
        window->cmdConfig_Click();
        window->txtServer->setText("smtp" + tag + ".example.org:587");
        window->txtPopServer->setText("pop" + tag + ".example.org");
        window->txtFrom->setText("leader" + tag + "@example.org");
        window->txtFromName->setText("Leader " + tag);
        window->txtUserName->setText("user" + tag);
        c.leave(window);
        EXPECT_FALSE(window->isSending());
        // Captured because the third case clears the sender; the reopened window must show
        // whatever the box held at close.
        const QString from = window->txtFrom->text();
        closeEmail();

        window = openEmail();
        EXPECT_EQ(window->txtServer->text(), "smtp" + tag + ".example.org:587");
        EXPECT_EQ(window->txtPopServer->text(), "pop" + tag + ".example.org");
        EXPECT_EQ(window->txtFrom->text(), from);
        EXPECT_EQ(window->txtFromName->text(), "Leader " + tag);
        EXPECT_EQ(window->txtUserName->text(), "user" + tag);
        closeEmail();
    }
}

TEST_F(EmailWindowTest, AuthenticationBoxes_StoreTheirStateOnCompletedClickOrKeyPress)
{
    frmEmail* window = openEmail();
    window->showChild();
    // The settings panel must be visible, because QTest input reaches only shown widgets.
    window->cmdConfig_Click();
    settle();
    ASSERT_FALSE(window->frmConfig->isHidden());

    // Each completed click stores the new state at once as "true" or "false".
    QTest::mouseClick(window->optAuthentication, Qt::LeftButton);
    EXPECT_TRUE(window->optAuthentication->isChecked());
    EXPECT_EQ(pref("SMTPauthentication"), "true");
    QTest::mouseClick(window->optAuthentication, Qt::LeftButton);
    EXPECT_EQ(pref("SMTPauthentication"), "false");

    // Space toggles a check box as well and stores its state the same way.
    QTest::keyClick(window->optPOPauthentication, Qt::Key_Space);
    EXPECT_TRUE(window->optPOPauthentication->isChecked());
    EXPECT_EQ(pref("POPauthentication"), "true");

    // A press that is not completed changes nothing.
    QTest::mousePress(window->optAuthentication, Qt::LeftButton);
    EXPECT_EQ(pref("SMTPauthentication"), "false");
    // Releasing at (-50, -50), outside the box, cancels the press: no toggle and no stored change.
    QTest::mouseRelease(window->optAuthentication, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(pref("SMTPauthentication"), "false");
    EXPECT_FALSE(window->optAuthentication->isChecked());

    // Closing the panel passes the box states to the mail component: SMTP was clicked twice, so
    // false, and POP once, so true.
    window->cmdCloseConfig_Click();
    EXPECT_TRUE(window->frmConfig->isHidden());
    EXPECT_FALSE(window->poSendMail->smtpAuthentication());
    EXPECT_TRUE(window->poSendMail->popAuthentication());
}

TEST_F(EmailWindowTest, RememberPassword_StoresOnlyTheProtectedFormAndFillsTheBoxNextTime)
{
    const QString password = "Choir&Organ;42";
    frmEmail* window = openEmail();
    window->showChild();
    window->txtPassword->setText(password);
    QTest::mouseClick(window->chkPassword, Qt::LeftButton);
    EXPECT_EQ(pref("EmailPassRemember"), "true");
    // The pref holds only the protected form, never the typed text.
    const QString stored = pref("EmailPassword");
    EXPECT_TRUE(SecretStore::isProtected(stored));
    EXPECT_FALSE(stored.contains(password));

    closeEmail();
    window = openEmail();
    EXPECT_TRUE(window->chkPassword->isChecked());
    EXPECT_EQ(window->txtPassword->text(), password);

    window->showChild();
    // Unticking clears the flag but leaves the protected password stored; the next open ignores it
    // and shows an empty box.
    QTest::mouseClick(window->chkPassword, Qt::LeftButton);
    EXPECT_EQ(pref("EmailPassRemember"), "false");
    EXPECT_EQ(pref("EmailPassword"), stored) << "dropping the flag leaves the stored password";
    closeEmail();
    window = openEmail();
    EXPECT_FALSE(window->chkPassword->isChecked());
    EXPECT_EQ(window->txtPassword->text(), "");

    // No copy of the password in clear anywhere in the program folder or the settings.
    for (const QString& folder : {home(), settingsFolder()}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
        }
    }
}

TEST_F(EmailWindowTest, RememberPassword_WithEmptyPasswordIsRefusedAndLeavesTheBoxUnticked)
{
    frmEmail* window = openEmail();
    window->showChild();
    // With no password typed, the tick is refused with a critical message and nothing is stored.
    msgBox.expect("Please provide the password to remember.", vbOK, "Quirevale");
    QTest::mouseClick(window->chkPassword, Qt::LeftButton);
    EXPECT_FALSE(window->chkPassword->isChecked());
    EXPECT_EQ(pref("EmailPassRemember"), "false");
    EXPECT_EQ(pref("EmailPassword"), "");
    EXPECT_EQ(msgBox.shown().back().icon(), vbCritical);
}

TEST_F(EmailWindowTest, StoredPassword_ThatWillNotDecipherLeavesTheBoxEmpty)
{
    // Protected under the current key, then the key folder is switched so that unprotect cannot
    // recover it.
    const QString underOldKey = SecretStore::protect("secret-under-old-key");
    QTemporaryDir otherKeys;
    useKeyFolder(otherKeys.path());
    exec("UPDATE prefs SET var_value = 'true' WHERE var_name = 'EmailPassRemember'");
    exec("UPDATE prefs SET var_value = ? WHERE var_name = 'EmailPassword'", {underOldKey});
    frmEmail* window = openEmail();
    EXPECT_EQ(window->txtPassword->text(), "");
    // The flag alone keeps the box ticked even though no password could be read.
    EXPECT_TRUE(window->chkPassword->isChecked());

    // A value that does not parse as a protected form also leaves the box empty.
    exec("UPDATE prefs SET var_value = ? WHERE var_name = 'EmailPassword'", {"qvp1:not base64 at all"});
    closeEmail();
    EXPECT_EQ(openEmail()->txtPassword->text(), "");
}

TEST_F(EmailWindowTest, StoredPassword_KeptInClearIsUsedAndStoredProtectedAtOnce)
{
    // A password stored as plain text, with the remember flag set.
    exec("UPDATE prefs SET var_value = 'true' WHERE var_name = 'EmailPassRemember'");
    exec("UPDATE prefs SET var_value = 'old-plain-pass' WHERE var_name = 'EmailPassword'");
    frmEmail* window = openEmail();
    EXPECT_EQ(window->txtPassword->text(), "old-plain-pass");
    // Opening rewrites the pref in protected form at once, and it unprotects to the same text.
    const QString stored = pref("EmailPassword");
    EXPECT_TRUE(SecretStore::isProtected(stored));
    EXPECT_EQ(SecretStore::unprotect(stored).value_or(QString()), "old-plain-pass");
}

TEST_F(EmailWindowTest, RememberPassword_WithoutAKeyIsRefusedWithAMessage)
{
    // The key folder would have to lie under a plain file.
    QFile blocker(path("not a folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The key folder cannot be created because its parent is a file, so protecting fails, the tick
    // is refused and nothing is stored.
    useKeyFolder(path("not a folder/keys"));
    frmEmail* window = openEmail();
    window->showChild();
    window->txtPassword->setText("secret");
    msgBox.expect("The password could not be remembered.");
    QTest::mouseClick(window->chkPassword, Qt::LeftButton);
    EXPECT_FALSE(window->chkPassword->isChecked());
    EXPECT_EQ(pref("EmailPassRemember"), "false");
    EXPECT_EQ(pref("EmailPassword"), "");
}

}  // namespace
