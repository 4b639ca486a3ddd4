#include "shell/ChildWindow.h"

#include "platform/ui/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

void ChildWindow::showChild()
{
    if (QMdiSubWindow* f = frame()) {
        if (!f->isVisible() && !f->property("qv-sized").toBool()) {
            f->adjustSize();
            f->setProperty("qv-sized", true);
        }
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
    if (QMdiSubWindow* f = frame()) {
        if (!f->property("qv-sized").toBool()) {
            f->adjustSize();
            f->setProperty("qv-sized", true);
        }
        if (QMdiArea* area = f->mdiArea())
            hostWidth = area->viewport()->width();
    }
    moveChild((hostWidth - outerSize().width()) / 2, Twips::toPixels(topTwips));
}
