#pragma once

#include "shell/ChildWindow.h"

class fpSpread;
class QPushButton;

// The licence usage report: every recorded play of a song that carries a CCLI
// licence number, for a range of service dates or for one song, printed or
// handed to the e-mail window.
class frmCCLI : public ChildWindow {
    Q_OBJECT
public:
    frmCCLI();
    void Form_Load() override;

    fpSpread* fpDates;  // (2, 1) From, (4, 1) To
    QPushButton* cmdShowReport;
    QPushButton* cmdPrintReport;
    QPushButton* FlatBttn1;  // e-mail
    QPushButton* cmdSelectSong;
    fpSpread* fpSelectSong;
    fpSpread* fpCCLI;

    QString fromText() const;
    QString toText() const;

public Q_SLOTS:
    void cmdShowReport_Click();
    void cmdSelectSong_Click();
    void fpSelectSong_Click(int col, int row);
    void cmdPrintReport_Click();
    void FlatBttn1_Click();

private:
    void emptyReport();
    void setReportHeaders();
};
