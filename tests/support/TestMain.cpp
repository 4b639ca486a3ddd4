#include "shell/FailureHandler.h"

#include <gtest/gtest.h>

// One application object for the whole test binary, on the offscreen platform.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuirevaleApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quirevale"));
    QApplication::setOrganizationName(QStringLiteral("QuirevaleTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
