/*
 * Turns QApplication into the program's application object: every event it delivers goes through
 * notify. Before delivery, notify counts clicks and key presses into a depth counter, and
 * commandRunning reads that counter. After delivery, it turns a Failure or std::exception that
 * escaped a handler into a report for the user instead of ending the program.
 */
#include "shell/FailureHandler.h"

#include "platform/core/Failure.h"
#include "platform/ui/DesktopConventions.h"
#include "platform/ui/Handler.h"

QuirevaleApplication::QuirevaleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    DesktopConventions::install(*this);
}

namespace {

// A nesting depth rather than a flag: a command that lets events run can receive another click
// inside it, and the count stays above zero until the outermost one returns.
int commandDepth = 0;

bool isUserCommand(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

struct CommandScope {
    bool counted;
    // The bool adds 1 or 0. The destructor takes back the same amount even when an exception
    // leaves notify, so the count cannot drift.
    explicit CommandScope(bool command) : counted(command) { commandDepth += counted; }
    ~CommandScope() { commandDepth -= counted; }
};

}  // namespace

bool QuirevaleApplication::commandRunning()
{
    return commandDepth > 0;
}

bool QuirevaleApplication::notify(QObject* receiver, QEvent* event)
{
    const CommandScope scope(isUserCommand(event));
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& failure) {
        reportFailure(failure);
    } catch (const std::exception& error) {
        reportFailure(error);
    }
    // Reached only after a caught failure has been reported; the event counts as not handled.
    return false;
}
