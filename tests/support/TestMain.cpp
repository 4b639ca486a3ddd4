#include "shell/FailureHandler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One application object for the whole test binary, on the offscreen platform.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Toolkit settings the user's own runs left (a file dialog's column
    // widths) stay out of the tests: each binary starts with none.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QuirevaleApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quirevale"));
    QApplication::setOrganizationName(QStringLiteral("QuirevaleTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
