/*
 * Fills song and category records from the recordset's current row by column name, and holds the
 * tables and columns a database must have to be opened.
 */
#include "common/Records.h"

SongRecord SongRecord::read(const db::Recordset& rs)
{
    SongRecord s;
    s.id = rs.number(QStringLiteral("ID"));
    s.title = rs.text(QStringLiteral("title"));
    s.artist = rs.text(QStringLiteral("artist"));
    s.dakey = rs.text(QStringLiteral("dakey"));
    // Array index i maps to column cat(i + 1), so cat[0] holds cat1 and cat[4] holds cat5.
    for (int i = 0; i < 5; ++i)
        s.cat[i] = rs.text(QStringLiteral("cat%1").arg(i + 1));
    s.playlist = rs.text(QStringLiteral("playlist"));
    s.fileLoco = rs.text(QStringLiteral("fileLoco"));
    s.ccli = rs.text(QStringLiteral("CCLI"));
    s.soundFile = rs.text(QStringLiteral("soundFile"));
    return s;
}

CategoryRecord CategoryRecord::read(const db::Recordset& rs)
{
    // The braces follow the struct's member order: id, name, description.
    return {rs.number(QStringLiteral("ID")), rs.text(QStringLiteral("name")),
            rs.text(QStringLiteral("description"))};
}

const db::Connection::Schema& databaseSchema()
{
    // Built once, on the first call; each table lists the columns it must hold. schedule and
    // transpose list no ID column, and vacation lists only ID.
    static const db::Connection::Schema schema = {
        {QStringLiteral("songs"),
         {"ID", "title", "artist", "dakey", "cat1", "cat2", "cat3", "cat4", "cat5", "playlist", "fileLoco", "CCLI",
          "soundFile"}},
        {QStringLiteral("categories"), {"ID", "name", "description"}},
        {QStringLiteral("played_on"), {"ID", "title", "played_date", "songID"}},
        {QStringLiteral("prefs"), {"var_name", "var_value"}},
        {QStringLiteral("notes"), {"ID", "post_date", "notes", "notify_date"}},
        {QStringLiteral("special_music"), {"ID", "song_name", "play_date", "remind_schedule", "remind_interval"}},
        {QStringLiteral("personell"),
         {"ID", "fName", "lName", "role", "role2", "role3", "address", "city", "state", "zip", "phone", "cell",
          "email", "vDays", "excludeScheduling"}},
        {QStringLiteral("schedule"), {"player", "instrument", "pdate"}},
        {QStringLiteral("transpose"), {"colName", "noteValue"}},
        {QStringLiteral("vacation"), {"ID"}},
    };
    return schema;
}
