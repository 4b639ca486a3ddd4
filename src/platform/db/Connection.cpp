#include "platform/db/Connection.h"

#include "platform/core/Failure.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <memory>
#include <sqlite3.h>

namespace db {

namespace {

QAtomicInt connectionCounter;

Failure failureOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return Failure(Failure::DatabaseError + (ok ? code : 0), text);
}

QSqlDatabase database(const QString& name)
{
    return QSqlDatabase::database(name, false);
}

// A file is taken for SQLite only if it starts with SQLite's own header.
bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    return file.read(16) == magic;
}

// What keeps the file from being our database ("%1" stands for its path), or
// the empty text.
QString schemaProblem(const QSqlDatabase& db, const Connection::Schema& expected)
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return QStringLiteral("The file %1 is not a Quirevale database: ") + tables.lastError().databaseText();
    QStringList present;
    while (tables.next())
        present << tables.value(0).toString();

    QStringList missing;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!present.contains(it.key())) {
            missing << it.key();
            continue;
        }
        const QSqlRecord columns = db.record(it.key());
        for (const QString& column : it.value())
            if (columns.indexOf(column) < 0)
                missing << it.key() + QLatin1Char('.') + column;
    }
    if (!missing.isEmpty())
        return QStringLiteral("The database file %1 is incomplete. Missing: ") + missing.join(QStringLiteral(", ")) +
               QLatin1Char('.');
    return QString();
}

// A statement takes one value for each "?" mark, checked before binding: a
// kept statement would take an earlier run's values for the marks left out
// and keep extra values into the next run, a fresh one would read null.
void checkValueCount(sqlite3_stmt* statement, qsizetype given)
{
    const int marks = sqlite3_bind_parameter_count(statement);
    if (marks != given)
        throw Failure(Failure::DatabaseError,
                      QStringLiteral("Parameter count mismatch: the statement takes %1 values, %2 were given.")
                          .arg(marks)
                          .arg(given));
}

void bindAll(QSqlQuery& query, const QVariantList& params)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid())
        checkValueCount(*static_cast<sqlite3_stmt* const*>(handle.constData()), params.size());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        // An empty text is stored as "", never as null.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
            query.bindValue(i, QString(QLatin1String("")));
        else
            query.bindValue(i, v);
    }
}

// Writing statements kept prepared, at most this many texts at a time.
constexpr int kKeptWrites = 32;

}  // namespace

Connection::Connection() : name_(QStringLiteral("qv-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

Connection::~Connection()
{
    // The program's own connection lives to the end of the process, after Qt's
    // database registry is gone; there is nothing left to close then.
    if (QCoreApplication::instance())
        close();
}

bool Connection::open(const QString& path, const Schema& expected, QString* error)
{
    close();
    const QString shown = QFileInfo(path).absoluteFilePath();
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        close();
        return false;
    };

    const QFileInfo info(path);
    if (info.isDir())
        return refuse(QStringLiteral("%1 is a folder, not a database file.").arg(shown));
    if (!info.exists() || !info.isFile())
        return refuse(QStringLiteral("The database file %1 could not be found.").arg(shown));
    if (info.size() == 0 || !hasSqliteHeader(path))
        return refuse(QStringLiteral("The file %1 is not a Quirevale database.").arg(shown));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (!db.open())
            return refuse(QStringLiteral("The database file %1 could not be opened: %2")
                              .arg(shown, db.lastError().text()));
    }
    path_ = path;

    // Checked in a function of its own so that no query is alive when a
    // refused file is closed again.
    const QString problem = schemaProblem(database(name_), expected);
    if (!problem.isEmpty())
        return refuse(problem.arg(shown));
    // Some windows read every play of a large library at once; once read,
    // the pages stay in memory (64 MB at most) instead of being read again.
    QSqlQuery(database(name_)).exec(QStringLiteral("PRAGMA cache_size = -65536"));
    return true;
}

void Connection::close()
{
    writes_.clear();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = database(name_);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    path_.clear();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(name_) && database(name_).isOpen();
}

QSqlQuery Connection::prepared(const QString& sql) const
{
    if (!isOpen())
        throw Failure(Failure::DatabaseError, QStringLiteral("The database is not open."));
    QSqlQuery query(database(name_));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failureOf(query.lastError());
    return query;
}

QSqlQuery Connection::prepare(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query = prepared(sql);
    bindAll(query, params);
    if (!query.exec())
        throw failureOf(query.lastError());
    return query;
}

Recordset Connection::query(const QString& sql, const QVariantList& params) const
{
    return Recordset(prepare(sql, params));
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    // Kept prepared: preparing an insert into played_on compiles its triggers
    // too, which costs several times the insert itself, and a set import or a
    // saved set runs the same few statements many times over. close() drops
    // them all, so none runs on a closed or another file.
    auto kept = writes_.find(sql);
    if (kept == writes_.end()) {
        QSqlQuery query = prepared(sql);
        if (writes_.size() >= kKeptWrites)
            writes_.clear();
        kept = writes_.insert(sql, query);
    }
    QSqlQuery& query = kept.value();
    bindAll(query, params);
    const bool ok = query.exec();
    const QSqlError error = query.lastError();
    lastInsertId_ = ok ? query.lastInsertId().toLongLong() : 0;
    const int rows = ok ? query.numRowsAffected() : 0;
    // Reset, so that the kept statement holds no lock and no rows.
    query.finish();
    if (!ok)
        throw failureOf(error);
    return rows;
}

qint64 RowView::number(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

QUtf8StringView RowView::utf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int bytes = sqlite3_column_bytes(statement_, column);
    return text ? QUtf8StringView(text, bytes) : QUtf8StringView();
}

QString RowView::text(int column) const
{
    const QUtf8StringView bytes = utf8(column);
    return bytes.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(bytes.data(), bytes.size());
}

void Connection::forEachRow(const QString& sql, const QVariantList& params,
                            const std::function<void(const RowView&)>& onRow) const
{
    if (!isOpen())
        throw Failure(Failure::DatabaseError, QStringLiteral("The database is not open."));
    const QVariant handle = database(name_).driver()->handle();
    sqlite3* db = handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
    if (!db)
        throw Failure(Failure::DatabaseError, QStringLiteral("The database is not open."));
    auto fail = [db] {
        return Failure(Failure::DatabaseError + sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    };

    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &raw, nullptr) != SQLITE_OK)
        throw fail();
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    checkValueCount(raw, params.size());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(raw, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(raw, i + 1, v.toDouble());
            break;
        default: {
            // An empty or null text binds as "", never as null.
            const QString text = v.toString();
            const void* utf16 = text.isNull() ? static_cast<const void*>(u"") : text.utf16();
            rc = sqlite3_bind_text16(raw, i + 1, utf16, int(text.size() * 2), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            throw fail();
    }
    const RowView row(raw);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw fail();
        onRow(row);
    }
}

Connection::Transaction::Transaction(Connection& connection) : connection_(connection)
{
    QSqlDatabase db = database(connection_.name_);
    if (!db.transaction())
        throw failureOf(db.lastError());
}

Connection::Transaction::~Transaction()
{
    if (!done_)
        database(connection_.name_).rollback();
}

void Connection::Transaction::commit()
{
    QSqlDatabase db = database(connection_.name_);
    if (!db.commit())
        throw failureOf(db.lastError());
    done_ = true;
}

}  // namespace db
