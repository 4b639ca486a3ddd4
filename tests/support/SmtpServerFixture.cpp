/*
 * Runs the test mail servers as a child Python process and reads back what they record. start
 * makes a temporary folder, creates a self-signed certificate there with openssl, launches
 * mail_servers.py with that certificate, the credentials and the refused addresses, and waits for
 * it to write ports.json, whose listener ports the accessors look up. received, the log readers
 * and clear only read or delete files in the folder's received subfolder, so they can be called
 * between sends. stop ends the process but keeps the folder, so recordings stay readable until the
 * next start. The destructor also puts back QUIREVALE_MAIL_CA when trustCertificate changed it.
 */
#include "support/SmtpServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Debian's interpreter: the python3 first on the PATH may lack aiosmtpd.
const QString Python = QStringLiteral("/usr/bin/python3");

QString supportFile(const QString& name)
{
    // QUIREVALE_SOURCE_DIR is a string literal joined to this one at compile time, so the scripts
    // are found in the source tree whatever the working directory.
    return QStringLiteral(QUIREVALE_SOURCE_DIR "/tests/support/") + name;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, which the JSON parses below turn into an empty
    // object.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

SmtpServerFixture::SmtpServerFixture() = default;

SmtpServerFixture::~SmtpServerFixture()
{
    stop();
    if (trusting_) {
        // A null previousCa_ is taken to mean the variable was unset, so it is removed again
        // rather than set to an empty value.
        if (previousCa_.isNull())
            qunsetenv("QUIREVALE_MAIL_CA");
        else
            qputenv("QUIREVALE_MAIL_CA", previousCa_);
    }
}

void SmtpServerFixture::trustCertificate()
{
    // Only the first call saves the old value, so after two calls the destructor still restores
    // the value from before the first.
    if (!trusting_)
        previousCa_ = qgetenv("QUIREVALE_MAIL_CA");
    trusting_ = true;
    // caFile() is empty until start has made the folder, so this is meant to be called after
    // start.
    qputenv("QUIREVALE_MAIL_CA", QFile::encodeName(caFile()));
}

QString SmtpServerFixture::caFile() const
{
    return folder_ ? folder_->filePath(QStringLiteral("cert.pem")) : QString();
}

bool SmtpServerFixture::start()
{
    // A second start stops the running server first. The new QTemporaryDir replaces the old one,
    // deleting its files and recordings.
    stop();
    folder_ = std::make_unique<QTemporaryDir>();
    const QString out = folder_->filePath(QStringLiteral("received"));
    QDir().mkpath(out);

    // A certificate for 127.0.0.1 and the public name made for this run; the sender trusts it
    // through its CA file, so certificate checks stay on.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), folder_->filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   caFile(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:") + publicName()});
    // A timeout and a failing exit both end here. The kill and bounded wait end an openssl that
    // hung.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        openssl.kill();
        openssl.waitForFinished(3000);
        error_ = QStringLiteral("openssl could not make the test certificate: ") + QString::fromUtf8(openssl.readAllStandardError());
        return false;
    }

    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardOutputFile(folder_->filePath(QStringLiteral("server.out")));
    // server.err is read back below to explain a server that failed to start.
    process_->setStandardErrorFile(folder_->filePath(QStringLiteral("server.err")));
    process_->start(Python, {supportFile(QStringLiteral("mail_servers.py")), QStringLiteral("--out"), out,
                             QStringLiteral("--cert"), caFile(), QStringLiteral("--key"),
                             folder_->filePath(QStringLiteral("key.pem")), QStringLiteral("--user"), user(),
                             QStringLiteral("--password"), password(), QStringLiteral("--refuse"), refusedAddress(),
                             QStringLiteral("--refuse-sender"), refusedSender()});
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("%1 did not start: %2").arg(Python, process_->errorString());
        stop();
        return false;
    }
    // The server writes its ports once it listens.
    const QString portsFile = QDir(out).filePath(QStringLiteral("ports.json"));
    // Polls every 20 ms for up to 20 s. A process that exits early is caught at once rather than
    // at the deadline.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(portsFile)) {
        if (process_->state() == QProcess::NotRunning || deadline.hasExpired()) {
            error_ = QStringLiteral("The test mail server did not start: ")
                     + QString::fromUtf8(readFile(folder_->filePath(QStringLiteral("server.err"))));
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    // ports_ maps each listener name to its port, e.g. {"smtp": 40123, "pop3": 40124, ...}. port()
    // gives 0 for any name it lacks.
    ports_ = QJsonDocument::fromJson(readFile(portsFile)).object();
    smtpPort_ = port("smtp");
    pop3Port_ = port("pop3");
    // Any listener reporting no positive port fails start, with error_ set.
    for (const QJsonValue& listening : ports_)
        if (listening.toInt() <= 0) {
            error_ = QStringLiteral("The test mail server gave no port for every listener.");
            return false;
        }
    // If ports.json holds no entries, the loop above never runs, and this check on the two main
    // ports still returns false.
    return smtpPort_ > 0 && pop3Port_ > 0;
}

void SmtpServerFixture::stop()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        // Closing stdin asks the server to exit. kill follows only if it has not exited within 3
        // s.
        process_->closeWriteChannel();  // the server ends when its input closes
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
    // The ports are zeroed so the accessors report 0 after stop. folder_ is kept.
    process_.reset();
    ports_ = QJsonObject();
    smtpPort_ = 0;
    pop3Port_ = 0;
}

std::vector<ReceivedMail> SmtpServerFixture::received() const
{
    std::vector<ReceivedMail> mails;
    if (!folder_)
        return mails;
    const QDir out(folder_->filePath(QStringLiteral("received")));
    // Sorted by name. Each mail*.json metadata file pairs with the .eml of the same name, which
    // holds the DATA text.
    const QStringList metas = out.entryList({QStringLiteral("mail*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : metas) {
        const QJsonObject meta = QJsonDocument::fromJson(readFile(out.filePath(name))).object();
        ReceivedMail mail;
        mail.mailFrom = meta.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& to : meta.value(QStringLiteral("rcpt_tos")).toArray())
            mail.rcptTos.append(to.toString());
        mail.authenticated = meta.value(QStringLiteral("authenticated")).toBool();
        mail.login = meta.value(QStringLiteral("login")).toString();
        mail.tls = meta.value(QStringLiteral("tls")).toBool();
        QString eml = name;
        eml.replace(QLatin1String(".json"), QLatin1String(".eml"));
        // A missing .eml leaves data empty, while the metadata fields are still filled.
        mail.data = readFile(out.filePath(eml));
        mails.push_back(mail);
    }
    return mails;
}

QStringList SmtpServerFixture::logLines(const QString& name) const
{
    if (!folder_)
        return {};
    const QString text = QString::fromUtf8(readFile(folder_->filePath(QStringLiteral("received/") + name)));
    // SkipEmptyParts drops the empty piece after a trailing newline, so a three-line log gives
    // three entries and a missing log gives none.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int SmtpServerFixture::smtpConnections() const
{
    // 0 before start, and after clear, because the log is then absent.
    return int(logLines(QStringLiteral("smtp-connections.log")).size());
}

QStringList SmtpServerFixture::authLog() const
{
    return logLines(QStringLiteral("auth.log"));
}

QStringList SmtpServerFixture::pop3Log() const
{
    return logLines(QStringLiteral("pop3.log"));
}

void SmtpServerFixture::clear()
{
    if (!folder_)
        return;
    QDir out(folder_->filePath(QStringLiteral("received")));
    // Everything else in received goes, logs included, so recordings and counts start again from
    // nothing. ports.json stays.
    for (const QString& name : out.entryList(QDir::Files))
        if (name != QLatin1String("ports.json"))
            out.remove(name);
}

int SmtpServerFixture::closedPort()
{
    // Bind to a free port and let it go: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 asks the system for any free port, and getsockname then reads which one was given.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // 0 when bind or getsockname fails. The socket is closed in both cases.
    return port;
}

QJsonObject SmtpServerFixture::parse(const QByteArray& message)
{
    QProcess python;
    // mail_parse.py reads the message on stdin and prints JSON on stdout. Closing the write
    // channel is what ends its input.
    python.start(Python, {supportFile(QStringLiteral("mail_parse.py"))});
    if (!python.waitForStarted(10000))
        return {};
    python.write(message);
    python.closeWriteChannel();
    if (!python.waitForFinished(30000)) {
        python.kill();
        python.waitForFinished(3000);
        return {};
    }
    QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // An empty result, whether from a crash, bad output or a non-object, gets parse_error with the
    // script's stderr. A start failure or timeout returns {} with no parse_error.
    if (result.isEmpty())
        result.insert(QStringLiteral("parse_error"), QString::fromUtf8(python.readAllStandardError()));
    return result;
}
