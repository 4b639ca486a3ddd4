#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The settings rows of the prefs table. The program reads and updates rows
// that exist; it never adds one.
namespace Prefs {

// The value of a row that must be there: a missing row throws Failure.
QString value(const db::Connection& connection, const QString& key);

// The value, or nothing when the row is missing.
std::optional<QString> find(const db::Connection& connection, const QString& key);

// Updates an existing row; a missing row throws Failure and nothing changes.
void set(db::Connection& connection, const QString& key, const QString& value);

}  // namespace Prefs
