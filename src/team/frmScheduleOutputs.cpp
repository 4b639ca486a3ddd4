// The schedule's outputs: e-mail and print, whole or by a range of weeks, and
// the export as HTML. Each works on the schedule without its empty rows and
// then puts the user's schedule back as it was.
#include "team/frmSchedule.h"

#include "common/ServiceDate.h"
#include "email/EmailHandOver.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/CoveringPanel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "shell/frmMDI.h"
#include "team/ScheduleLayout.h"
#include "team/ScheduleOutputs.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <optional>

using namespace ScheduleLayout;

namespace {

const QString kWrongDate = QStringLiteral("Wrong date formatting.  Please enter a valid date.");
// These two captions also tell the panel's modes apart. toggleRangePanel writes one of them into
// optEmail[0], and cmdSend_Click compares that text against both to choose e-mail or print.
// Changing either string changes the caption and the dispatch together.
const QString kEmailRange = QStringLiteral("e-Mail Range of Weeks");
const QString kPrintRange = QStringLiteral("Print Range of Weeks");

// The schedule compacted for one output. The user's schedule is kept in
// memory and put back, with the grid shown, however the output ends.
class CompactedSchedule {
public:
    // kept_ is filled in the initialiser list, so the copy of the user's grid is taken before
    // compactRows touches it. The grid is hidden while its rows are compacted and is then shown
    // again.
    explicit CompactedSchedule(fpSpread& schedule) : schedule_(schedule), kept_(schedule.grid().copyState())
    {
        schedule_.setVisible(false);
        ScheduleOutputs::compactRows(schedule_.grid());
        schedule_.setVisible(true);
    }
    // This runs on every way out of the output, early returns after a message box included.
    // swapState puts the kept grid back. The grid is shown again because emailSchedule hides it
    // for the hand-over.
    ~CompactedSchedule()
    {
        schedule_.grid().swapState(kept_);
        schedule_.setVisible(true);
    }
    // A copy would hold the same reference and its own kept state, so both destructors would swap
    // a state back into the one grid.
    CompactedSchedule(const CompactedSchedule&) = delete;
    CompactedSchedule& operator=(const CompactedSchedule&) = delete;

private:
    fpSpread& schedule_;
    grid::GridModel::State kept_;
};

}  // namespace

// Builds the three output buttons and the one range panel that e-mail and print share. The panel's
// captions are not final here: toggleRangePanel rewrites them each time the panel opens.
void frmSchedule::buildOutputs()
{
    auto flat = [](const QString& caption, const char* name, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        return b;
    };
    cmdEmailSchedule = flat(QStringLiteral("e-Mail"), "cmdEmailSchedule", outputArea);
    cmdPrintSched = flat(QStringLiteral("Print"), "cmdPrintSched", outputArea);
    cmdExportText = flat(QStringLiteral("Export As Text"), "cmdExportText", outputArea);
    auto* buttons = new QHBoxLayout(outputArea);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(cmdEmailSchedule);
    buttons->addWidget(cmdPrintSched);
    buttons->addWidget(cmdExportText);

    // The range panel stands over the schedule's lower right corner while it is open.
    frmChooseEmail = new QFrame(this);
    CoveringPanel::watch(frmChooseEmail);
    frmChooseEmail->setObjectName(QStringLiteral("frmChooseEmail"));
    frmChooseEmail->setFrameShape(QFrame::Box);
    frmChooseEmail->setAutoFillBackground(true);
    Label16 = new QLabel(QStringLiteral("Select Contents"), frmChooseEmail);
    Label16->setTextFormat(Qt::PlainText);
    Command4 = new QPushButton(frmChooseEmail);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Command4->setFlat(true);
    Command4->setToolTip(QStringLiteral("Close"));
    // optEmail[0] is the range choice and optEmail[1] is the whole schedule. The whole schedule
    // starts checked, which matches the From and To widgets starting hidden.
    for (int i = 0; i < 2; ++i) {
        optEmail[size_t(i)] = new QRadioButton(frmChooseEmail);
        optEmail[size_t(i)]->setObjectName(QStringLiteral("optEmail%1").arg(i));
    }
    optEmail[1]->setChecked(true);
    lblfrm = new QLabel(QStringLiteral("From"), frmChooseEmail);
    txtFrom = new QLineEdit(frmChooseEmail);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    lblto = new QLabel(QStringLiteral("To"), frmChooseEmail);
    txtto = new QLineEdit(frmChooseEmail);
    txtto->setObjectName(QStringLiteral("txtto"));
    cmdSend = flat(QString(), "cmdSend", frmChooseEmail);
    for (QWidget* w : std::initializer_list<QWidget*>{lblfrm, txtFrom, lblto, txtto})
        w->setVisible(false);

    auto* panel = new QGridLayout(frmChooseEmail);
    panel->addWidget(Label16, 0, 0, 1, 3);
    panel->addWidget(Command4, 0, 3, Qt::AlignRight);
    panel->addWidget(optEmail[0], 1, 0, 1, 4);
    panel->addWidget(optEmail[1], 2, 0, 1, 4);
    panel->addWidget(lblfrm, 3, 0);
    panel->addWidget(txtFrom, 3, 1);
    panel->addWidget(lblto, 3, 2);
    panel->addWidget(txtto, 3, 3);
    panel->addWidget(cmdSend, 4, 0, 1, 4, Qt::AlignRight);
    // Room for the widest captions and two dates.
    optEmail[0]->setText(kPrintRange);
    // The size is fixed once, while the From/To row is still hidden. A layout's size hint leaves
    // out hidden widgets, so one txtFrom height is added for that row. The width is at least 3600
    // twips.
    frmChooseEmail->setFixedSize(std::max(frmChooseEmail->sizeHint().width(), Twips::toPixels(3600)),
                                 frmChooseEmail->sizeHint().height() + txtFrom->sizeHint().height());
    frmChooseEmail->setVisible(false);

    connectHandler(cmdEmailSchedule, &QPushButton::clicked, this, &frmSchedule::cmdEmailSchedule_Click);
    connectHandler(cmdPrintSched, &QPushButton::clicked, this, &frmSchedule::cmdPrintSched_Click);
    connectHandler(cmdExportText, &QPushButton::clicked, this, &frmSchedule::cmdExportText_Click);
    // Both radio buttons share optEmail_Click, so each lambda passes its own index.
    connectHandler(optEmail[0], &QRadioButton::clicked, this, [this] { optEmail_Click(0); });
    connectHandler(optEmail[1], &QRadioButton::clicked, this, [this] { optEmail_Click(1); });
    connectHandler(Command4, &QPushButton::clicked, this, &frmSchedule::Command4_Click);
    connectHandler(cmdSend, &QPushButton::clicked, this, &frmSchedule::cmdSend_Click);
}

// If the panel is already open, a click on either output button closes it, whichever button opened
// it. Otherwise the captions are set and the panel is placed 24 pixels in from the schedule's
// lower right corner. For example, with the schedule's right edge at 800, its bottom at 600 and a
// 300 by 150 panel, the panel moves to (476, 426).
void frmSchedule::toggleRangePanel(const QString& rangeCaption, const QString& wholeCaption,
                                   const QString& sendCaption)
{
    if (!frmChooseEmail->isHidden()) {
        frmChooseEmail->setVisible(false);
        return;
    }
    optEmail[0]->setText(rangeCaption);
    optEmail[1]->setText(wholeCaption);
    cmdSend->setText(sendCaption);
    const QRect over = fpSchedule->geometry();
    frmChooseEmail->move(over.right() - frmChooseEmail->width() - 24,
                         over.bottom() - frmChooseEmail->height() - 24);
    frmChooseEmail->setVisible(true);
    frmChooseEmail->raise();
}

void frmSchedule::cmdEmailSchedule_Click()
{
    toggleRangePanel(kEmailRange, QStringLiteral("e-Mail Whole Schedule"), QStringLiteral("Send"));
}

void frmSchedule::cmdPrintSched_Click()
{
    toggleRangePanel(kPrintRange, QStringLiteral("Print Whole Schedule"), QStringLiteral("Print"));
}

// The From and To labels and boxes are shown only for the range choice (index 0) and hidden for
// the whole schedule.
void frmSchedule::optEmail_Click(int index)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblfrm, txtFrom, lblto, txtto})
        w->setVisible(index == 0);
}

void frmSchedule::Command4_Click()
{
    frmChooseEmail->setVisible(false);
}

// The mode is read back from the caption that toggleRangePanel wrote. Any other text does nothing.
void frmSchedule::cmdSend_Click()
{
    if (optEmail[0]->text() == kEmailRange)
        emailSchedule();
    else if (optEmail[0]->text() == kPrintRange)
        printSchedule();
}

// The schedule is compacted before anything else, so the date check, the title check, the range
// search and the hand-over all see the compacted grid. Every return puts the user's schedule back.
void frmSchedule::emailSchedule()
{
    // Optional, so the user's schedule can be put back before a message about it.
    std::optional<CompactedSchedule> compacted(std::in_place, *fpSchedule);
    const bool range = optEmail[0]->isChecked();
    // The dates are checked only for a range. Each must parse as a ServiceDate before any rows are
    // searched.
    if (range && (!ServiceDate::parse(txtFrom->text()).isValid() || !ServiceDate::parse(txtto->text()).isValid())) {
        MsgBox(kWrongDate, vbInformation);
        return;
    }
    // The busy pointer is optional so that it can be released before a message box.
    std::optional<BusyPointer> busy(std::in_place);
    setLayoutWidths(fpSchedule->grid());
    if (fpSchedule->text(1, ScheduleTitleRow).isEmpty()) {
        // Without a word the user could not tell a refused e-mail from a button that does nothing.
        compacted.reset();
        busy.reset();
        MsgBox(QStringLiteral("The schedule has no title in its first row, so nothing was sent. Please type a title "
                              "there, or lay out a schedule with New."),
               vbInformation);
        return;
    }
    // With no range, the rows run from 1 to the schedule's last data row.
    ScheduleOutputs::WeekRange rows{1, fpSchedule->lastDataRow()};
    if (range) {
        // Hands findRange the compacted grid and the From and To texts as typed. When it finds
        // nothing, only the busy pointer is released before the message; the compacted schedule is
        // put back when the function returns.
        const auto found = ScheduleOutputs::findRange(fpSchedule->grid(), txtFrom->text(), txtto->text());
        if (!found) {
            busy.reset();
            MsgBox(kWrongDate, vbInformation);
            return;
        }
        rows = *found;
    }
    // The grid stays hidden from here until the CompactedSchedule destructor shows it again.
    fpSchedule->setVisible(false);
    EmailHandOverOptions options;
    options.rewriteLine = &ScheduleOutputs::emailLine;
    // The panel closes only when the hand-over reports success. Otherwise it stays open with its
    // dates so the user can try again.
    if (handOverToEmail(*fpSchedule, 1, rows.firstRow, kCols, rows.lastRow, options))
        frmChooseEmail->setVisible(false);
}

// Unlike e-mail, print does not parse the dates first; a range that findRange cannot find is the
// only date error here. An empty optional range tells applySchedulePrintSettings to print the
// whole schedule.
void frmSchedule::printSchedule()
{
    CompactedSchedule compacted(*fpSchedule);
    // Every row's page break, 1 through maxRows, is cleared on the compacted grid before the print
    // settings are applied.
    for (int r = 1; r <= fpSchedule->maxRows(); ++r)
        fpSchedule->setRowPageBreak(r, false);
    std::optional<ScheduleOutputs::WeekRange> range;
    if (optEmail[0]->isChecked()) {
        range = ScheduleOutputs::findRange(fpSchedule->grid(), txtFrom->text(), txtto->text());
        if (!range) {
            MsgBox(kWrongDate, vbInformation);
            return;
        }
    }
    ScheduleOutputs::applySchedulePrintSettings(fpSchedule->printSettings(), range);
    fpSchedule->printSheet(1);
    frmChooseEmail->setVisible(false);
}

// The file name suggested in the dialog comes from the title cell of the compacted grid.
// Cancelling returns, and the user's schedule is put back in either case. The export covers
// columns 1 to maxCols and rows 1 to the last data row.
void frmSchedule::cmdExportText_Click()
{
    CompactedSchedule compacted(*fpSchedule);
    CommonDialog& cd = frmMDI::instance()->cd;
    cd.FileName = ScheduleOutputs::exportFileName(fpSchedule->text(1, ScheduleTitleRow));
    if (!cd.ShowIn(CommonDialog::Mode::Save, QStringLiteral("schedules"), QStringLiteral("HTML Files|*.html")))
        return;
    if (!fpSchedule->exportRangeToHtml(1, 1, fpSchedule->maxCols(), fpSchedule->lastDataRow(), cd.FileName))
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbInformation);
}
