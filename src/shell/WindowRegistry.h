#pragma once

#include "shell/ChildWindow.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include <QMdiArea>

// Knows every window the program has and the one open instance of each. The
// first reference creates the window and runs its Form_Load; later references
// return the same window until it is closed.
class WindowRegistry {
public:
    using Factory = std::function<ChildWindow*()>;

    static WindowRegistry& instance();

    // Windows are registered by class name.
    void add(const QString& name, Factory factory);
    template <class Window>
    void add()
    {
        add(QString::fromLatin1(Window::staticMetaObject.className()), [] { return new Window; });
    }

    bool isAvailable(const QString& name) const;
    // Every registered window's name, sorted.
    QStringList names() const;

    // The open window of that name, created and loaded if it is not open.
    // Throws Failure when no such window is built; a failing Form_Load
    // discards the half-made window and passes the failure on.
    ChildWindow* open(const QString& name);
    template <class Window>
    Window* open()
    {
        return static_cast<Window*>(open(QString::fromLatin1(Window::staticMetaObject.className())));
    }

    // The open window of that name, or null; never creates one.
    ChildWindow* find(const QString& name) const;
    template <class Window>
    Window* find() const
    {
        return static_cast<Window*>(find(QString::fromLatin1(Window::staticMetaObject.className())));
    }

    // Hides and discards every open window.
    void unloadAll();

    // A closing window is no longer the open one: a reference made while it
    // is being discarded creates a fresh window.
    void forget(const ChildWindow* window);

    // Where windows are shown; without one they stand as windows of their own.
    void setHost(QMdiArea* host);
    QMdiArea* host() const { return host_; }

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<ChildWindow>> open_;
    QPointer<QMdiArea> host_;
};
