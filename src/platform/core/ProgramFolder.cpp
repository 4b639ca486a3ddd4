#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

QString path()
{
    const QByteArray home = qgetenv("QUIREVALE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    return QCoreApplication::applicationDirPath();
}

QString file(const QString& relative)
{
    return QDir::cleanPath(path() + QLatin1Char('/') + relative);
}

}  // namespace ProgramFolder
