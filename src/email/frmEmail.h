#pragma once

#include "shell/ChildWindow.h"

#include <functional>
#include <memory>

class BusyPointer;
class MailSender;
class PictureBox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class fpSpread;

// The e-mail window: one message to people of the worship-team roster, sent
// through the mail component. Other windows hand it an HTML body (see
// EmailHandOver.h), above which the user may put a note.
class frmEmail : public ChildWindow {
    Q_OBJECT
public:
    frmEmail();
    ~frmEmail() override;

    void Form_Load() override;

    QLabel* Label1;
    QLineEdit* txtUserName;
    QLabel* Label2;
    QLineEdit* txtPassword;
    QCheckBox* chkPassword;
    QPushButton* cmdConfig;
    QLabel* lblSubject;
    QLineEdit* txtSubject;
    QLabel* lblMsg;
    QTextEdit* txtMsg;
    QPushButton* cmdAddNote;
    QLabel* lblAttach;
    QLineEdit* txtAttach;
    QPushButton* cmdBrowse;
    QLabel* Label3;
    fpSpread* fpEmail;
    PictureBox* Label5;
    fpSpread* fpTo;
    QPushButton* cmdSend;
    QLabel* lblStatus;
    QListWidget* lstStatus;
    QLabel* lblProgress;
    QTextEdit* txtTemp;

    // Settings panel.
    QFrame* frmConfig;
    QLabel* Label4;
    QLabel* lblServer;
    QLineEdit* txtServer;
    QLabel* lblPopServer;
    QLineEdit* txtPopServer;
    QLabel* lblFromName;
    QLineEdit* txtFromName;
    QLabel* lblFrom;
    QLineEdit* txtFrom;
    QCheckBox* optAuthentication;
    QCheckBox* optPOPauthentication;
    QPushButton* cmdCloseConfig;

    // Note panel.
    QFrame* frmNote;
    QLabel* Label6;
    QTextEdit* txtNote;
    QPushButton* cmdAttachNote;
    QPushButton* cmdCancelNote;
    QPushButton* cmdClearNote;
    QPushButton* cmdCloseNote;

    // Created at load, kept until the window closes.
    MailSender* poSendMail = nullptr;

    // Whether a send has started and not yet ended.
    bool isSending() const { return sending_; }

public Q_SLOTS:
    void fpEmail_Click(int col, int row);
    void fpTo_Click(int col, int row);
    void Label5_Click();
    void cmdBrowse_Click();
    void cmdConfig_Click();
    void cmdCloseConfig_Click();
    // The check boxes store the state a completed click or key press gave them.
    void optAuthentication_Click();
    void optPOPauthentication_Click();
    void chkPassword_Click();

    void cmdSend_Click();
    void poSendMail_Progress(int lPercentCompete);
    void poSendMail_SendFailed(const QString& Explanation);
    void poSendMail_SendSuccesful();
    void poSendMail_Status(const QString& Status);

    void cmdAddNote_Click();
    void cmdAttachNote_Click();
    void cmdClearNote_Click();
    void cmdCancelNote_Click();
    void cmdCloseNote_Click();

private:
    void fillAddressBook();
    void readStoredOptions();
    void passAuthenticationOptions();
    void keepMailSettings();
    void storeOption(const QString& key, bool ticked);
    void hideNotePanel();
    bool rewriteHandOverFile(const QString& done, const std::function<QStringList(const QStringList&)>& change);
    void endSend();

    bool sending_ = false;
    std::unique_ptr<BusyPointer> busy_;
};
