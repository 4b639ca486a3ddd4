/*
 * Defines the one database connection shared by every window. It opens that connection on db1.mdb
 * in the program folder, with the path in the platform's native separators and the schema from
 * databaseSchema.
 */
#include "shell/Module1.h"

#include "common/Records.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>

db::Connection dbConnection;

namespace Module1 {

QString databasePath()
{
    return QDir::toNativeSeparators(ProgramFolder::file(QStringLiteral("db1.mdb")));
}

bool openDatabase(QString* error)
{
    return dbConnection.open(databasePath(), databaseSchema(), error);
}

}  // namespace Module1
