#include "shell/ChildWindow.h"

#include "platform/ui/Twips.h"
#include "shell/WindowRegistry.h"

#include <QCloseEvent>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

QMdiSubWindow* ChildWindow::frame() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QSize ChildWindow::outerSize() const
{
    if (QMdiSubWindow* f = frame())
        return f->size();
    return frameGeometry().size();
}

namespace {

// The frame takes the window's size once, before it is first shown or placed;
// later the user's resizing stands.
void sizeFrameOnce(QMdiSubWindow* f)
{
    if (!f->property("qv-sized").toBool()) {
        f->adjustSize();
        f->setProperty("qv-sized", true);
    }
}

}  // namespace

void ChildWindow::showChild()
{
    if (QMdiSubWindow* f = frame()) {
        sizeFrameOnce(f);
        f->show();
        f->raise();
        f->setFocus();
    }
    show();
}

void ChildWindow::hideChild()
{
    if (QMdiSubWindow* f = frame())
        f->hide();
    else
        hide();
}

void ChildWindow::closeChild()
{
    if (QMdiSubWindow* f = frame())
        f->close();
    else
        close();
}

bool ChildWindow::isShown() const
{
    if (QMdiSubWindow* f = frame())
        return f->isVisible() && isVisible();
    return isVisible();
}

void ChildWindow::moveChild(int left, int top)
{
    if (QMdiSubWindow* f = frame())
        f->move(left, top);
    else
        move(left, top);
}

void ChildWindow::place(int topTwips)
{
    int hostWidth = 0;
    int hostHeight = 0;
    if (QMdiSubWindow* f = frame()) {
        // A minimised window comes back at its normal size first: placed while
        // minimised, it would return to where it was when restored.
        if (f->isMinimized())
            f->showNormal();
        sizeFrameOnce(f);
        if (QMdiArea* area = f->mdiArea()) {
            hostWidth = area->viewport()->width();
            hostHeight = area->viewport()->height();
        }
    }
    // A window that would reach below the area moves up as far as it must to
    // show its lower edge, never above the area's top.
    int top = Twips::toPixels(topTwips);
    if (hostHeight > 0)
        top = std::max(0, std::min(top, hostHeight - outerSize().height()));
    moveChild((hostWidth - outerSize().width()) / 2, top);
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        WindowRegistry::instance().forget(this);
}
