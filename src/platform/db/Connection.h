#pragma once

#include "platform/db/Recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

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

    // Checks a file without keeping it open: the same tests as open().
    static bool check(const QString& path, const Schema& expected, QString* error);

private:
    QSqlQuery prepare(const QString& sql, const QVariantList& params) const;

    QString name_;
    QString path_;
    qint64 lastInsertId_ = 0;
};

}  // namespace db
