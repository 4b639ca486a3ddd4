/*
 * Scripts the message boxes routed through MsgBoxSeam. The constructor installs answer as the
 * answerer, expect queues boxes first in, first out, and the destructor verifies and removes the
 * answerer. answer records each request, checks it against the oldest expectation and returns that
 * expectation's answer.
 */
#include "support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

ScriptedMsgBox::ScriptedMsgBox()
{
    MsgBoxSeam::setAnswerer([this](const MsgBoxRequest& request) { return answer(request); });
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    verify();
    MsgBoxSeam::setAnswerer({});
}

void ScriptedMsgBox::expect(const QString& textPart, int answer, const QString& title,
                            std::function<void()> whileShown)
{
    expected_.push_back({textPart, answer, title, std::move(whileShown)});
}

void ScriptedMsgBox::verify()
{
    for (const Expected& e : expected_)
        ADD_FAILURE() << "Expected a message box that did not come: " << e.textPart.toStdString();
    expected_.clear();
}

int ScriptedMsgBox::answer(const MsgBoxRequest& request)
{
    shown_.push_back(request);
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected message box \"" << request.title.toStdString()
                      << "\": " << request.prompt.toStdString();
        // With nothing expected, the test fails and the box gets vbNo for the yes/no kinds
        // (vbYesNoCancel included) and vbOK for all other buttons.
        return request.buttons() == vbYesNo || request.buttons() == vbYesNoCancel ? vbNo : vbOK;
    }
    // Copied before pop_front, so whileShown runs from a live copy even if it queues further
    // expectations.
    const Expected e = expected_.front();
    expected_.pop_front();
    EXPECT_TRUE(request.prompt.contains(e.textPart))
        << "Message box \"" << request.prompt.toStdString() << "\" does not contain \""
        << e.textPart.toStdString() << "\"";
    // A null title, the default, skips the check. An empty non-null title still requires an empty
    // one.
    if (!e.title.isNull()) {
        EXPECT_EQ(request.title.toStdString(), e.title.toStdString());
    }
    if (e.whileShown)
        e.whileShown();
    return e.answer;
}
