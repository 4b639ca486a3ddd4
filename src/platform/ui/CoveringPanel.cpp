/*
 * Takes Tab away from the controls that a shown panel wholly covers, and gives it back when the
 * panel goes. watch hands a panel to the one Watcher of its parent window. The Watcher filters the
 * panel's show, hide and stacking events. On each one it restores every focus policy it saved,
 * then covers again for each visible panel.
 */
#include "platform/ui/CoveringPanel.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// One per window: whenever one of its panels shows, hides or changes its
// place in the stack, works out afresh what every open panel hides.
class Watcher : public QObject {
public:
    explicit Watcher(QWidget* window) : QObject(window), window_(window) {}

    // A window's Watcher is found among its children, so later panels join it; a new one is owned
    // by the window.
    static Watcher* of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* w = dynamic_cast<Watcher*>(child))
                return w;
        return new Watcher(window);
    }

    void add(QWidget* panel)
    {
        panels_.emplace_back(panel);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::ZOrderChange)
            recount();
        return false;
    }

private:
    // Restoring first lets a hidden or lowered panel free its controls. A control under two panels
    // is saved once, since the second panel finds it already at NoFocus.
    void recount()
    {
        for (auto& [w, policy] : covered_)
            if (w)
                w->setFocusPolicy(policy);
        covered_.clear();
        const QObjectList& stack = window_->children();  // bottom to top
        for (const QPointer<QWidget>& panel : panels_)
            if (panel && panel->isVisible())
                cover(panel, stack);
    }

    void cover(QWidget* panel, const QObjectList& stack)
    {
        const QRect over = panel->geometry();
        const qsizetype panelAt = stack.indexOf(panel);
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            // Skips the panel, its children, its ancestors, and controls that Tab passes over
            // already.
            if (w == panel || panel->isAncestorOf(w) || w->isAncestorOf(panel) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            QWidget* top = w;
            while (top->parentWidget() != window_)
                top = top->parentWidget();
            const QRect at(w->mapTo(window_, QPoint(0, 0)), w->size());
            // Covered only when the control's top-level ancestor lies below the panel in the
            // window's child order and its rectangle, in window coordinates, lies wholly inside
            // the panel's.
            if (stack.indexOf(top) > panelAt || !over.contains(at))
                continue;
            covered_.emplace_back(w, w->focusPolicy());
            w->setFocusPolicy(Qt::NoFocus);
        }
    }

    QWidget* window_;
    std::vector<QPointer<QWidget>> panels_;
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> covered_;
};

}  // namespace

namespace CoveringPanel {

void watch(QWidget* panel)
{
    if (QWidget* window = panel->parentWidget())
        Watcher::of(window)->add(panel);
}

}  // namespace CoveringPanel
