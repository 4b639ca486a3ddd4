/*
 * An e-mail window that lays out its controls at fixed twip positions, connects each control to
 * its handler, and on load fills an address list from the personell table and restores ticked
 * options and the remembered password from prefs. Clicking names moves them between the
 * address-book list and the recipient list. Send matches each recipient name back to the roster's
 * addresses, turns a typed body into HTML and hands the message to the MailSender that Form_Load
 * creates; that component's signals then report progress, status, success or failure. The sending_
 * flag and busy_ pointer mark a send from its start in cmdSend_Click until endSend. The note panel
 * rewrites the hand-over file through HandOverFile and reloads the message box from it.
 */
#include "email/frmEmail.h"

#include "common/Prefs.h"
#include "email/HandOverFile.h"
#include "platform/ui/CoveringPanel.h"
#include "platform/ui/Handler.h"
#include "platform/core/Failure.h"
#include "platform/grid/fpSpread.h"
#include "platform/mail/MailSender.h"
#include "platform/protect/SecretStore.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

namespace {

// Label5 shows one of these two captions. Label5_Click compares the caption case-insensitively to
// decide whether to copy every name or to empty the recipient list.
const QString allTo = QStringLiteral("All =>");
const QString allFrom = QStringLiteral("All <=");
// Put in front of every failure message: a refused start, an exception thrown by startSend, and
// the SendFailed signal.
const QString failedPrefix = QStringLiteral("Your attempt to send mail failed for the following reason(s): \r\n");

// All layout numbers in this file are twips; each of the four is converted separately by
// Twips::toPixels.
void at(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// Plain text, so a caption is never read as markup.
QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// A tooltip is set only when one is given.
QPushButton* flatButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip = QString())
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QPushButton* closeButton(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    button->setToolTip(QStringLiteral("Close"));
    return button;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A multi-line box whose text is taken as it stands, HTML source included.
QTextEdit* plainBox(QWidget* parent, const QString& name)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setAcceptRichText(false);
    return box;
}

// One read-only column without row headers. Row 0 holds the header at column 1, and names go in
// rows 1 to maxRows. The list starts with one empty row, which fillAddressBook fills first and
// Form_Load removes from the recipient list.
fpSpread* nameList(QWidget* parent, const QString& name, const QString& header)
{
    auto* list = new fpSpread(parent);
    list->setObjectName(name);
    list->setMaxCols(1);
    list->setMaxRows(1);
    list->setColWidth(1, 20);
    list->setText(1, 0, header);
    list->setDisplayRowHeaders(false);
    list->setEditable(false);
    return list;
}

// Only "true", in any letter case, counts as ticked; any other stored value, empty included, reads
// as unticked.
bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Writes the spelling that isTrue reads back.
QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// One personell row: "fName lName" as the list shows it, and the e-mail column trimmed.
struct RosterEntry {
    QString displayName;
    QString email;
};

}  // namespace

// Builds and places every control and connects the handlers. The mail component is created later,
// in Form_Load, so poSendMail stays null until then and handlers that use it need Form_Load to
// have run.
frmEmail::frmEmail()
{
    setWindowTitle(QStringLiteral("e-Mail Package"));
    setFixedSize(Twips::toPixels(6615), Twips::toPixels(8700));
    // The twip layout was drawn for a small 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Username:"));
    at(Label1, 1320, 315, 1000, 255);
    txtUserName = textBox(this, QStringLiteral("txtUserName"));
    at(txtUserName, 2340, 285, 1830, 285);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Password:"));
    at(Label2, 1320, 690, 1000, 255);
    txtPassword = textBox(this, QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    at(txtPassword, 2325, 660, 1830, 285);
    chkPassword = checkBox(this, QStringLiteral("chkPassword"), QStringLiteral("Remember Password"));
    at(chkPassword, 4395, 720, 2205, 255);
    cmdConfig = flatButton(this, QStringLiteral("cmdConfig"), QStringLiteral("Config"));
    at(cmdConfig, 5655, 0, 840, 300);

    lblSubject = label(this, QStringLiteral("lblSubject"), QStringLiteral("Subject"));
    at(lblSubject, 300, 1260, 1000, 255);
    txtSubject = textBox(this, QStringLiteral("txtSubject"));
    at(txtSubject, 1350, 1260, 3855, 285);
    lblMsg = label(this, QStringLiteral("lblMsg"), QStringLiteral("Message"));
    at(lblMsg, 300, 1740, 1000, 255);
    txtMsg = plainBox(this, QStringLiteral("txtMsg"));
    at(txtMsg, 1305, 1740, 3930, 2025);
    cmdAddNote = flatButton(this, QStringLiteral("cmdAddNote"), QStringLiteral("+ Note"),
                            QStringLiteral("Add a note to the top of the email."));
    at(cmdAddNote, 5340, 1635, 840, 300);

    lblAttach = label(this, QStringLiteral("lblAttach"), QStringLiteral("Attachment"));
    at(lblAttach, 300, 4095, 1050, 255);
    txtAttach = textBox(this, QStringLiteral("txtAttach"));
    at(txtAttach, 1365, 4065, 3765, 285);
    cmdBrowse = flatButton(this, QStringLiteral("cmdBrowse"), QStringLiteral("Browse"),
                           QStringLiteral("Attach File: Attach as many as you want."));
    at(cmdBrowse, 5370, 4065, 840, 300);

    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Recipient(s):"));
    at(Label3, 165, 4470, 1095, 255);
    fpEmail = nameList(this, QStringLiteral("fpEmail"), QStringLiteral("Address Book"));
    at(fpEmail, 345, 4785, 2670, 1725);
    // A picture box used as a button: it has a text caption and a pointing-hand cursor, and a
    // click toggles between adding all names and removing all names.
    Label5 = new PictureBox(allTo, this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setCursor(Qt::PointingHandCursor);
    at(Label5, 2745, 4485, 1140, 255);
    fpTo = nameList(this, QStringLiteral("fpTo"), QStringLiteral("Recipients"));
    at(fpTo, 3495, 4800, 2670, 1725);

    cmdSend = flatButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
    at(cmdSend, 2790, 6660, 840, 300);
    lblStatus = label(this, QStringLiteral("lblStatus"), QStringLiteral("Status"));
    at(lblStatus, 300, 7110, 1000, 255);
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    at(lstStatus, 1380, 7110, 3870, 810);
    lblProgress = label(this, QStringLiteral("lblProgress"), QStringLiteral("Progress  "));
    at(lblProgress, 60, 8115, 6300, 255);
    // Hidden; cmdSend_Click puts a copy of a typed, non-HTML body here before converting it.
    txtTemp = plainBox(this, QStringLiteral("txtTemp"));
    txtTemp->hide();

    // The settings panel sits over the top of the form and stays hidden until cmdConfig shows it.
    frmConfig = new QFrame(this);
    CoveringPanel::watch(frmConfig);
    frmConfig->setObjectName(QStringLiteral("frmConfig"));
    frmConfig->setFrameShape(QFrame::Box);
    frmConfig->setAutoFillBackground(true);
    at(frmConfig, 1320, 0, 3750, 2385);
    Label4 = label(frmConfig, QStringLiteral("Label4"),
                   QStringLiteral("Enter information below to configure your connection.  See Help for more "
                                  "information."));
    Label4->setWordWrap(true);
    QFont smaller = Label4->font();
    smaller.setPointSizeF(7);
    Label4->setFont(smaller);
    at(Label4, 60, 30, 3240, 480);
    // The four captions reach up to their boxes, so that "Sender Name" has room.
    lblServer = label(frmConfig, QStringLiteral("lblServer"), QStringLiteral("SMTP Server"));
    at(lblServer, 45, 555, 1125, 255);
    txtServer = textBox(frmConfig, QStringLiteral("txtServer"));
    at(txtServer, 1170, 525, 2445, 285);
    lblPopServer = label(frmConfig, QStringLiteral("lblPopServer"), QStringLiteral("POP3 Server"));
    at(lblPopServer, 45, 855, 1125, 255);
    txtPopServer = textBox(frmConfig, QStringLiteral("txtPopServer"));
    at(txtPopServer, 1170, 825, 2445, 285);
    lblFromName = label(frmConfig, QStringLiteral("lblFromName"), QStringLiteral("Sender Name"));
    at(lblFromName, 45, 1155, 1125, 255);
    txtFromName = textBox(frmConfig, QStringLiteral("txtFromName"));
    at(txtFromName, 1170, 1125, 2445, 285);
    lblFrom = label(frmConfig, QStringLiteral("lblFrom"), QStringLiteral("Sender Email"));
    at(lblFrom, 45, 1455, 1125, 255);
    txtFrom = textBox(frmConfig, QStringLiteral("txtFrom"));
    at(txtFrom, 1170, 1425, 2445, 285);
    optAuthentication = checkBox(frmConfig, QStringLiteral("optAuthentication"),
                                 QStringLiteral("Use SMTP Authentication"));
    at(optAuthentication, 780, 1770, 2700, 255);
    optPOPauthentication = checkBox(frmConfig, QStringLiteral("optPOPauthentication"),
                                    QStringLiteral("Use POP Authentication"));
    at(optPOPauthentication, 780, 2040, 2700, 255);
    cmdCloseConfig = closeButton(frmConfig, QStringLiteral("cmdCloseConfig"));
    at(cmdCloseConfig, 3330, 0, 345, 345);
    frmConfig->hide();

    frmNote = new QFrame(this);
    CoveringPanel::watch(frmNote);
    frmNote->setObjectName(QStringLiteral("frmNote"));
    frmNote->setFrameShape(QFrame::Box);
    frmNote->setAutoFillBackground(true);
    at(frmNote, 1155, 1650, 4185, 2340);
    Label6 = label(frmNote, QStringLiteral("Label6"),
                   QStringLiteral("Add a note to the top of your email by typing below and clicking \"Add\"."));
    Label6->setWordWrap(true);
    at(Label6, 60, 60, 3600, 420);
    txtNote = plainBox(frmNote, QStringLiteral("txtNote"));
    at(txtNote, 60, 510, 4065, 1290);
    cmdAttachNote = flatButton(frmNote, QStringLiteral("cmdAttachNote"), QStringLiteral("Add"));
    at(cmdAttachNote, 360, 1920, 840, 300);
    cmdCancelNote = flatButton(frmNote, QStringLiteral("cmdCancelNote"), QStringLiteral("Cancel"));
    at(cmdCancelNote, 1680, 1920, 840, 300);
    cmdClearNote = flatButton(frmNote, QStringLiteral("cmdClearNote"), QStringLiteral("Clear"));
    at(cmdClearNote, 3000, 1920, 840, 300);
    cmdCloseNote = closeButton(frmNote, QStringLiteral("cmdCloseNote"));
    at(cmdCloseNote, 3780, 0, 345, 345);
    frmNote->hide();

    cmdAddNote->hide();

    // Tab goes on to the next control, as in any form, rather than into the text.
    txtMsg->setTabChangesFocus(true);
    txtNote->setTabChangesFocus(true);
    // A panel's controls follow the button that shows it, where the panel stands.
    TabOrder::set({cmdConfig, txtServer, txtPopServer, txtFromName, txtFrom, optAuthentication, optPOPauthentication,
                   cmdCloseConfig, txtUserName, txtPassword, chkPassword, txtSubject, cmdAddNote, txtNote,
                   cmdAttachNote, cmdCancelNote, cmdClearNote, cmdCloseNote, txtMsg, txtAttach, cmdBrowse, Label5,
                   fpEmail, fpTo, cmdSend, lstStatus});

    // fpSpread clicks pass the clicked column and row; both list handlers look only at the row.
    connectHandler(fpEmail, &fpSpread::Click, this, &frmEmail::fpEmail_Click);
    connectHandler(fpTo, &fpSpread::Click, this, &frmEmail::fpTo_Click);
    connectHandler(Label5, &PictureBox::clicked, this, &frmEmail::Label5_Click);
    connectHandler(cmdBrowse, &QPushButton::clicked, this, &frmEmail::cmdBrowse_Click);
    connectHandler(cmdConfig, &QPushButton::clicked, this, &frmEmail::cmdConfig_Click);
    connectHandler(cmdCloseConfig, &QPushButton::clicked, this, &frmEmail::cmdCloseConfig_Click);
    // clicked() comes only from the user's completed click or key press, after
    // the box has changed, and never from the program's own setChecked().
    connectHandler(optAuthentication, &QCheckBox::clicked, this, &frmEmail::optAuthentication_Click);
    connectHandler(optPOPauthentication, &QCheckBox::clicked, this, &frmEmail::optPOPauthentication_Click);
    connectHandler(chkPassword, &QCheckBox::clicked, this, &frmEmail::chkPassword_Click);
    connectHandler(cmdSend, &QPushButton::clicked, this, &frmEmail::cmdSend_Click);
    connectHandler(cmdAddNote, &QPushButton::clicked, this, &frmEmail::cmdAddNote_Click);
    connectHandler(cmdAttachNote, &QPushButton::clicked, this, &frmEmail::cmdAttachNote_Click);
    connectHandler(cmdClearNote, &QPushButton::clicked, this, &frmEmail::cmdClearNote_Click);
    connectHandler(cmdCancelNote, &QPushButton::clicked, this, &frmEmail::cmdCancelNote_Click);
    connectHandler(cmdCloseNote, &QPushButton::clicked, this, &frmEmail::cmdCloseNote_Click);
}

frmEmail::~frmEmail() = default;

// The order matters. The address book is filled before the recipient list is cut to zero rows, so
// the first name picked lands in row 1. The text boxes take the component's values before
// readStoredOptions sets the check boxes and the password.
void frmEmail::Form_Load()
{
    place();
    fpEmail->setActiveCell(0, 0);
    fpTo->setActiveCell(0, 0);
    fillAddressBook();
    fpEmail->setActiveCell(0, 0);
    fpTo->setMaxRows(0);

    // Owned by the window through its Qt parent and kept until the window closes.
    poSendMail = new MailSender(this);
    connectHandler(poSendMail, &MailSender::Progress, this, &frmEmail::poSendMail_Progress);
    connectHandler(poSendMail, &MailSender::SendFailed, this, &frmEmail::poSendMail_SendFailed);
    connectHandler(poSendMail, &MailSender::SendSuccesful, this, &frmEmail::poSendMail_SendSuccesful);
    connectHandler(poSendMail, &MailSender::Status, this, &frmEmail::poSendMail_Status);
    // endSend is also called straight from cmdSend_Click's failure paths; its sending_ guard lets
    // it run once per send.
    connectHandler(poSendMail, &MailSender::finished, this, &frmEmail::endSend);
    txtServer->setText(poSendMail->smtpServer());
    txtPopServer->setText(poSendMail->pop3Server());
    txtFrom->setText(poSendMail->senderAddress());
    txtFromName->setText(poSendMail->senderDisplayName());
    txtUserName->setText(poSendMail->userName());

    readStoredOptions();
}

// Only people with a non-blank address are listed; names come from fName and lName joined by a
// space. For example, four people of whom one has a blank address give rows 1 to 3 and maxRows 3.
void frmEmail::fillAddressBook()
{
    // The list starts with one empty row; the first name goes into it.
    int filled = 0;
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT fName, lName, email FROM personell"));
    for (; !rs.atEnd(); rs.next()) {
        if (rs.text(QStringLiteral("email")).trimmed().isEmpty())
            continue;
        ++filled;
        // The list grows one row at a time. Because it starts with one row, the first name does
        // not grow it.
        if (filled > fpEmail->maxRows())
            fpEmail->setMaxRows(filled);
        fpEmail->setText(1, filled,
                         rs.text(QStringLiteral("fName")) + QLatin1Char(' ') + rs.text(QStringLiteral("lName")));
    }
}

// Reads every prefs row and matches names case-insensitively; if a name appears twice, the later
// row wins. The password is dealt with after the loop, so it does not matter whether
// EmailPassRemember comes before or after EmailPassword.
void frmEmail::readStoredOptions()
{
    bool remember = false;
    QString stored;
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM prefs"));
    for (; !rs.atEnd(); rs.next()) {
        const QString name = rs.text(QStringLiteral("var_name"));
        const QString value = rs.text(QStringLiteral("var_value"));
        if (name.compare(QLatin1String("POPauthentication"), Qt::CaseInsensitive) == 0) {
            optPOPauthentication->setChecked(isTrue(value));
        } else if (name.compare(QLatin1String("SMTPauthentication"), Qt::CaseInsensitive) == 0) {
            optAuthentication->setChecked(isTrue(value));
        } else if (name.compare(QLatin1String("EmailPassRemember"), Qt::CaseInsensitive) == 0) {
            remember = isTrue(value);
            chkPassword->setChecked(remember);
        } else if (name.compare(QLatin1String("EmailPassword"), Qt::CaseInsensitive) == 0) {
            stored = value;
        }
    }
    // No stored password: the box stays as Form_Load left it.
    if (stored.isEmpty())
        return;
    // A protected value is decrypted into the box only while "Remember Password" is stored as
    // true; otherwise it stays stored but unused.
    if (SecretStore::isProtected(stored)) {
        // A value made under another key, or damaged, leaves the box empty.
        if (remember)
            txtPassword->setText(SecretStore::unprotect(stored).value_or(QString()));
        return;
    }
    // A password the program once kept in clear is taken as typed and stored
    // protected at once, so that it does not stay readable in the database.
    if (remember)
        txtPassword->setText(stored);
    QString protectedForm;
    try {
        protectedForm = SecretStore::protect(stored);
    } catch (const Failure&) {
        // Without a key the value stays as it was; ticking "Remember Password"
        // again says why.
        return;
    }
    // Overwrites the clear value with its protected form, whether or not "Remember Password" is
    // ticked.
    Prefs::set(dbConnection, QStringLiteral("EmailPassword"), protectedForm);
}

// Row 0 (the header) and rows past the end are ignored. The name is appended without checking
// whether it is already listed. For example, with fpTo at 2 rows, clicking fpEmail row 3 makes
// fpTo 3 rows and puts that name in row 3.
void frmEmail::fpEmail_Click(int col, int row)
{
    if (row < 1 || row > fpEmail->maxRows())
        return;
    const int at = fpTo->maxRows() + 1;
    fpTo->setMaxRows(at);
    fpTo->setText(1, at, fpEmail->text(1, row));
}

// Removes the clicked recipient and lowers the row count by one, so the list shrinks with each
// removal.
void frmEmail::fpTo_Click(int col, int row)
{
    if (row < 1 || row > fpTo->maxRows())
        return;
    fpTo->deleteRows(row, 1);
    fpTo->setMaxRows(fpTo->maxRows() - 1);
}

// "All =>" makes fpTo the same length as the address book and overwrites each of its rows with the
// book's names, so earlier single picks are replaced. The other caption clears every cell and
// empties the list. Single clicks on names do not change the caption.
void frmEmail::Label5_Click()
{
    if (Label5->text().compare(allTo, Qt::CaseInsensitive) == 0) {
        fpTo->setMaxRows(fpEmail->maxRows());
        for (int row = 1; row <= fpEmail->maxRows(); ++row)
            fpTo->setText(1, row, fpEmail->text(1, row));
        Label5->setText(allFrom);
    } else {
        fpTo->clearRange(-1, -1, -1, -1);
        fpTo->setMaxRows(0);
        Label5->setText(allTo);
    }
}

// Uses the MDI window's shared dialog. With CancelError set, ShowOpen returns false on cancel and
// the attachment box is left unchanged.
void frmEmail::cmdBrowse_Click()
{
    CommonDialog& cd = frmMDI::instance()->cd;
    cd.FileName.clear();
    cd.CancelError = true;
    cd.Filter = QStringLiteral(
        "All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|Images (*.bmp;*.jpg;*.gif)|"
        "*.bmp;*.jpg;*.gif");
    cd.FilterIndex = 1;
    cd.DialogTitle = QStringLiteral("Select File Attachment(s)");
    cd.MaxFileSize = 32767;
    cd.Flags = 788996;
    if (!cd.ShowOpen())
        return;
    // Picked paths are added after any already listed, joined by ";", the separator the send later
    // sets as the component's list delimiter. For example, "a.txt" plus picks "b.png" and "c.pdf"
    // gives "a.txt;b.png;c.pdf".
    QString list = txtAttach->text();
    for (const QString& path : cd.FileNames())
        list = list.isEmpty() ? path : list + QLatin1Char(';') + path;
    txtAttach->setText(list);
}

// Copies the two authentication ticks to the component. It is called when the settings panel opens
// or closes and before each send, so the component gets the current ticks.
void frmEmail::passAuthenticationOptions()
{
    poSendMail->setSmtpAuthentication(optAuthentication->isChecked());
    poSendMail->setPopAuthentication(optPOPauthentication->isChecked());
}

// The five values the mail component keeps, stored at once: a send that
// fails, or never starts, must not lose what the user set up.
void frmEmail::keepMailSettings()
{
    poSendMail->setSmtpServer(txtServer->text());
    poSendMail->setPop3Server(txtPopServer->text());
    poSendMail->setSenderAddress(txtFrom->text());
    poSendMail->setSenderDisplayName(txtFromName->text());
    poSendMail->setUserName(txtUserName->text());
    // Persists the five values through the component itself, not through prefs.
    poSendMail->saveSettings();
}

// Toggles the settings panel. Settings are kept only when the panel is hidden, not when it is
// shown.
void frmEmail::cmdConfig_Click()
{
    passAuthenticationOptions();
    if (frmConfig->isHidden()) {
        frmConfig->raise();
        frmConfig->show();
    } else {
        frmConfig->hide();
        keepMailSettings();
    }
}

void frmEmail::cmdCloseConfig_Click()
{
    passAuthenticationOptions();
    frmConfig->hide();
    keepMailSettings();
}

// Writes "true" or "false" under the key, for readStoredOptions to read back.
void frmEmail::storeOption(const QString& key, bool ticked)
{
    Prefs::set(dbConnection, key, flag(ticked));
}

void frmEmail::optAuthentication_Click()
{
    storeOption(QStringLiteral("SMTPauthentication"), optAuthentication->isChecked());
}

void frmEmail::optPOPauthentication_Click()
{
    storeOption(QStringLiteral("POPauthentication"), optPOPauthentication->isChecked());
}

// Unticking stores only the flag. The protected password row stays in prefs, but readStoredOptions
// does not load it while the flag is false.
void frmEmail::chkPassword_Click()
{
    if (!chkPassword->isChecked()) {
        storeOption(QStringLiteral("EmailPassRemember"), false);
        return;
    }
    // A tick without a password is undone at once, so the stored flag never turns true for an
    // empty box.
    if (txtPassword->text().isEmpty()) {
        chkPassword->setChecked(false);
        MsgBox(QStringLiteral("Please provide the password to remember."), vbCritical);
        return;
    }
    QString protectedForm;
    // protect throws a Failure when it cannot protect the value, for example without a key. The
    // tick is then undone and nothing is stored.
    try {
        protectedForm = SecretStore::protect(txtPassword->text());
    } catch (const Failure& failure) {
        chkPassword->setChecked(false);
        MsgBox(QStringLiteral("The password could not be remembered.\n\n") + failure.text(), vbCritical);
        return;
    }
    // The flag and the protected password are written together and committed only after both are
    // written.
    db::Connection::Transaction change(dbConnection);
    storeOption(QStringLiteral("EmailPassRemember"), true);
    Prefs::set(dbConnection, QStringLiteral("EmailPassword"), protectedForm);
    change.commit();
}

// A second click during a send does nothing. Settings are kept before the check for missing
// fields, so they survive a refused send.
void frmEmail::cmdSend_Click()
{
    if (sending_)
        return;
    keepMailSettings();
    // A send needs at least an SMTP server and a sender address.
    if (txtServer->text().isEmpty() || txtFrom->text().isEmpty()) {
        MsgBox(QStringLiteral("Please fill in all email fields"), vbInformation, QStringLiteral("Missing Information"));
        return;
    }

    // The typed body is kept aside and a converted copy sent: the message box
    // itself keeps showing what the user wrote.
    txtTemp->clear();
    QString body = txtMsg->toPlainText();
    // A body that already contains "<HTML>" in any case is sent as it stands; any other body is
    // escaped, with its line breaks marked "<BR>".
    if (!isHtmlBody(body)) {
        txtTemp->setPlainText(body);
        body = typedBodyAsHtml(body);
    }

    // The roster is read fresh for each send and includes people without an address; those are
    // skipped when matching.
    std::vector<RosterEntry> roster;
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT fName, lName, email FROM personell"));
    for (; !rs.atEnd(); rs.next())
        roster.push_back({rs.text(QStringLiteral("fName")) + QLatin1Char(' ') + rs.text(QStringLiteral("lName")),
                          rs.text(QStringLiteral("email")).trimmed()});
    // Each person's stored address, which may hold several joined by ";",
    // stays with that person's name.
    std::vector<MailAddress> recipients;
    // Each recipient row is compared case-insensitively with every roster name. Two people named
    // "Ann Lee", both with addresses, give two entries, and a listed name that matches no one
    // gives none.
    for (int row = 1; row <= fpTo->maxRows(); ++row) {
        const QString recipient = fpTo->text(1, row);
        for (const RosterEntry& person : roster) {
            // Someone without an address cannot be sent to: no entry at all.
            if (person.email.isEmpty() || person.displayName.compare(recipient, Qt::CaseInsensitive) != 0)
                continue;
            recipients.push_back({person.displayName, person.email});
        }
    }
    // Nothing has been locked yet, so returning here leaves sending_ false and Send enabled.
    if (recipients.empty()) {
        MsgBox(QStringLiteral("Select at least one recipient."), vbInformation);
        return;
    }

    // From here on, Send stays disabled and the busy pointer shows until endSend runs.
    cmdSend->setEnabled(false);
    lstStatus->clear();
    busy_ = std::make_unique<BusyPointer>();
    sending_ = true;

    // Server, sender and user name went to the component with the kept values.
    poSendMail->setListDelimiter(QStringLiteral(";"));
    poSendMail->setRecipients(std::move(recipients));
    poSendMail->setReplyToAddress(txtFrom->text());
    poSendMail->setSubject(txtSubject->text());
    poSendMail->setBody(body);
    poSendMail->setAttachments(txtAttach->text().trimmed());
    // Set to true unconditionally, because a typed body was converted to HTML above.
    poSendMail->setBodyIsHtml(true);
    passAuthenticationOptions();
    // The password is handed over for this send only; keepMailSettings does not pass it to the
    // component.
    poSendMail->setPassword(txtPassword->text());
    try {
        // A false return means the component is still sending an earlier message; endSend then
        // undoes the locking done above.
        if (!poSendMail->startSend()) {
            endSend();
            MsgBox(failedPrefix + QStringLiteral("The previous message is still being sent."), vbCritical,
                   QStringLiteral("Attempt Failed"));
        }
    } catch (const std::exception& error) {
        endSend();
        // A Failure gives its own text; any other exception gives what() decoded with the local
        // 8-bit encoding.
        const auto* failure = dynamic_cast<const Failure*>(&error);
        MsgBox(failedPrefix + (failure ? failure->text() : QString::fromLocal8Bit(error.what())), vbCritical,
               QStringLiteral("Attempt Failed"));
    }
}

// Returns at once unless a send is running, so a second call, from the finished signal after a
// failure path has already run, does nothing.
void frmEmail::endSend()
{
    if (!sending_)
        return;
    sending_ = false;
    // Shows the server name the component holds once the send ends.
    txtServer->setText(poSendMail->smtpServer());
    busy_.reset();
    cmdSend->setEnabled(true);
}

void frmEmail::poSendMail_Progress(int lPercentCompete)
{
    // For example, 42 is shown as "42% complete".
    lblProgress->setText(QString::number(lPercentCompete) + QStringLiteral("% complete"));
}

// Reports the reason and clears the progress text. The send's locking is released by endSend, not
// here.
void frmEmail::poSendMail_SendFailed(const QString& Explanation)
{
    MsgBox(failedPrefix + Explanation, vbCritical, QStringLiteral("Attempt Failed"));
    lblProgress->clear();
}

void frmEmail::poSendMail_SendSuccesful()
{
    MsgBox(QStringLiteral("Send Successful!"), vbOKOnly, QStringLiteral("Success"));
    lblProgress->clear();
}

// Appends the status line, scrolls to it and clears the selection, so the newest line is visible
// without looking picked.
void frmEmail::poSendMail_Status(const QString& Status)
{
    lstStatus->addItem(Status);
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->scrollToBottom();
    lstStatus->clearSelection();
}

void frmEmail::cmdAddNote_Click()
{
    frmNote->raise();
    frmNote->show();
}

void frmEmail::hideNotePanel()
{
    frmNote->hide();
    frmNote->raise();
}

// Passes the hand-over file's lines through `change`, writes them back and
// shows the new body. When the file cannot be read or written, says so and
// leaves the file and the body as they were.
bool frmEmail::rewriteHandOverFile(const QString& done, const std::function<QStringList(const QStringList&)>& change)
{
    const QString file = HandOverFile::path();
    QString error;
    std::optional<QStringList> lines = HandOverFile::readLines(file, &error);
    if (lines)
        lines = change(*lines);
    // The message names the step that failed: "read" when the file gave no lines, otherwise
    // "written". For example: "The note could not be added: the message file <path> could not be
    // written." followed by the error.
    if (!lines || !HandOverFile::writeLines(file, *lines, &error)) {
        MsgBox(QStringLiteral("The note could not be %1: the message file %2 could not be %3.\n\n%4")
                   .arg(done, file, lines ? QStringLiteral("written") : QStringLiteral("read"), error),
               vbExclamation);
        return false;
    }
    // The file is read again so the box shows what was actually written; if that read fails, the
    // lines just written are shown instead.
    txtMsg->setPlainText(HandOverFile::joined(HandOverFile::readLines(file).value_or(*lines)));
    return true;
}

// An empty note box does nothing.
void frmEmail::cmdAttachNote_Click()
{
    if (txtNote->toPlainText().isEmpty())
        return;
    const QString note = HandOverFile::markNoteBreaks(txtNote->toPlainText());
    // The marked text goes back into the box, and markNoteBreaks leaves existing "<BR>" marks
    // alone, so adding the same note again does not double its breaks.
    txtNote->setPlainText(note);
    const QString table = HandOverFile::noteTable(note);
    if (!rewriteHandOverFile(QStringLiteral("added"),
                             [&](const QStringList& lines) { return HandOverFile::withNote(lines, table); }))
        return;
    // The panel closes only after the file was rewritten; after a failure it stays open with the
    // note still typed.
    hideNotePanel();
}

void frmEmail::cmdClearNote_Click()
{
    // The note box is cleared only when every note table was removed from the file and the file
    // was written back.
    if (!rewriteHandOverFile(QStringLiteral("cleared"), HandOverFile::withoutNotes))
        return;
    txtNote->clear();
    hideNotePanel();
}

// Hides the panel without touching the file or the note box, so reopening the panel shows the same
// text.
void frmEmail::cmdCancelNote_Click()
{
    frmNote->hide();
    frmNote->lower();
}

// Closing the panel works exactly like Cancel.
void frmEmail::cmdCloseNote_Click()
{
    cmdCancelNote_Click();
}
