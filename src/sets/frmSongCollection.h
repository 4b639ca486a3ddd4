#pragma once

#include "shell/ChildWindow.h"

#include <QStringList>

class fpSpread;
class QLabel;
class QPushButton;

// "Export Music": prints (or e-mails) the charts of a set's songs together,
// the first page of each chart on a page of its own. The set list hands over
// the chart paths in set order; a path may stand more than once.
class frmSongCollection : public ChildWindow {
    Q_OBJECT
    Q_PROPERTY(QStringList chartPaths READ chartPaths WRITE setChartPaths)
public:
    frmSongCollection();
    void Form_Load() override;

    // The set list's hand-over: the chart paths, kept until the next one.
    QStringList chartPaths() const { return chartPaths_; }
    void setChartPaths(const QStringList& paths);

    QLabel* Label1;
    QPushButton* cmdPrint;
    QPushButton* Command1;  // "e-Mail"
    QLabel* lblSngList;
    fpSpread* fpT;          // one chart file at a time
    fpSpread* fpSong;       // the collection

public Q_SLOTS:
    void Form_Activate();
    void cmdPrint_Click();
    void Command1_Click();

public:
    // Print's and e-Mail's first steps: appends the first page of every chart
    // into fpSong and lays it out; charts that did not load are added to
    // leftOut. False when a chart could not be saved to the buffer: the
    // command then ends.
    bool buildCollection(QStringList& leftOut);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formatCollectionForPrint();
    static void reportLeftOut(const QStringList& leftOut);

    QStringList chartPaths_;
};
