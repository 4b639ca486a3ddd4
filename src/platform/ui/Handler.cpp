/*
 * Shows a failure as a critical message box: a Failure with its number and text, any other
 * std::exception with its what() text. runHandler catches both kinds around one command, so
 * neither goes past it.
 */
#include "platform/ui/Handler.h"

#include "platform/core/Failure.h"
#include "platform/ui/MsgBox.h"

void reportFailure(const Failure& failure)
{
    MsgBox(QStringLiteral("Error %1\n\n%2").arg(failure.number()).arg(failure.text()), vbCritical);
}

void reportFailure(const std::exception& error)
{
    MsgBox(QStringLiteral("Error\n\n%1").arg(QString::fromLocal8Bit(error.what())), vbCritical);
}

void runHandler(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Failure& failure) {
        reportFailure(failure);
    } catch (const std::exception& error) {
        reportFailure(error);
    }
}
