#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace db {

// The rows of one query, read from first to last with values by column name.
// Texts come back empty, never null.
class Recordset {
public:
    explicit Recordset(QSqlQuery&& query);

    bool atEnd() const { return atEnd_; }
    void next();

    // Reading past the last row, or a column the query lacks by name, throws Failure.
    QVariant value(const QString& name) const;
    QVariant value(int column) const;
    QString text(const QString& name) const { return value(name).toString(); }
    QString text(int column) const { return value(column).toString(); }
    qint64 number(const QString& name) const { return value(name).toLongLong(); }
    qint64 number(int column) const { return value(column).toLongLong(); }

private:
    // Column position by name; -1 if absent.
    int column(const QString& name) const;

    QSqlQuery query_;
    bool atEnd_ = true;
    mutable QHash<QString, int> columns_;
};

}  // namespace db
