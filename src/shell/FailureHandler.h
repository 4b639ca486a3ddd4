#pragma once

#include <QApplication>

class Failure;

// Shows an untrapped failure with its number and text; the command that raised
// it is abandoned and the program goes on.
namespace FailureHandler {
void report(const Failure& failure);
void report(const std::exception& error);
}  // namespace FailureHandler

// The application object: every event is delivered inside the handler above.
class QuirevaleApplication : public QApplication {
public:
    QuirevaleApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // True while a click or key press is being handled: a command that lets
    // pending events run is then still on the stack.
    static bool commandRunning();
};
