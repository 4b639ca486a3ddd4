#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVariantList>

#include <functional>

struct sqlite3_stmt;

namespace db {

// One row of Connection::forEachRow: columns by position, valid only during
// the call. Texts come back empty, never null.
class RowView {
public:
    explicit RowView(sqlite3_stmt* statement) : statement_(statement) {}
    qint64 number(int column) const;
    QString text(int column) const;
    // The stored bytes, without a copy.
    QUtf8StringView utf8(int column) const;

private:
    sqlite3_stmt* statement_;
};

// One SQLite database file. Statements take their values as bound parameters
// only; a failing statement throws Failure.
class Connection {
public:
    // Tables and the columns each must have.
    using Schema = QMap<QString, QStringList>;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file and checks that it holds the expected
    // tables. Never creates or changes the file. On failure returns false with
    // a message for the user in *error and stays closed.
    bool open(const QString& path, const Schema& expected, QString* error);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }

    Recordset query(const QString& sql, const QVariantList& params = {}) const;
    // Calls onRow for every row of a query, straight from SQLite: for loads of
    // many thousands of rows, where a Recordset's per-row copies would cost
    // more than the reading.
    void forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<void(const RowView&)>& onRow) const;
    // Runs a statement that changes data; returns the number of rows it touched.
    int execute(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const { return lastInsertId_; }

    // Several writing statements as one change: rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(Connection& connection);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Connection& connection_;
        bool done_ = false;
    };

private:
    // A statement prepared on the open database, not yet run.
    QSqlQuery prepared(const QString& sql) const;
    // A statement prepared, bound and run.
    QSqlQuery prepare(const QString& sql, const QVariantList& params) const;

    QString name_;
    QString path_;
    QHash<QString, QSqlQuery> writes_;  // by statement text
    qint64 lastInsertId_ = 0;
};

}  // namespace db
