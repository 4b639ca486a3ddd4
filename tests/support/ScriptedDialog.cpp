#include "support/ScriptedDialog.h"

#include <gtest/gtest.h>

ScriptedDialog::ScriptedDialog()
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

ScriptedDialog::~ScriptedDialog()
{
    verify();
    CommonDialogSeam::setChooser({});
}

void ScriptedDialog::verify()
{
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " file dialog answer(s) left unused";
    answers_.clear();
}
