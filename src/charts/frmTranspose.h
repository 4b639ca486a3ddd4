#pragma once

#include "shell/ChildWindow.h"

#include <QString>
#include <vector>

class AttachPanel;
class fpSpread;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

// "Transpose SheetMusic": a copy of the chart editor's chart, every page, whose
// chords the slider shifts by -12 to +12 semitones. The editor's chart is
// never changed; every shift starts from the copy as it came in. The shifted
// chart can be saved (and attached to a song), exported, e-mailed and printed.
class frmTranspose : public ChildWindow {
    Q_OBJECT
public:
    frmTranspose();
    void Form_Load() override;

    // The preview now holds a fresh copy of the editor's chart: its chord
    // texts become the unshifted copy that every later shift starts from, and
    // the copy is shown shifted by the slider's value.
    void keepUnshiftedCopy();

    fpSpread* fpPreview;
    QFrame* Image1;  // the strip behind the controls
    QLabel* lblNumSteps;
    QSlider* Slider1;
    QLabel* Label2;
    QPushButton* cmdReset;
    QLabel* Label3;
    QPushButton* cmdSaveSetList;  // "Save As"
    QPushButton* cmdExportText;
    QPushButton* cmdEmailSet;
    QPushButton* Command3;        // "Print"
    AttachPanel* frmAssign;

public Q_SLOTS:
    void Slider1_Change();
    void cmdReset_Click();
    void cmdSaveSetList_Click();
    void cmdExportText_Click();
    void cmdEmailSet_Click();
    void Command3_Click();
    void fpAttach_Click(int col, int row);
    void cmdSaveAssigned_Click();
    void cmdCloseAssign_Click();

private:
    // Shifts every chord of every preview page by the slider's value, from
    // the unshifted copy.
    void transposeChart();
    QString noteRow(const QString& key) const;

    // A chord row's cell as the copy brought it in.
    struct CopiedCell {
        int sheet;
        int col;
        int row;
        QString text;
    };
    std::vector<CopiedCell> unshifted_;
    QString rootNoteRow_;
};
