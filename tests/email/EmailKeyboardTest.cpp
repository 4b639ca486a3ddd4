/*
 * Checks that the e-mail window can be used from the keyboard alone. The window is opened through
 * the main window's e-mail command, with two people in the roster. A parameterised test compares
 * the Tab order of the message view, the settings panel and the note panel with expected lists.
 * Another test picks recipients and types the message using only Enter and Tab.
 */
#include "EmailFixture.h"

#include "platform/ui/PictureBox.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

using namespace KeyboardUser;

class EmailKeyboard : public EmailFixture {
public:
    void SetUp() override
    {
        EmailFixture::SetUp();
        // The main MDI window is made active first, so key presses reach its child windows.
        ASSERT_NO_FATAL_FAILURE(activate(&mdi()));
        addPerson("Ann", "Lee", "ann@example.org");
        addPerson("Cy", "Moss", "cy@example.org");
    }

    frmEmail* open()
    {
        mdi().cmdEmail_Click();
        // The window opened by the command is found through the registry.
        return WindowRegistry::instance().find<frmEmail>();
    }
};

using TabCase = TabOrderCase<EmailKeyboard>;

class EmailTabOrder : public EmailKeyboard, public ::testing::WithParamInterface<TabCase> {};

// Top left to bottom right; a shown panel's controls come right after the button that shows it, the
// panel's close button last.
TEST_P(EmailTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EmailTabOrder,
    ::testing::Values(
        TabCase{"Message",
                [](EmailKeyboard& t) -> std::vector<QWidget*> {
                    frmEmail* w = t.open();
                    // The list ends with the first control again, so the walk is expected to come
                    // back round to it.
                    return {w->cmdConfig, w->txtUserName, w->txtPassword, w->chkPassword, w->txtSubject,
                            w->txtMsg,    w->txtAttach,   w->cmdBrowse,   w->Label5,      w->fpEmail,
                            w->fpTo,      w->cmdSend,     w->lstStatus,   w->cmdConfig};
                }},
        TabCase{"Settings",
                [](EmailKeyboard& t) -> std::vector<QWidget*> {
                    frmEmail* w = t.open();
                    // Opening the settings panel changes which controls take Tab.
                    w->cmdConfig_Click();
                    return {w->cmdConfig,         w->txtServer,            w->txtPopServer,   w->txtFromName,
                            w->txtFrom,           w->optAuthentication,    w->optPOPauthentication,
                            w->cmdCloseConfig,    w->chkPassword};  // what the panel hides wholly takes no Tab
                }},
        TabCase{"Note",
                [](EmailKeyboard& t) -> std::vector<QWidget*> {
                    frmEmail* w = t.open();
                    // The note button is shown by hand because a plain opening leaves it hidden.
                    w->cmdAddNote->show();
                    w->cmdAddNote_Click();
                    return {w->txtSubject,    w->cmdAddNote,   w->txtNote,      w->cmdAttachNote,
                            w->cmdCancelNote, w->cmdClearNote, w->cmdCloseNote, w->txtAttach};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter on a name of the address book adds it, Enter on a recipient removes it, Enter on "All =>" takes
// everyone; Tab in the message goes on rather than into the text.
TEST_F(EmailKeyboard, RecipientsChosenWithTheKeyboard)
{
    frmEmail* w = open();
    tabWalk(w->txtMsg, 0);
    QTest::keyClicks(w->txtMsg, "Rehearsal at 7");
    // Tab moves focus on to the attachment box and leaves the typed text as it was.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txtAttach);
    EXPECT_EQ(w->txtMsg->toPlainText(), "Rehearsal at 7");

    tabWalk(w->fpEmail, 0);
    // Row 2 holds the second roster entry, which Enter then moves into the recipients.
    w->fpEmail->setActiveCell(1, 2);
    press(Qt::Key_Return);
    EXPECT_EQ(names(*w->fpTo), QStringList({"Cy Moss"}));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->fpTo);
    w->fpTo->setActiveCell(1, 1);
    // Enter on the only recipient row removes it, leaving the list empty.
    press(Qt::Key_Return);
    EXPECT_EQ(names(*w->fpTo), QStringList());

    tabWalk(w->Label5, 0);
    // Enter on the all control adds both people, in roster order.
    press(Qt::Key_Return);
    EXPECT_EQ(names(*w->fpTo), QStringList({"Ann Lee", "Cy Moss"}));
}

}  // namespace
