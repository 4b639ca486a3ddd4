#pragma once

#include <QApplication>

// The application object. Handlers catch their own failures (connectHandler);
// the catch around every event is only the last net for what slips past them.
class QuirevaleApplication : public QApplication {
public:
    QuirevaleApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // True while a click or key press is being handled: a command that lets
    // pending events run is then still on the stack.
    static bool commandRunning();
};
