#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program. Whatever a command does not handle
// itself ends up at the event-loop handler, which shows the number and text
// and abandons that command; the program goes on.
class Failure : public std::runtime_error {
public:
    Failure(int number, const QString& text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}

    int number() const { return number_; }
    QString text() const { return text_; }

    // Numbers the program raises itself. The error boxes show the number beside
    // the text, so a user can say which failure it was.
    static constexpr int NoCurrentRecord = 3021;   // a row that must exist is missing
    static constexpr int PathNotFound = 76;
    static constexpr int FileNotFound = 53;
    static constexpr int DatabaseError = 3000;      // plus SQLite's own code

private:
    int number_;
    QString text_;
};
