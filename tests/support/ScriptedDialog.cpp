/*
 * Scripts the file dialog that CommonDialogSeam routes through a chooser. Answers queued by
 * choose, chooseMany and cancel are handed out first in, first out, and every request is recorded.
 * A request with no answer left fails the test and returns no choice. The constructor installs the
 * chooser and the destructor checks that every answer was used before clearing it. For tests that
 * need Qt's own QFileDialog, withRealDialogs removes the chooser, drives each modal dialog from
 * timers while show runs, and then installs the script again. The free helpers find the name box
 * and file list by the object names fileNameEdit and treeView that Qt's file dialog gives them.
 */
#include "support/ScriptedDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

ScriptedDialog::ScriptedDialog()
{
    install();
}

ScriptedDialog::~ScriptedDialog()
{
    verify();
    // Clearing after verify leaves no chooser behind that still captures this destroyed object.
    CommonDialogSeam::setChooser({});
}

void ScriptedDialog::install()
{
    // The lambda captures this, so it is valid only while this object lives, which is why the
    // destructor clears it.
    CommonDialogSeam::setChooser([this](const CommonDialogSeam::Request& request) -> std::optional<QStringList> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "Unexpected file dialog for " << request.fileName.toStdString();
            return std::nullopt;
        }
        // Copied before pop_front, which destroys the front element.
        const std::optional<QStringList> answer = answers_.front();
        answers_.pop_front();
        if (!answer)
            return std::nullopt;  // a cancel
        return *answer;
    });
}

void ScriptedDialog::verify()
{
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " file dialog answer(s) left unused";
    // Clearing means a later verify, such as the destructor's after an explicit call, does not
    // report the same leftovers twice.
    answers_.clear();
}

void ScriptedDialog::withRealDialogs(const std::function<void()>& show,
                                     std::vector<std::function<void(QFileDialog*)>> acts)
{
    // With the chooser emptied, Qt's own dialogs are shown. install afterwards restores the
    // script, with the queued answers and shown_ untouched.
    CommonDialogSeam::setChooser({});
    realFileDialogs(show, std::move(acts));
    install();
}

void realFileDialogs(const std::function<void()>& show, std::vector<std::function<void(QFileDialog*)>> acts)
{
    // alive parents every timer below, so when this function returns, pending single shots and the
    // box watcher are deleted with it, and next (a local captured by reference) is never called
    // afterwards.
    QObject alive;  // no timer of this call outlives it
    // Qt's boxes open inside an act (a refused name on Enter), so they are
    // watched for apart from the dialogs.
    QTimer boxes(&alive);
    // This runs every 10 ms apart from next, because a box opened inside an act blocks that act in
    // the box's own event loop, where only timers still fire.
    QObject::connect(&boxes, &QTimer::timeout, &alive, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "Qt's own box: " << box->text().toStdString();
            box->reject();
        }
    });
    boxes.start(10);
    size_t done = 0;
    // next reschedules itself: it polls every 10 ms until a QFileDialog is the active modal
    // widget, runs the act at index done, cancels the dialog if it is still open, then polls again
    // for the next one. Dialogs beyond acts.size() are still counted and cancelled, so the check
    // after show catches them.
    std::function<void()> next = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, &alive, next);
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        if (done < acts.size())
            acts[done](dialog);
        ++done;
        if (dialog->isVisible())
            dialog->reject();
        QTimer::singleShot(0, &alive, next);
    };
    QTimer::singleShot(0, &alive, next);
    // show blocks in each dialog's own event loop, where the timers fire. Example: with two acts
    // and only one dialog shown, done ends at 1 and the expectation fails.
    show();
    EXPECT_EQ(done, acts.size()) << "another number of dialogs was shown than expected";
}

QString enterFileName(QFileDialog* dialog, const QString& typed)
{
    // Only Qt's own widget-based file dialog has a child with this name.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        ADD_FAILURE() << "no name box";
        return QString();
    }
    // An empty typed submits whatever the box already holds, such as a name the dialog preset.
    if (!typed.isEmpty()) {
        // Typed over what the box holds, as a user does: emptied first, the
        // box would leave the folder itself selected in an open dialog.
        name->selectAll();
        QTest::keyClicks(name, typed);
    }
    // Enter goes to the dialog, not to the completion list.
    if (name->completer() && name->completer()->popup())
        name->completer()->popup()->hide();
    // Read before Enter, so the caller learns what was submitted even if Enter closes the dialog.
    const QString held = name->text();
    QTest::keyClick(name, Qt::Key_Return);
    return held;
}

namespace {

// The entries the dialog's list shows and lets the user choose.
QList<QModelIndex> shownEntries(QTreeView* files)
{
    // Only column 0 under the view's root is looked at. Entries the model marks not enabled are
    // skipped, so they count as not listed.
    QList<QModelIndex> shown;
    const QAbstractItemModel* model = files->model();
    for (int r = 0; r < model->rowCount(files->rootIndex()); ++r) {
        const QModelIndex index = model->index(r, 0, files->rootIndex());
        if (model->flags(index) & Qt::ItemIsEnabled)
            shown << index;
    }
    return shown;
}

QTreeView* fileList(QFileDialog* dialog)
{
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files)
        ADD_FAILURE() << "no file list";
    return files;
}

}  // namespace

QStringList listedFiles(QFileDialog* dialog, const QStringList& expected)
{
    QStringList listed;
    QTreeView* files = fileList(dialog);
    if (!files)
        return listed;
    // The folder is read in the background.
    (void)QTest::qWaitFor(
        [&] {
            // Each poll rebuilds the list from scratch. qWaitFor returns once the list equals
            // expected or after 1000 ms, and listed keeps the last poll either way. Example:
            // expected {"a.mdb"} while the folder is still loading returns {} after a second, and
            // the caller's comparison shows it.
            listed.clear();
            for (const QModelIndex& index : shownEntries(files))
                listed << index.data().toString();
            listed.sort();
            return listed == expected;
        },
        1000);
    return listed;
}

void clickListedFile(QFileDialog* dialog, const QString& name)
{
    QTreeView* files = fileList(dialog);
    if (!files)
        return;
    QModelIndex found;
    (void)QTest::qWaitFor(
        [&] {
            // found is never reset, so once any poll sees name the wait ends. With duplicates, the
            // last matching row wins.
            for (const QModelIndex& index : shownEntries(files))
                if (index.data().toString() == name)
                    found = index;
            return found.isValid();
        },
        1000);
    if (!found.isValid()) {
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return;
    }
    // Scrolling first gives the row an on-screen visualRect. The click lands at its centre on the
    // viewport, which is the widget that takes a view's mouse events.
    files->scrollTo(found);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(found).center());
}
