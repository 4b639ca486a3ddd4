/*
 * Maps window class names to factories and keeps at most one live instance of each name, held
 * through QPointer so a deleted window reads as absent. open creates the window, puts it in a
 * frame of the host MDI area when one is set, records it, then runs Form_Load. A window's accepted
 * close removes it through forget, and unloadAll hides and deletes whatever is still open.
 */
#include "shell/WindowRegistry.h"

#include "platform/core/Failure.h"

#include <QMdiArea>
#include <QMdiSubWindow>

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

bool WindowRegistry::isAvailable(const QString& name) const
{
    return factories_.contains(name);
}

QStringList WindowRegistry::names() const
{
    QStringList all = factories_.keys();
    all.sort();
    return all;
}

void WindowRegistry::setHost(QMdiArea* host)
{
    host_ = host;
}

ChildWindow* WindowRegistry::find(const QString& name) const
{
    return open_.value(name).data();
}

ChildWindow* WindowRegistry::open(const QString& name)
{
    // An existing window is returned as it is, even when hidden; Form_Load does not run a second
    // time.
    if (ChildWindow* existing = find(name))
        return existing;
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd())
        throw Failure(Failure::FileNotFound, QStringLiteral("The window %1 is not part of this program.").arg(name));

    ChildWindow* window = (*factory)();
    window->setObjectName(name);
    QMdiSubWindow* frame = nullptr;
    if (host_) {
        frame = host_->addSubWindow(window);
        // With a host, the frame is what gets deleted on close, and the window goes with it as the
        // frame's child.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(window->windowTitle());
        // Kept hidden until showChild, so the window is not seen while it loads.
        frame->hide();
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Recorded before Form_Load, so a reference made from inside Form_Load gets this window
    // instead of creating a second one.
    open_.insert(name, window);
    try {
        window->Form_Load();
    } catch (...) {
        open_.remove(name);
        if (frame)
            delete frame;
        else
            delete window;
        throw;
    }
    // Copied again because Form_Load may have changed the window's title.
    if (frame)
        frame->setWindowTitle(window->windowTitle());
    return window;
}

void WindowRegistry::unloadAll()
{
    // Walks a copy and empties the map first, so nothing done while windows are torn down changes
    // the map being walked.
    const auto windows = open_;
    open_.clear();
    for (const QPointer<ChildWindow>& window : windows) {
        if (!window)
            continue;
        window->hideChild();
        if (QMdiSubWindow* frame = window->frame())
            delete frame;
        else
            delete window.data();
    }
}

void WindowRegistry::forget(const ChildWindow* window)
{
    // Removes every entry that points at the window; erase returns the next position, so no entry
    // is skipped.
    for (auto it = open_.begin(); it != open_.end();) {
        if (it.value() == window)
            it = open_.erase(it);
        else
            ++it;
    }
}
