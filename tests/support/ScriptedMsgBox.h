#pragma once

#include "platform/ui/MsgBox.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Answers message boxes in a test. Each expected box names a part of its text
// and the answer; a box nobody expected fails the test and shows its text.
class ScriptedMsgBox {
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox();

    // The next box must contain textPart (and carry title when one is given).
    // whileShown, when given, runs while that box is up, before it is answered,
    // so that a test can look at what the user sees behind it.
    void expect(const QString& textPart, int answer = vbOK, const QString& title = QString(),
                std::function<void()> whileShown = {});
    // Every box shown so far.
    const std::vector<MsgBoxRequest>& shown() const { return shown_; }
    // Checks that every expected box came, and forgets them.
    void verify();

private:
    struct Expected {
        QString textPart;
        int answer;
        QString title;
        std::function<void()> whileShown;
    };
    int answer(const MsgBoxRequest& request);

    std::deque<Expected> expected_;
    std::vector<MsgBoxRequest> shown_;
};
