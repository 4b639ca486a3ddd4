#pragma once

#include "platform/ui/CommonDialog.h"

#include <deque>
#include <vector>

// Answers the shared file dialog in a test: a chosen path (or several), or a
// cancel. A dialog nobody expected fails the test and is cancelled.
class ScriptedDialog {
public:
    ScriptedDialog();
    ~ScriptedDialog();

    void choose(const QString& path) { answers_.push_back(QStringList{path}); }
    void chooseMany(const QStringList& paths) { answers_.push_back(paths); }
    void cancel() { answers_.push_back(std::nullopt); }

    // What each shown dialog was set to.
    const std::vector<CommonDialogSeam::Request>& shown() const { return shown_; }
    void verify();

private:
    std::deque<std::optional<QStringList>> answers_;
    std::vector<CommonDialogSeam::Request> shown_;
};
