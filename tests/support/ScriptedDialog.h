#pragma once

#include "platform/ui/CommonDialog.h"

#include <deque>
#include <functional>
#include <vector>

class QFileDialog;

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

    // Runs `show` with Qt's own dialogs in place of the script (see
    // realFileDialogs), which answers again afterwards.
    void withRealDialogs(const std::function<void()>& show, std::vector<std::function<void(QFileDialog*)>> acts);

private:
    void install();

    std::deque<std::optional<QStringList>> answers_;
    std::vector<CommonDialogSeam::Request> shown_;
};

// Runs `show`, and `acts` in turn on each of Qt's own file dialogs as it opens,
// so that a dialog keeps Qt's rules for its mode (an open dialog accepts only a
// file that exists). A dialog left open after its act is cancelled; a box Qt
// shows by itself fails the test, as does another number of dialogs.
void realFileDialogs(const std::function<void()>& show, std::vector<std::function<void(QFileDialog*)>> acts);

// In one of Qt's own file dialogs: types `typed` into the name box (when not
// empty) and presses Enter there, as a user would; the name the box held.
QString enterFileName(QFileDialog* dialog, const QString& typed = {});

// The files the dialog's list shows, sorted, once it shows `expected` (or
// after a second, whatever it shows then).
QStringList listedFiles(QFileDialog* dialog, const QStringList& expected);

// Clicks the file `name` in the dialog's list, once the list shows it.
void clickListedFile(QFileDialog* dialog, const QString& name);
