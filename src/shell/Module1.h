#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The program's one database connection, used by every window until the end.
extern db::Connection dbConnection;

namespace Module1 {

// db1.mdb in the program folder.
QString databasePath();

// Opens dbConnection on db1.mdb. On failure returns false with one message for
// the user naming the file; the file is left as it was.
bool openDatabase(QString* error);

}  // namespace Module1
