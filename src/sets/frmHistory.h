#pragma once

#include "common/HeaderSort.h"
#include "shell/ChildWindow.h"

class fpSpread;
class MonthChart;
class QComboBox;
class QLabel;
class QPushButton;

// The play history: how often each song was played in a chosen year, and in
// which months of that year one song was played.
class frmHistory : public ChildWindow {
    Q_OBJECT
public:
    frmHistory();
    void Form_Load() override;

    QLabel* lblSongTit;
    MonthChart* chart;  // the twelve bars, bar(0) to bar(11)
    QLabel* Label5;
    QComboBox* cmbYear;
    QPushButton* cmdLoadYear;
    QLabel* Label8;
    fpSpread* fpH;
    HeaderSort historySort;

public Q_SLOTS:
    void cmdLoadYear_Click();
    void fpH_Click(int col, int row);

private:
    void loadPlayHistory();
    // The year in the year box as it reads now; 0 when it holds none.
    int selectedYear() const;
};
