/*
 * Sends a built message over SMTP with libcurl on a worker thread, optionally logging in to a POP3
 * server first, and reports back through Qt signals. startSend() runs on the object's thread: it
 * gathers the fields, builds the MailMessage, copies everything into a Job and starts runJob on a
 * std::thread. The worker reads only its Job and the shared abandon flag, and it reports only
 * through a Reporter whose functions post queued calls back to the MailSender. Status, Progress
 * and finish() therefore run on the object's thread, where finish() joins the worker before
 * emitting the outcome. busy_ allows only one send at a time.
 */
#include "platform/mail/MailSender.h"

#include "platform/core/Failure.h"
#include "platform/mail/MailMessage.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <functional>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

// Keys in the Mail group of QSettings. Only the servers, sender and user name are stored, never
// the password.
const QString SettingsGroup = QStringLiteral("Mail");
const QString SmtpServerKey = QStringLiteral("SMTPServer");
const QString Pop3ServerKey = QStringLiteral("POP3Server");
const QString SenderAddressKey = QStringLiteral("SenderAddress");
const QString SenderNameKey = QStringLiteral("SenderName");
const QString UserNameKey = QStringLiteral("UserName");

// A server as the user names it. Its secure port (465 for SMTP, 995 for
// POP3) speaks SSL from the first byte; every other port starts in clear and
// may switch to SSL with STARTTLS (STLS for POP3).
struct Server {
    QByteArray host;  // IPv6 literals keep their brackets
    int port = 0;
    int securePort = 0;
    QString display() const { return QStringLiteral("%1:%2").arg(QString::fromLatin1(host)).arg(port); }
    bool secureFromStart() const { return port == securePort; }
    QByteArray url(const QByteArray& scheme) const
    {
        return scheme + (secureFromStart() ? "s" : "") + "://" + host + ':' + QByteArray::number(port) + '/';
    }
    // Used to restrict libcurl to exactly this one scheme.
    QByteArray protocol(const QByteArray& scheme) const { return scheme + (secureFromStart() ? "s" : ""); }

    // Named by a loopback address (or "localhost", which libcurl itself
    // resolves to one): nothing leaves the machine, so a password may go in clear.
    bool onLoopback() const
    {
        if (host.compare("localhost", Qt::CaseInsensitive) == 0)
            return true;
        // Strips the brackets from an IPv6 literal so that inet_pton can read it.
        const QByteArray literal = host.startsWith('[') ? host.mid(1, host.size() - 2) : host;
        in_addr v4{};
        if (inet_pton(AF_INET, literal.constData(), &v4) == 1)
            return (ntohl(v4.s_addr) >> 24) == 127;
        in6_addr v6{};
        if (inet_pton(AF_INET6, literal.constData(), &v6) == 1)
            return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
        return false;
    }
};

// "host" or "host:port"; nothing that could change the URL we build.
bool parseServer(const QString& text, int defaultPort, int securePort, Server* server)
{
    // The host is either a bracketed IPv6 literal or 1 to 253 letters, digits, dots and hyphens
    // that start and end with a letter or digit. The optional port has up to 5 digits and must lie
    // in 1..65535, so :0 and :70000 fail. Without a port, defaultPort is used. Fields are written
    // to *server even when the port check fails.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?)(:([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    server->host = match.captured(1).toLatin1();
    server->port = match.captured(4).isEmpty() ? defaultPort : match.captured(4).toInt();
    server->securePort = securePort;
    return server->port > 0 && server->port <= 65535;
}

QByteArray ehloName()
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString name = QSysInfo::machineHostName();
    // Falls back to "localhost" when the machine's name is not a plain host name, so nothing
    // unexpected reaches the URL path and the EHLO line.
    return hostName.match(name).hasMatch() ? name.toLatin1() : QByteArray("localhost");
}

// Everything the worker needs, copied so it never touches the MailSender.
struct Job {
    QByteArray message;
    Server smtp;
    Server pop3;
    // When set, popLogin must succeed before smtpSend runs.
    bool popFirst = false;
    bool smtpAuthentication = false;
    QByteArray userName;
    QByteArray password;
    QByteArray caFile;
    QByteArray mailFrom;
    std::vector<QByteArray> recipients;
    // Entries passed as CURLOPT_CONNECT_TO, redirecting the connection without changing the host
    // named in the URL.
    std::vector<QByteArray> connectTo;
    // Both timeouts are in seconds. The connect timeout also limits how long libcurl waits for
    // each server reply.
    long connectTimeout = 30;
    long transferTimeout = 600;
};

// The worker's way back to the interface thread.
struct Reporter {
    std::function<void(const QString&)> status;
    std::function<void(int)> progressOut;
    std::function<void(bool, const QString&)> finish;
    // Starts at -1 so that the first call, progress(0), is always forwarded.
    int lastProgress = -1;

    void progress(int percent)
    {
        // Forwards only increases, so repeated callbacks at the same percentage emit one Progress
        // signal, and values never go back.
        if (percent <= lastProgress)
            return;
        lastProgress = percent;
        progressOut(percent);
    }
};

// Follows the dialogue with one server. For SMTP it shows every line as a
// status line, except the login exchange; for POP3 it shows nothing. Either
// way it keeps the first refusal and the command it answered (libcurl says
// QUIT after it), and the reply that refused the login, for the explanation.
struct Dialogue {
    enum Protocol { Smtp, Pop3 };
    Protocol protocol = Smtp;
    Reporter* reporter = nullptr;
    QString userName;
    // True from the first login command until the first reply that is not a challenge.
    bool inLogin = false;
    QString lastCommand;
    QString refusedCommand;
    QString refusal;
    // Kept apart from refusal, so that explain() can quote the server's words for
    // CURLE_LOGIN_DENIED.
    QString loginRefusal;

    bool isLoginCommand(const QByteArray& verb) const
    {
        if (protocol == Smtp)
            return verb == "AUTH";
        // POP3 logs in with USER/PASS, SASL AUTH or APOP, and SMTP only with AUTH.
        return verb == "USER" || verb == "PASS" || verb == "AUTH" || verb == "APOP";
    }

    bool isRefusal(const QByteArray& reply) const
    {
        if (protocol == Pop3)
            return reply.startsWith("-ERR");
        // For SMTP, any 4xx or 5xx reply counts as a refusal.
        return reply.startsWith('4') || reply.startsWith('5');
    }

    void status(const QString& text) const
    {
        if (protocol == Smtp)
            reporter->status(text);
    }

    void line(bool fromClient, const QByteArray& text)
    {
        if (fromClient) {
            const qsizetype blank = text.indexOf(' ');
            const QByteArray verb = (blank < 0 ? text : text.left(blank)).toUpper();
            if (isLoginCommand(verb)) {
                // Announces the login once per exchange, and not on PASS, which follows USER
                // inside the same exchange.
                if (!inLogin && verb != "PASS")
                    status(QStringLiteral("Logging in as %1.").arg(userName));
                inLogin = true;
                lastCommand = QString::fromLatin1(verb);  // never the user name or password
                return;
            }
            // Inside the login every line the client sends carries secrets.
            if (inLogin)
                return;
            // Other commands are still recorded as lastCommand for explain(), but only these are
            // shown.
            static const QList<QByteArray> shown = {"EHLO", "HELO", "STARTTLS", "MAIL", "RCPT", "DATA", "QUIT", "RSET", "NOOP"};
            lastCommand = QString::fromUtf8(text);
            if (shown.contains(verb))
                status(lastCommand);
            return;
        }
        const QString reply = QString::fromUtf8(text);
        if (inLogin) {
            // A challenge: the exchange goes on.
            if (text.startsWith("334") || (protocol == Pop3 && text.startsWith("+ ")))
                return;
            inLogin = false;
            if (isRefusal(text)) {
                loginRefusal = reply;
                status(QStringLiteral("Login refused."));
            } else if (protocol == Smtp) {
                status(QStringLiteral("Login accepted."));
            }
            return;
        }
        // Only the first refusal is kept, so the reply to libcurl's later QUIT cannot replace it.
        if (refusal.isEmpty() && isRefusal(text)) {
            refusedCommand = lastCommand;
            refusal = reply;
        }
        status(reply);
    }
};

int traceCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only protocol lines are traced. Message data and TLS records are ignored, so the message
    // text never becomes status lines.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto* dialogue = static_cast<Dialogue*>(user);
    // One callback can hold several lines. Splitting on LF and trimming also removes each CR.
    for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            dialogue->line(type == CURLINFO_HEADER_OUT, line);
    }
    return 0;
}

struct Upload {
    const QByteArray* data = nullptr;
    qsizetype offset = 0;
};

// Copies as much of the message as fits, starting at the saved offset. Returning 0 at the end
// tells libcurl that the upload is complete.
size_t readCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = left < room ? left : room;
    memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

struct TransferState {
    // Set only by the destructor. Once true, the progress callback aborts the transfer.
    const std::atomic_bool* abandon = nullptr;
    Reporter* reporter = nullptr;  // null: no progress to report
};

int progressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* state = static_cast<TransferState*>(user);
    // A non-zero return makes libcurl abort curl_easy_perform.
    if (state->abandon->load())
        return 1;
    // Maps the upload onto 10..95, leaving 0 and 5 for the start and the POP3 step and 100 for
    // success. Half of 1000 bytes gives 10 + 85*500/1000 = 52.
    if (state->reporter && ultotal > 0)
        state->reporter->progress(10 + int(85 * ulnow / ultotal));
    return 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

CurlList makeList(const std::vector<QByteArray>& items)
{
    CurlList list(nullptr, curl_slist_free_all);
    for (const QByteArray& item : items)
        list.reset(curl_slist_append(list.release(), item.constData()));
    return list;
}

// Settings both protocols share: certificates checked, limits, the trace.
// A password goes out only encrypted, unless the server is on this machine:
// STARTTLS is then required, and a server that does not offer it is left
// before the login. Returns the routes, which must outlive the transfer.
CurlList commonOptions(CURL* curl, const Job& job, const Server& server, const QByteArray& scheme, bool password,
                       TransferState* state, Dialogue* dialogue, char* errorBuffer)
{
    // For SMTP, libcurl takes the URL path as the EHLO name.
    const QByteArray url = server.url(scheme) + (scheme == "smtp" ? ehloName() : QByteArray());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // No scheme other than this one is allowed on the handle.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, server.protocol(scheme).constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl must not use signals when it runs off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Close (QUIT) inside the transfer, under our limits and trace, rather
    // than later when the handle is cleaned up.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    const bool mustEncrypt = password && !server.onLoopback();
    // CURLUSESSL_ALL fails with CURLE_USE_SSL_FAILED when STARTTLS is not offered, before any
    // credentials are sent. CURLUSESSL_TRY falls back to clear text. POP3 always passes password =
    // true, and SMTP passes it only with authentication.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(mustEncrypt ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty caFile keeps libcurl's default certificate store.
    if (!job.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.constData());
    // Returned to the caller because libcurl keeps only the pointer, which must stay valid through
    // curl_easy_perform.
    CurlList routes = makeList(job.connectTo);
    if (routes)
        curl_easy_setopt(curl, CURLOPT_CONNECT_TO, routes.get());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, job.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.transferTimeout);
    // Progress must be enabled for the xferinfo callback, and with it the abandon check, to run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, state);
    // The trace sees the dialogue; libcurl prints nothing itself when a
    // debug function is set.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, traceCallback);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, dialogue);
    // Verbose mode is needed for the debug function to be called at all.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    return routes;
}

// The address inside "MAIL FROM:<a@b> SIZE=9" or "RCPT TO:<a@b>".
QString addressOf(const QString& command)
{
    const qsizetype open = command.indexOf(QLatin1Char('<'));
    const qsizetype close = command.indexOf(QLatin1Char('>'), open);
    // Keeps the angle brackets, so "MAIL FROM:<a@b> SIZE=9" gives "<a@b>". A command without both
    // brackets is returned whole.
    return open < 0 || close < 0 ? command : command.mid(open, close - open + 1);
}

// What went wrong, in the user's words: never libcurl's numbers or names.
QString explain(CURLcode code, const char* errorBuffer, const QString& kind, const Server& server,
                const Dialogue& dialogue)
{
    // Specific libcurl codes are tried first, then the server's first refusal, then transport
    // codes, and finally libcurl's own message text.
    const QString where = QStringLiteral("%1 server %2").arg(kind, server.display());
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The %1 refused the user name or password.").arg(where)
               + (dialogue.loginRefusal.isEmpty() ? QString()
                                                  : QStringLiteral(" The server said: %1").arg(dialogue.loginRefusal));
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The %1 offers no encrypted connection, so the user name and password were not "
                              "sent. If your mail provider offers SSL, give the server as %2:%3.")
            .arg(where, QString::fromLatin1(server.host))
            .arg(server.securePort);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("The certificate of the %1 could not be verified, so nothing was sent: %2")
            .arg(where, QString::fromUtf8(errorBuffer));
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The %1 was not found. Check the server's name.").arg(where);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Could not connect to the %1. Check the server's name and port.").arg(where);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The %1 did not answer in time.").arg(where);
    default:
        break;
    }
    // The server's own refusal explains more than a generic transfer code, so it takes precedence
    // from here on.
    if (!dialogue.refusal.isEmpty()) {
        const QString command = dialogue.refusedCommand;
        const QString verb = command.section(QLatin1Char(' '), 0, 0).toUpper();
        // A refusal with no command before it answered the greeting itself.
        if (command.isEmpty())
            return QStringLiteral("The %1 refused the connection: %2").arg(where, dialogue.refusal);
        if (verb == QLatin1String("MAIL"))
            return QStringLiteral("The %1 refused the sender %2: %3").arg(where, addressOf(command), dialogue.refusal);
        if (verb == QLatin1String("RCPT"))
            return QStringLiteral("The %1 refused the recipient %2: %3").arg(where, addressOf(command), dialogue.refusal);
        if (verb == QLatin1String("DATA"))
            return QStringLiteral("The %1 refused the message: %2").arg(where, dialogue.refusal);
        return QStringLiteral("The %1 refused the command %2: %3").arg(where, command, dialogue.refusal);
    }
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("A secure connection to the %1 could not be set up.").arg(where)
               + (server.secureFromStart()
                      ? QStringLiteral(" Check that the server speaks SSL from the first byte on port %1.").arg(server.port)
                      : QString());
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("The %1 closed the connection unexpectedly.").arg(where);
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("The %1 gave an answer that is not %2. Check the server's port.").arg(where, kind);
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("The message with its attachments is larger than the %1 accepts.").arg(where);
    default:
        break;
    }
    return QStringLiteral("Sending through the %1 failed: %2.").arg(where, QString::fromUtf8(curl_easy_strerror(code)));
}

// Logs in with NOOP and no body, which only authenticates. Returns false after reporting the
// failure, or without reporting anything when abandoned.
bool popLogin(const Job& job, Reporter& reporter, const std::atomic_bool& abandon)
{
    reporter.status(QStringLiteral("Logging in to the POP3 server %1 as %2.")
                        .arg(job.pop3.display(), QString::fromUtf8(job.userName)));
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // A null reporter here means the POP3 step reports no upload progress.
    TransferState state{&abandon, nullptr};
    Dialogue dialogue;
    dialogue.protocol = Dialogue::Pop3;
    dialogue.reporter = &reporter;
    const CurlList routes = commonOptions(curl.get(), job, job.pop3, "pop3", true, &state, &dialogue, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, job.userName.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, job.password.constData());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    if (abandon.load())
        return false;
    if (code != CURLE_OK) {
        reporter.finish(false, explain(code, errorBuffer, QStringLiteral("POP3"), job.pop3, dialogue));
        return false;
    }
    reporter.status(QStringLiteral("POP3 login accepted."));
    return true;
}

void smtpSend(const Job& job, Reporter& reporter, const std::atomic_bool& abandon)
{
    reporter.status(QStringLiteral("Connecting to the SMTP server %1.").arg(job.smtp.display()));
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Only the SMTP transfer reports upload progress.
    TransferState state{&abandon, &reporter};
    Dialogue dialogue;
    dialogue.reporter = &reporter;
    dialogue.userName = QString::fromUtf8(job.userName);
    const CurlList routes =
        commonOptions(curl.get(), job, job.smtp, "smtp", job.smtpAuthentication, &state, &dialogue, errorBuffer);
    // Without authentication no user name reaches libcurl, so it never tries AUTH.
    if (job.smtpAuthentication) {
        curl_easy_setopt(curl.get(), CURLOPT_USERNAME, job.userName.constData());
        curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, job.password.constData());
    }
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, job.mailFrom.constData());
    const CurlList recipients = makeList(job.recipients);
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());

    // The upload reads job.message, which outlives the transfer because the Job is owned by
    // runJob.
    Upload upload{&job.message, 0};
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, readCallback);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
    // Giving libcurl the message size lets a server that limits size refuse early, which explain()
    // reports as the message being too large.
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(job.message.size()));

    const CURLcode code = curl_easy_perform(curl.get());
    // The flag is set only while the MailSender is being destroyed, so nothing is reported back to
    // it.
    if (abandon.load())
        return;
    if (code == CURLE_OK) {
        reporter.progress(100);
        reporter.status(QStringLiteral("Message sent."));
        reporter.finish(true, QString());
        return;
    }
    reporter.finish(false, explain(code, errorBuffer, QStringLiteral("SMTP"), job.smtp, dialogue));
}

// The Reporter is taken by value, so lastProgress belongs to this run alone.
void runJob(const Job& job, Reporter reporter, std::shared_ptr<std::atomic_bool> abandon)
{
    reporter.progress(0);
    if (job.popFirst) {
        if (!popLogin(job, reporter, *abandon))
            return;
        reporter.progress(5);
    }
    smtpSend(job, reporter, *abandon);
}

QStringList splitList(const QString& text, const QString& delimiter)
{
    // An empty delimiter falls back to ";".
    return text.split(delimiter.isEmpty() ? QStringLiteral(";") : delimiter);
}

}  // namespace

MailSender::MailSender(QObject* parent) : QObject(parent)
{
    static std::once_flag curlStarted;
    // curl_global_init must run once per process before any handle is made, and call_once
    // guarantees that across all MailSender objects.
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // A non-empty value replaces libcurl's default certificate authority file for every
    // connection.
    caFile_ = qEnvironmentVariable("QUIREVALE_MAIL_CA");
    loadSettings();
}

MailSender::~MailSender()
{
    // Setting the flag makes the next progress callback abort the transfer, so the join does not
    // wait for the full timeout.
    if (worker_.joinable()) {
        abandon_->store(true);
        worker_.join();
    }
}

void MailSender::setTimeouts(int connectSeconds, int transferSeconds)
{
    // Only the next startSend() uses the new values, because they are copied into its Job.
    connectTimeout_ = connectSeconds;
    transferTimeout_ = transferSeconds;
}

void MailSender::loadSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    smtpServer_ = settings.value(SmtpServerKey).toString();
    pop3Server_ = settings.value(Pop3ServerKey).toString();
    senderAddress_ = settings.value(SenderAddressKey).toString();
    senderDisplayName_ = settings.value(SenderNameKey).toString();
    userName_ = settings.value(UserNameKey).toString();
}

void MailSender::saveSettings() const
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    settings.setValue(SmtpServerKey, smtpServer_);
    settings.setValue(Pop3ServerKey, pop3Server_);
    settings.setValue(SenderAddressKey, senderAddress_);
    settings.setValue(SenderNameKey, senderDisplayName_);
    settings.setValue(UserNameKey, userName_);
    // sync() writes the values out now rather than at some later point.
    settings.sync();
}

bool MailSender::startSend()
{
    // Returns false only when a send is already running. Every other call returns true and reports
    // its outcome later through finish().
    if (busy_)
        return false;
    busy_ = true;
    // Settings are saved before validation, so they are kept even when this send fails.
    saveSettings();

    auto post = [this](std::function<void()> call) {
        // The queued call runs on this object's thread, even when it is posted from the worker.
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    Reporter reporter;
    reporter.status = [this, post](const QString& text) { post([this, text] { Q_EMIT Status(text); }); };
    reporter.progressOut = [this, post](int percent) { post([this, percent] { Q_EMIT Progress(percent); }); };
    reporter.finish = [this, post](bool success, const QString& explanation) {
        post([this, success, explanation] { finish(success, explanation); });
    };

    Job job;
    try {
        MailMessage message;
        message.senderAddress = senderAddress_;
        message.senderName = senderDisplayName_;
        message.replyTo = replyToAddress_;
        message.subject = subject_;
        message.body = body_;
        message.bodyIsHtml = bodyIsHtml_;
        for (const MailAddress& person : recipients_) {
            const QString name = person.name.trimmed();
            bool reached = false;
            // One person's address field may hold several addresses separated by the delimiter.
            // Each becomes its own recipient under the same name.
            for (const QString& piece : splitList(person.address, listDelimiter_)) {
                const QString address = piece.trimmed();
                if (address.isEmpty())
                    continue;
                message.recipients.push_back({name, address});
                reached = true;
            }
            // A person with a name but no address is reported and skipped. A person with neither
            // is skipped silently.
            if (!reached && !name.isEmpty())
                reporter.status(QStringLiteral("%1 has no e-mail address and was left out.").arg(name));
        }
        for (const QString& path : splitList(attachments_.trimmed(), listDelimiter_))
            if (!path.trimmed().isEmpty())
                message.attachments.append(path.trimmed());

        // SMTP defaults to port 25, and 465 is its secure-from-start port.
        if (!parseServer(smtpServer_, 25, 465, &job.smtp))
            throw Failure(MailMessage::InvalidMessage,
                          QStringLiteral("The SMTP server \"%1\" is not a valid server name (give a host name, "
                                         "or a host name, \":\" and a port).").arg(smtpServer_));
        job.popFirst = popAuthentication_;
        // The POP3 server is parsed only when POP3 login is enabled. It defaults to port 110, with
        // 995 as the secure port.
        if (job.popFirst && !parseServer(pop3Server_, 110, 995, &job.pop3))
            throw Failure(MailMessage::InvalidMessage,
                          QStringLiteral("The POP3 server \"%1\" is not a valid server name (give a host name, "
                                         "or a host name, \":\" and a port).").arg(pop3Server_));
        if ((smtpAuthentication_ || popAuthentication_) && userName_.isEmpty())
            throw Failure(MailMessage::InvalidMessage, QStringLiteral("Logging in to the mail server needs a user name."));
        // POP3 sends both as command lines: a line break would start another command.
        static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{0}]"));
        // NUL is rejected too, because libcurl takes the credentials as C strings.
        if ((smtpAuthentication_ || popAuthentication_)
            && (userName_.contains(lineBreak) || password_.contains(lineBreak)))
            throw Failure(MailMessage::InvalidMessage,
                          QStringLiteral("The user name or password contains a line break, which the mail server cannot take."));

        // build() may throw for a bad header, address or attachment, and the catch below reports
        // it like any other failure.
        job.message = message.build();
        // The envelope sender and recipients are the bare addresses in angle brackets, taken from
        // the validated message.
        job.mailFrom = '<' + senderAddress_.toLatin1() + '>';
        for (const MailAddress& recipient : message.recipients)
            job.recipients.push_back('<' + recipient.address.toLatin1() + '>');
    } catch (const Failure& failure) {
        // Even early failures arrive through the queued finish(), so callers always receive the
        // same signals.
        reporter.finish(false, failure.text());
        return true;
    }
    job.smtpAuthentication = smtpAuthentication_;
    job.userName = userName_.toUtf8();
    job.password = password_.toUtf8();
    job.caFile = QFile::encodeName(caFile_);
    for (const QString& route : connectTo_)
        job.connectTo.push_back(route.toUtf8());
    job.connectTimeout = connectTimeout_;
    job.transferTimeout = transferTimeout_;

    // Each send gets a fresh flag, so setting it affects only the current worker.
    abandon_ = std::make_shared<std::atomic_bool>(false);
    try {
        // The Job is moved into the thread and the Reporter is copied, so the worker never touches
        // the MailSender's members.
        worker_ = std::thread(runJob, std::move(job), reporter, abandon_);
    } catch (const std::system_error& error) {
        // When the thread cannot be created, the failure is reported the same way as any other.
        reporter.finish(false, QStringLiteral("The mail could not be sent: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    return true;
}

void MailSender::finish(bool success, const QString& explanation)
{
    // The worker posts finish() as its last act, so the join only waits for the thread to unwind.
    if (worker_.joinable())
        worker_.join();
    busy_ = false;
    if (success)
        Q_EMIT SendSuccesful();
    else
        Q_EMIT SendFailed(explanation);
    // finished() follows either of the other two signals, and send() waits for it.
    Q_EMIT finished(success);
}

bool MailSender::send()
{
    // Returns false at once when another send is running.
    if (!startSend())
        return false;
    bool success = false;
    // A nested event loop keeps queued status and progress calls flowing while the caller blocks.
    QEventLoop loop;
    connect(this, &MailSender::finished, &loop, [&](bool result) {
        success = result;
        loop.quit();
    });
    // If the object is destroyed, the loop still ends, and the result stays false.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return success;
}
