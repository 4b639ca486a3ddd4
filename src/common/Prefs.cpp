/*
 * Reads and updates prefs rows by name; value() and set() turn a missing row into a
 * NoCurrentRecord Failure that names the key.
 */
#include "common/Prefs.h"

#include "platform/core/Failure.h"
#include "platform/db/Connection.h"

namespace Prefs {

namespace {
Failure missingRow(const QString& key)
{
    return Failure(Failure::NoCurrentRecord,
                   QStringLiteral("The setting \"%1\" is missing from the database.").arg(key));
}
}  // namespace

std::optional<QString> find(const db::Connection& connection, const QString& key)
{
    db::Recordset rs = connection.query(QStringLiteral("SELECT var_value FROM prefs WHERE var_name = ?"), {key});
    // Only the first matching row is read.
    if (rs.atEnd())
        return std::nullopt;
    return rs.text(QStringLiteral("var_value"));
}

QString value(const db::Connection& connection, const QString& key)
{
    std::optional<QString> v = find(connection, key);
    if (!v)
        throw missingRow(key);
    return *v;
}

void set(db::Connection& connection, const QString& key, const QString& value)
{
    // A result of 0 from execute is taken as a missing row, and no row has then been written.
    if (connection.execute(QStringLiteral("UPDATE prefs SET var_value = ? WHERE var_name = ?"), {value, key}) == 0)
        throw missingRow(key);
}

}  // namespace Prefs
