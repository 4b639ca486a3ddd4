/*
 * Walks a query's rows forward and serves values by position or by name. The constructor moves
 * onto the first row, so an empty result starts at its end, and atEnd_ stays true once next()
 * finds no further row. Names resolve to positions once and are cached.
 */
#include "platform/db/Recordset.h"

#include "platform/core/Failure.h"

#include <QSqlRecord>

namespace db {

Recordset::Recordset(QSqlQuery&& query) : query_(std::move(query))
{
    atEnd_ = !query_.next();
}

void Recordset::next()
{
    if (!atEnd_)
        atEnd_ = !query_.next();
}

int Recordset::column(const QString& name) const
{
    auto it = columns_.constFind(name);
    if (it != columns_.constEnd())
        return *it;
    const int index = query_.record().indexOf(name);
    // A missing name is cached as -1 too, so it is looked up only once.
    columns_.insert(name, index);
    return index;
}

QVariant Recordset::value(const QString& name) const
{
    const int index = column(name);
    if (index < 0)
        throw Failure(Failure::DatabaseError,
                      QStringLiteral("Item cannot be found in the collection: %1").arg(name));
    return value(index);
}

QVariant Recordset::value(int column) const
{
    if (atEnd_)
        throw Failure(Failure::NoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return query_.value(column);
}

}  // namespace db
