#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <array>

// Whole rows of the tables that several windows read, by column name. Windows
// that only need a column or two read the recordset directly.

struct SongRecord {
    qint64 id = 0;
    QString title, artist, dakey;
    std::array<QString, 5> cat;  // cat1 .. cat5
    QString playlist, fileLoco, ccli, soundFile;

    static SongRecord read(const db::Recordset& rs);
};

struct CategoryRecord {
    qint64 id = 0;
    QString name, description;

    static CategoryRecord read(const db::Recordset& rs);
};

// The tables and columns db1.mdb must hold for the program to open it.
const db::Connection::Schema& databaseSchema();
