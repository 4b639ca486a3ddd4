#include "support/ScriptedDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

ScriptedDialog::ScriptedDialog()
{
    install();
}

ScriptedDialog::~ScriptedDialog()
{
    verify();
    CommonDialogSeam::setChooser({});
}

void ScriptedDialog::install()
{
    CommonDialogSeam::setChooser([this](const CommonDialogSeam::Request& request) -> std::optional<QStringList> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "Unexpected file dialog for " << request.fileName.toStdString();
            return std::nullopt;
        }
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
    answers_.clear();
}

void ScriptedDialog::withRealDialogs(const std::function<void()>& show,
                                     std::vector<std::function<void(QFileDialog*)>> acts)
{
    CommonDialogSeam::setChooser({});
    realFileDialogs(show, std::move(acts));
    install();
}

void realFileDialogs(const std::function<void()>& show, std::vector<std::function<void(QFileDialog*)>> acts)
{
    QObject alive;  // no timer of this call outlives it
    // Qt's boxes open inside an act (a refused name on Enter), so they are
    // watched for apart from the dialogs.
    QTimer boxes(&alive);
    QObject::connect(&boxes, &QTimer::timeout, &alive, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "Qt's own box: " << box->text().toStdString();
            box->reject();
        }
    });
    boxes.start(10);
    size_t done = 0;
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
    show();
    EXPECT_EQ(done, acts.size()) << "another number of dialogs was shown than expected";
}
