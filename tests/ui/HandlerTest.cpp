#include "platform/core/Failure.h"
#include "platform/ui/Handler.h"
#include "support/ScriptedMsgBox.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A failing handler ends at its own boundary: the signal it was called from
// finishes delivering (later slots still run), the failure is shown with its
// number and text, and the control works on the next use.
TEST(Handler, AFailureIsShownAndTheSignalStillReachesLaterSlots)
{
    ScriptedMsgBox boxes;
    QPushButton button;
    int calls = 0;
    int laterSlot = 0;
    connectHandler(&button, &QPushButton::clicked, &button, [&] {
        if (++calls == 1)
            throw Failure(3021, QStringLiteral("No current record."));
    });
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++laterSlot; });

    boxes.expect("Error 3021");
    QTest::mouseClick(&button, Qt::LeftButton);
    boxes.verify();
    EXPECT_EQ(laterSlot, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].prompt.contains("No current record."));

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(laterSlot, 2);
}

struct Receiver : QObject {
    int last = 0;
    void valueChanged(int value)
    {
        if (value < 0)
            throw std::runtime_error("negative");
        last = value;
    }
};

// Member handlers get the signal's arguments; other exceptions are caught too.
TEST(Handler, MemberHandlersReceiveTheSignalsArguments)
{
    ScriptedMsgBox boxes;
    QSpinBox box;
    box.setRange(-5, 5);
    Receiver receiver;
    connectHandler(&box, &QSpinBox::valueChanged, &receiver, &Receiver::valueChanged);
    box.setValue(3);
    EXPECT_EQ(receiver.last, 3);
    boxes.expect("negative");
    box.setValue(-1);
    boxes.verify();
    box.setValue(4);
    EXPECT_EQ(receiver.last, 4);
}

}  // namespace
