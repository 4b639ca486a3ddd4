#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses Enter in the message box as soon as it is open.
void pressEnterInTheBox()
{
    QTimer::singleShot(10, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
        else
            pressEnterInTheBox();
    });
}

TEST(MsgBox, EnterAnswersTheSecondButtonWhenItIsTheDefault)
{
    for (const auto& [style, expected] : {std::pair{vbYesNo | vbDefaultButton2, vbNo}, std::pair{int(vbYesNo), vbYes}}) {
        pressEnterInTheBox();
        EXPECT_EQ(MsgBox(QStringLiteral("Erase everything?"), style, QStringLiteral("WARNING!")), expected) << style;
    }
}

}  // namespace
