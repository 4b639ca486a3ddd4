// Every window of the program, opened as the main window opens it: each
// control stands whole inside its window, and each caption fits its control.
// Geometry is in logical pixels, so what holds here holds at any scale factor.
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"
#include "support/ProgramFolderFixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Widgets that draw their own insides; what lies in them is not a control
// of the window.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QMenuBar*>(w);
}

QString describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.left(40));
}

// The width a caption needs on one line: its longest line.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What is wrong with one control's caption, or nothing.
QString captionFault(const QWidget* w)
{
    // Cut-off text that shows itself whole as a tool tip is readable.
    if (!w->toolTip().isEmpty())
        return {};
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("needs %1 px of height, has %2")
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return {};
        }
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        if (textWidth(label->fontMetrics(), label->text()) > room.width())
            return QStringLiteral("text %1 px wide in %2 px")
                .arg(textWidth(label->fontMetrics(), label->text()))
                .arg(room.width());
        if (lines * label->fontMetrics().height() > room.height() + 2)
            return QStringLiteral("text %1 px high in %2 px").arg(lines * label->fontMetrics().height()).arg(room.height());
        return {};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* box = static_cast<const QAbstractButton*>(w);
        if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
            return QStringLiteral("needs %1 px, has %2").arg(box->sizeHint().width()).arg(box->width());
        return {};
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return {};
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        int needed = textWidth(button->fontMetrics(), button->text()) + margin;
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (needed > button->width())
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(button->width());
        return {};
    }
    return {};
}

// Each shown control under `container` that is not whole inside it, or whose
// caption does not fit it.
void collectFaults(const QWidget* window, const QWidget* container, QStringList& faults)
{
    for (QObject* object : container->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || !w->isVisibleTo(window))
            continue;
        // A grid or strip may hide its own border line beyond the window's edge.
        const int border = 4;
        if (!container->rect().adjusted(-border, -border, border, border).contains(w->geometry()))
            faults << QStringLiteral("%1 stands outside %2: (%3,%4 %5x%6) in %7x%8")
                          .arg(describe(w), describe(container))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(container->width())
                          .arg(container->height());
        const QString caption = captionFault(w);
        if (!caption.isEmpty())
            faults << describe(w) + QStringLiteral(" is cut off: ") + caption;
        if (!isControl(w))
            collectFaults(window, w, faults);
    }
}

class WindowLayoutTest : public ProgramFolderFixture {};

TEST_F(WindowLayoutTest, EveryControlStandsWholeInsideItsWindowWithItsWholeCaption)
{
    mdi().show();
    settle();
    {
        SCOPED_TRACE("frmMDI");
        QStringList faults;
        collectFaults(&mdi(), &mdi(), faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    const QStringList names = WindowRegistry::instance().names();
    ASSERT_GE(names.size(), 15);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ChildWindow* window = WindowRegistry::instance().open(name);
        ASSERT_NE(window, nullptr);
        window->showChild();
        window->place();
        settle();
        // Placed whole inside the main window's area when the area can hold it.
        if (window->outerSize().height() <= mdi().clientHeight()) {
            EXPECT_LE(window->frame()->geometry().bottom(), mdi().clientHeight()) << "the lower edge is cut off";
        }
        QStringList faults;
        collectFaults(window, window, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

        // The panels a command shows (settings, categories, import, attach,
        // the Note Maker), one at a time, in front of what they cover.
        for (QObject* object : window->children()) {
            auto* panel = qobject_cast<QWidget*>(object);
            if (!panel || panel->isWindow() || !panel->isHidden() || isControl(panel) ||
                panel->findChildren<QWidget*>().isEmpty())
                continue;
            SCOPED_TRACE(panel->objectName().toStdString());
            panel->show();
            panel->raise();
            settle();
            QStringList panelFaults;
            if (!window->rect().contains(panel->geometry()))
                panelFaults << describe(panel) + QStringLiteral(" stands outside the window");
            collectFaults(window, panel, panelFaults);
            EXPECT_TRUE(panelFaults.isEmpty()) << panelFaults.join(QLatin1Char('\n')).toStdString();
            panel->hide();
        }
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

}  // namespace
