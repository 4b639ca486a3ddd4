#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <array>

// One struct per table row, read by column name. Windows that only need a
// column or two read the recordset directly.

struct SongRecord {
    qint64 id = 0;
    QString title, artist, dakey;
    std::array<QString, 5> cat;  // cat1 .. cat5
    QString playlist, fileLoco, ccli, soundFile;

    static SongRecord read(const db::Recordset& rs);
};

struct PlayedOnRecord {
    qint64 id = 0;
    QString title, playedDate;
    qint64 songId = 0;

    static PlayedOnRecord read(const db::Recordset& rs);
};

struct CategoryRecord {
    qint64 id = 0;
    QString name, description;

    static CategoryRecord read(const db::Recordset& rs);
};

struct NoteRecord {
    qint64 id = 0;
    QString postDate, notes, notifyDate;

    static NoteRecord read(const db::Recordset& rs);
};

struct SpecialMusicRecord {
    qint64 id = 0;
    QString songName, playDate, remindSchedule, remindInterval;

    static SpecialMusicRecord read(const db::Recordset& rs);
};

struct PersonRecord {
    qint64 id = 0;
    QString fName, lName, role, role2, role3, address, city, state, zip, phone, cell, email, vDays,
        excludeScheduling;

    static PersonRecord read(const db::Recordset& rs);
};

struct ScheduleRecord {
    QString player, instrument, pdate;

    static ScheduleRecord read(const db::Recordset& rs);
};

// The tables and columns db1.mdb must hold for the program to open it.
const db::Connection::Schema& databaseSchema();
