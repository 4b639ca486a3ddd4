/*
 * Shows a copy of a chart's pages in fpPreview and rewrites their chord rows as the slider moves
 * between -12 and 12 semitones. keepUnshiftedCopy records the untransposed texts of those rows.
 * Each slider change then rewrites every recorded cell from that record, using a ChordShift built
 * from the root-note row read in Form_Load and the table row for the chosen shift. Reset returns
 * the slider to 0 and asks an open editor for a fresh copy. Save As, export, e-mail and print all
 * take the preview as shown, so they carry the shifted key.
 */
#include "charts/frmTranspose.h"

#include "charts/AttachPanel.h"
#include "charts/ChartFiles.h"
#include "charts/ChartOutputs.h"
#include "charts/ChartPage.h"
#include "charts/SheetMusic.h"
#include "charts/Transposition.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace {

// These sizes are in twips and are converted through Twips, as are all the geometries below.
constexpr int kClientWidth = 11895;  // twips; the window keeps its size
constexpr int kClientHeight = 7470;
constexpr int kMaxShift = 12;

}  // namespace

frmTranspose::frmTranspose()
{
    setWindowTitle(QStringLiteral("Transpose SheetMusic"));
    setFixedSize(Twips::toPixels(kClientWidth), Twips::toPixels(kClientHeight));

    fpPreview = new fpSpread(this);
    fpPreview->setObjectName(QStringLiteral("fpPreview"));
    fpPreview->setGeometry(Twips::toRect(-45, 0, 11955, 5805));
    fpPreview->setAllowCellOverflow(true);
    Image1 = new QFrame(this);
    Image1->setGeometry(Twips::toRect(-15, 5805, 11910, 1680));
    Image1->setAutoFillBackground(true);
    Image1->setBackgroundRole(QPalette::Mid);

    lblNumSteps = plainLabel(QString(), this);
    lblNumSteps->setGeometry(Twips::toRect(3750, 6075, 4605, 315));
    lblNumSteps->setAlignment(Qt::AlignCenter);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setGeometry(Twips::toRect(2640, 6330, 6810, 525));
    // The range is ±kMaxShift semitones; a page step of 1 makes a click beside the handle move by
    // just one semitone.
    Slider1->setRange(-kMaxShift, kMaxShift);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    Slider1->setValue(0);
    Label2 = plainLabel(QStringLiteral("Lower Key (By semi-tones or half steps.)"), this);
    Label2->setGeometry(Twips::toRect(2580, 6900, 3195, 195));
    cmdReset = flatButton(QStringLiteral("Reset"), this);
    cmdReset->setGeometry(Twips::toRect(5625, 6885, 840, 300));
    Label3 = plainLabel(QStringLiteral("Raise Key (By semi-tones or half steps.)"), this);
    Label3->setGeometry(Twips::toRect(6300, 6885, 3195, 195));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = Label2->font();
    small.setPointSizeF(7);
    Label2->setFont(small);
    Label3->setFont(small);

    cmdSaveSetList = flatButton(QStringLiteral("Save As"), this);
    cmdSaveSetList->setGeometry(Twips::toRect(10035, 5985, 1680, 360));
    cmdExportText = flatButton(QStringLiteral("Export As Text"), this);
    cmdExportText->setGeometry(Twips::toRect(10035, 6300, 1680, 360));
    cmdEmailSet = flatButton(QStringLiteral("e-Mail"), this);
    cmdEmailSet->setGeometry(Twips::toRect(10035, 6615, 1680, 360));
    Command3 = flatButton(QStringLiteral("Print"), this);
    Command3->setGeometry(Twips::toRect(10035, 6930, 1680, 360));

    frmAssign = new AttachPanel(this);
    frmAssign->move(Twips::toRect(4095, 780, 0, 0).topLeft());
    // The chart and the panel over it, then the strip below: the slider with
    // Reset under it, then the column of outputs at its right.
    TabOrder::set({fpPreview, frmAssign->cmdCloseAssign, frmAssign->fpAttach, frmAssign->cmdSaveAssigned, Slider1,
                   cmdReset, cmdSaveSetList, cmdExportText, cmdEmailSet, Command3});

    // Every value change, whether from a drag or from Reset's explicit call, shifts the whole
    // chart again through Slider1_Change.
    connectHandler(Slider1, &QSlider::valueChanged, this, [this](int) { Slider1_Change(); });
    connectHandler(cmdReset, &QPushButton::clicked, this, &frmTranspose::cmdReset_Click);
    connectHandler(cmdSaveSetList, &QPushButton::clicked, this, &frmTranspose::cmdSaveSetList_Click);
    connectHandler(cmdExportText, &QPushButton::clicked, this, &frmTranspose::cmdExportText_Click);
    connectHandler(cmdEmailSet, &QPushButton::clicked, this, &frmTranspose::cmdEmailSet_Click);
    connectHandler(Command3, &QPushButton::clicked, this, &frmTranspose::Command3_Click);
    connectHandler(frmAssign->fpAttach, &fpSpread::Click, this, &frmTranspose::fpAttach_Click);
    connectHandler(frmAssign->cmdSaveAssigned, &QPushButton::clicked, this, &frmTranspose::cmdSaveAssigned_Click);
    connectHandler(frmAssign->cmdCloseAssign, &QToolButton::clicked, this, &frmTranspose::cmdCloseAssign_Click);
}

void frmTranspose::Form_Load()
{
    // The root-note row is read once per load, while each shift reads its own target row from the
    // table on every change.
    rootNoteRow_ = noteRow(QStringLiteral("rootnote"));
    frmAssign->stackUnder(fpPreview);
    frmAssign->hide();
}

QString frmTranspose::noteRow(const QString& key) const
{
    // Returns a null string when the table has no row for the key, and a ChordShift built from
    // that is incomplete.
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT noteValue FROM transpose WHERE colName = ?"), {key});
    return rs.atEnd() ? QString() : rs.text(0);
}

void frmTranspose::keepUnshiftedCopy()
{
    // The old record is cleared first, so cells of an earlier copy are not written back into a new
    // chart.
    unshifted_.clear();
    const grid::GridModel& preview = fpPreview->grid();
    for (int sheet = 1; sheet <= preview.sheetCount(); ++sheet) {
        const grid::Sheet& page = preview.sheetData(sheet);
        // The chord rows and the first footer row; titles, the spacer row
        // and the lyric rows are never shifted.
        for (int row = ChartPage::kFirstChordRow; row <= page.maxRows(); row += 2)
            for (int col = 1; col <= page.maxCols(); ++col)
                if (!page.isEmpty(col, row))
                    unshifted_.push_back({sheet, col, row, page.text(col, row)});
    }
    // The slider keeps its value across a fresh copy, and what is shown (and
    // saved, printed or mailed) must be in the key it says.
    if (Slider1->value() != 0)
        transposeChart();
}

// ---- Shifting

void frmTranspose::Slider1_Change()
{
    lblNumSteps->setText(QStringLiteral("Changed By %1 Semi-Tones").arg(Slider1->value()));
    transposeChart();
}

void frmTranspose::transposeChart()
{
    const int steps = Slider1->value();
    std::optional<ChordShift> shift;
    if (steps != 0) {
        // Steps of 3 give the key "p3" and steps of -5 give "n5", the names of the table's shift
        // rows.
        const QString key = (steps > 0 ? QStringLiteral("p%1") : QStringLiteral("n%1")).arg(std::abs(steps));
        shift.emplace(rootNoteRow_, noteRow(key));
        if (!shift->isComplete()) {
            shift.reset();
            MsgBox(QStringLiteral("The note table of the database is incomplete, so the chords cannot be "
                                  "transposed. The chart is shown as it is in the editor."),
                   vbExclamation);
        }
    }
    const int addressed = fpPreview->sheet();
    // Every cell is rewritten from its unshifted text, so going from +2 to +5 shifts by 5 from the
    // original, never by 3 from already shifted text; at 0 steps the originals are written back.
    for (const CopiedCell& cell : unshifted_) {
        // Cells whose sheet no longer exists in the preview are skipped.
        if (cell.sheet > fpPreview->sheetCount())
            continue;
        fpPreview->setSheet(cell.sheet);
        fpPreview->setText(cell.col, cell.row, shift ? shift->apply(cell.text) : cell.text);
    }
    // setSheet changes which page later calls address, so the page addressed before the loop is
    // restored.
    fpPreview->setSheet(addressed);
}

void frmTranspose::cmdReset_Click()
{
    // The slider goes to 0 before the copy, so the fresh copy is not shifted
    // only to be unshifted again; its change is run after the copy.
    const bool moved = Slider1->value() != 0;
    {
        // The blocker stops valueChanged from shifting the old copy while the slider returns to 0.
        const QSignalBlocker quiet(Slider1);
        Slider1->setValue(0);
    }
    // Without an editor the preview is the chart's only copy: it stays, and
    // the slider change brings back its unshifted texts.
    if (SheetMusic* editor = WindowRegistry::instance().find<SheetMusic>())
        editor->copyToTranspose();
    // When the slider was already at 0 the label stays empty; otherwise Slider1_Change sets it to
    // 0 semitones and writes the unshifted texts back.
    lblNumSteps->clear();
    if (moved)
        Slider1_Change();
}

// ---- Save As and the attach panel

void frmTranspose::cmdSaveSetList_Click()
{
    // Saves the preview as shown, so a saved chart is in the shifted key.
    ChartFiles::saveChart(*fpPreview, *frmAssign);
}

void frmTranspose::fpAttach_Click(int /*col*/, int row)
{
    // Only the clicked row is passed on; the column is ignored.
    frmAssign->chooseRow(row);
}

void frmTranspose::cmdSaveAssigned_Click()
{
    frmAssign->store();
}

void frmTranspose::cmdCloseAssign_Click()
{
    // Puts the panel back under the preview and hides it, the same state Form_Load leaves it in.
    frmAssign->stackUnder(fpPreview);
    frmAssign->hide();
}

// ---- Outputs

void frmTranspose::cmdExportText_Click()
{
    // The "Export As Text" button writes the preview as shown, through exportHtml.
    ChartOutputs::exportHtml(*fpPreview);
}

void frmTranspose::cmdEmailSet_Click()
{
    // The Sender value marks the transposition window as the source of the mail.
    ChartOutputs::email(*fpPreview, ChartOutputs::Sender::Transposition);
}

void frmTranspose::Command3_Click()
{
    // Prints the preview in the key it currently shows.
    ChartOutputs::print(*fpPreview);
}
