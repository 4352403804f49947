#include "httpclient.h"

#include "httpconnection.h"

#include <QEventLoop>
#include <limits>
#include <memory>

namespace {

// Room for the status line and the header lines of a reply.
constexpr qint64 HeadLimit = 64 * 1024;

struct Authority
{
    QString error;
    QString host; // as written, brackets of an IPv6 address kept
    QString bareHost; // to connect to
    int port = -1; // -1: none written
};

// host, host:port or [v6]:port.
Authority parseAuthority(const QString &text)
{
    Authority a;
    QString rest;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0) {
            a.error = QStringLiteral("Invalid host");
            return a;
        }
        a.host = text.left(close + 1);
        a.bareHost = text.mid(1, close - 1);
        rest = text.mid(close + 1);
    } else {
        const qsizetype colon = text.indexOf(u':');
        a.host = colon < 0 ? text : text.left(colon);
        a.bareHost = a.host;
        rest = colon < 0 ? QString() : text.mid(colon);
    }
    if (a.bareHost.isEmpty()) {
        a.error = QStringLiteral("Invalid host");
        return a;
    }
    if (!rest.isEmpty()) {
        bool number = false;
        const int port = rest.startsWith(u':') ? rest.mid(1).toInt(&number) : 0;
        if (!number || port < 1 || port > 65535) {
            a.error = QStringLiteral("Invalid port");
            return a;
        }
        a.port = port;
    }
    return a;
}

// A request line may hold no blank and no control character: whatever an
// address carries, it can never end the line or add a header.
bool fitsRequestLine(const QByteArray &target)
{
    for (const char c : target) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F)
            return false;
    }
    return !target.isEmpty();
}

// The status code of a status line ("HTTP/1.0 200 OK"): exactly three
// digits after the version, then a blank or the line's end; -1 when it is
// none ("2000" is no status).
int statusOf(const QByteArray &head)
{
    if (!head.startsWith("HTTP/"))
        return -1;
    const qsizetype blank = head.indexOf(' ');
    const qsizetype lineEnd = head.indexOf('\n');
    if (blank < 0 || (lineEnd >= 0 && blank > lineEnd))
        return -1;
    const qsizetype at = blank + 1;
    if (head.size() < at + 3)
        return -1;
    int status = 0;
    for (qsizetype i = at; i < at + 3; ++i) {
        const char c = head[i];
        if (c < '0' || c > '9')
            return -1;
        status = status * 10 + (c - '0');
    }
    if (head.size() > at + 3) {
        const char after = head[at + 3];
        if (after != ' ' && after != '\r' && after != '\n')
            return -1;
    }
    return status >= 100 ? status : -1;
}

// Where the head of a reply ends (just after its empty line), -1 while it
// has not ended.
qsizetype findHeadEnd(const QByteArray &bytes)
{
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

// What the Content-Length line of a reply head says: the length, or one of
// these.
constexpr qint64 NoLength = -1; // the head names none
constexpr qint64 BadLength = -2; // not a decimal number
constexpr qint64 HugeLength = -3; // more digits than any reply may have

// One Content-Length value.
qint64 lengthValue(const QByteArray &value)
{
    if (value.isEmpty())
        return BadLength;
    qint64 length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return BadLength;
        if (length > (std::numeric_limits<qint64>::max() - 9) / 10)
            return HugeLength;
        length = length * 10 + (c - '0');
    }
    return length;
}

// Two lengths that differ leave the body's end unknown (a proxy and the
// client could each take another one): such a reply is not HTTP.
qint64 contentLengthOf(const QByteArray &head)
{
    qint64 found = NoLength;
    for (const QByteArray &raw : head.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        const qint64 length = lengthValue(line.mid(colon + 1).trimmed());
        if (length == BadLength || (found != NoLength && length != found))
            return BadLength;
        found = length;
    }
    return found;
}

} // namespace

HttpRequestPlan planHttpRequest(const QByteArray &method, const QString &address, const QByteArray &contentType,
    qint64 bodySize, const HttpProxy &proxy)
{
    HttpRequestPlan plan;
    QString rest;
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        rest = address.mid(7);
    } else if (address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        rest = address.mid(8);
        plan.tls = true;
    } else {
        plan.error = QStringLiteral("Not an http or https address");
        return plan;
    }
    qsizetype pathStart = rest.indexOf(u'/');
    const qsizetype query = rest.indexOf(u'?');
    if (query >= 0 && (pathStart < 0 || query < pathStart))
        pathStart = query;
    const Authority server = parseAuthority(pathStart < 0 ? rest : rest.left(pathStart));
    if (!server.error.isEmpty()) {
        plan.error = server.error;
        return plan;
    }
    QString path = pathStart < 0 ? QString() : rest.mid(pathStart);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    plan.host = server.host;
    plan.port = quint16(server.port > 0 ? server.port : (plan.tls ? 443 : 80));
    plan.serverHost = server.bareHost;
    plan.connectHost = server.bareHost;
    plan.connectPort = plan.port;

    const QString proxyAddress = proxy.address.trimmed();
    const bool viaProxy = !proxyAddress.isEmpty();
    QByteArray proxyAuthorization;
    if (viaProxy) {
        QString text = proxyAddress;
        if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            text = text.mid(7);
        const qsizetype end = text.indexOf(u'/');
        const Authority p = parseAuthority(end < 0 ? text : text.left(end));
        if (!p.error.isEmpty()) {
            plan.error = QStringLiteral("Invalid proxy address");
            return plan;
        }
        int port = p.port;
        if (port < 0) {
            const QString setting = proxy.port.trimmed();
            bool number = setting.isEmpty();
            port = number ? 80 : setting.toInt(&number);
            if (!number || port < 1 || port > 65535) {
                plan.error = QStringLiteral("Invalid proxy port");
                return plan;
            }
        }
        plan.connectHost = p.bareHost;
        plan.connectPort = quint16(port);
        if (!proxy.username.isEmpty())
            proxyAuthorization
                = "Proxy-Authorization: Basic " + (proxy.username + u':' + proxy.password).toUtf8().toBase64() + "\r\n";
    }

    // Through a proxy the request line names the whole address, except in
    // an https tunnel, where only the server reads it.
    const bool tunnel = viaProxy && plan.tls;
    QByteArray target;
    if (viaProxy && !tunnel) {
        target = (pathStart < 0 ? address + u'/' : address).toUtf8();
    } else {
        target = path.toUtf8();
    }
    if (!fitsRequestLine(target)) {
        plan.error = QStringLiteral("Invalid request address");
        return plan;
    }
    if (tunnel) {
        const QByteArray hostPort = plan.host.toUtf8() + ':' + QByteArray::number(plan.port);
        plan.tunnelRequest = "CONNECT " + hostPort + " HTTP/1.0\r\n" + proxyAuthorization + "\r\n";
        proxyAuthorization.clear(); // the proxy has it; the server never sees it
    }

    const bool post = method == "POST";
    QByteArray &head = plan.head;
    head = method + ' ' + target + " HTTP/1.0\r\n";
    head += QByteArray("Accept: ") + HttpClient::AcceptList + "\r\n";
    if (post)
        head += "Content-Type: " + contentType + "\r\n";
    head += QByteArray("User-Agent: ") + HttpClient::UserAgent + "\r\n";
    head += "Host: " + plan.host.toUtf8() + "\r\n";
    if (post)
        head += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    head += proxyAuthorization;
    head += "\r\n";
    return plan;
}

HttpClient::HttpClient(QObject *parent) : QObject(parent) { }

HttpClient::~HttpClient()
{
    abort();
}

HttpResult HttpClient::get(const QString &address, QByteArray &reply)
{
    return send("GET", address, QByteArray(), reply);
}

HttpResult HttpClient::post(const QString &address, const QByteArray &body, QByteArray &reply)
{
    return send("POST", address, body, reply);
}

void HttpClient::abort()
{
    if (!m_busy)
        return;
    m_aborted = true;
    if (m_connection)
        m_connection->abort();
    if (m_loop)
        m_loop->quit();
}

HttpResult HttpClient::send(const QByteArray &method, const QString &address, const QByteArray &body, QByteArray &reply)
{
    reply.clear();
    HttpResult result;
    if (m_busy) {
        result.error = QStringLiteral("HTTP component is busy");
        return result;
    }
    const HttpRequestPlan plan = planHttpRequest(method, address, m_contentType, body.size(), m_proxy);
    if (!plan.error.isEmpty()) {
        result.error = plan.error;
        return result;
    }

    enum class Stage { Connecting, Tunnel, Handshake, Request };
    Stage stage = Stage::Connecting;
    QByteArray received;
    QString failure;
    bool finished = false;
    qsizetype replyHeadEnd = -1; // known once the reply's head has arrived
    qint64 replyLength = NoLength;
    const qint64 limit = m_replyLimit + HeadLimit;
    QEventLoop loop;
    std::unique_ptr<HttpConnection> socket;

    const auto finish = [&](const QString &why) {
        if (finished)
            return;
        finished = true;
        failure = why;
        loop.quit();
    };
    const auto sendRequest = [&] {
        stage = Stage::Request;
        socket->write(plan.head);
        socket->write(body);
    };
    const auto readRest = [&] {
        if (socket->isOpen())
            received += socket->readAll();
    };
    HttpConnection::Events events;
    events.connected = [&] {
        if (!plan.tunnelRequest.isEmpty()) {
            stage = Stage::Tunnel;
            socket->write(plan.tunnelRequest);
        } else if (!plan.tls) {
            sendRequest();
        } // https: the request goes once the connection is encrypted
    };
    events.encrypted = sendRequest;
    events.readyRead = [&] {
        received += socket->readAll();
        if (stage == Stage::Tunnel) {
            const qsizetype end = findHeadEnd(received);
            if (end < 0) {
                if (received.size() > HeadLimit)
                    finish(QStringLiteral("Invalid proxy reply"));
                return;
            }
            if (statusOf(received) != 200) {
                finish(QStringLiteral("The proxy refused the connection"));
                return;
            }
            received.clear();
            stage = Stage::Handshake;
            // The certificate is the server's, not the proxy's.
            socket->startClientEncryption(plan.serverHost);
            return;
        }
        if (received.size() > limit) {
            result.tooLarge = true;
            finish(QStringLiteral("Reply too large"));
            return;
        }
        if (stage != Stage::Request)
            return;
        // The reply is complete once the length its head names has arrived,
        // whether or not the server then closes the connection.
        if (replyHeadEnd < 0) {
            replyHeadEnd = findHeadEnd(received);
            if (replyHeadEnd < 0) {
                if (received.size() > HeadLimit)
                    finish(QStringLiteral("Invalid reply"));
                return;
            }
            replyLength = contentLengthOf(received.left(replyHeadEnd));
            if (replyLength == BadLength) {
                finish(QStringLiteral("Invalid reply"));
                return;
            }
            if (replyLength == HugeLength || replyLength > m_replyLimit) {
                result.tooLarge = true;
                finish(QStringLiteral("Reply too large"));
                return;
            }
        }
        // Without a length the body runs to the close: it fails as soon as
        // it passes the limit, also on a connection the server keeps open.
        if (replyLength == NoLength && received.size() - replyHeadEnd > m_replyLimit) {
            result.tooLarge = true;
            finish(QStringLiteral("Reply too large"));
            return;
        }
        if (replyLength >= 0 && received.size() - replyHeadEnd >= replyLength)
            finish(QString());
    };
    events.disconnected = [&] {
        readRest();
        finish(stage == Stage::Request ? QString() : QStringLiteral("Connection closed"));
    };
    events.failed = [&](bool remoteClosed) {
        if (remoteClosed && stage == Stage::Request) {
            readRest();
            finish(QString());
        } else {
            finish(socket->errorString());
        }
    };
    QString moduleError;
    socket = openHttpConnection(plan.tls, std::move(events), moduleError);
    if (!socket) {
        result.error = moduleError;
        return result;
    }

    m_busy = true;
    m_aborted = false;
    m_connection = socket.get();
    m_loop = &loop;
    if (plan.tls && plan.tunnelRequest.isEmpty())
        socket->connectToHostEncrypted(plan.connectHost, plan.connectPort);
    else
        socket->connectToHost(plan.connectHost, plan.connectPort);
    if (!finished && !m_aborted)
        loop.exec();
    m_connection = nullptr;
    m_loop = nullptr;
    socket->close();
    m_busy = false;

    if (m_aborted) {
        result.tooLarge = false;
        result.error = QStringLiteral("Connection aborted on request");
        return result;
    }
    if (!failure.isEmpty()) {
        result.error = failure;
        return result;
    }
    const qsizetype headEnd = findHeadEnd(received);
    result.status = headEnd < 0 ? -1 : statusOf(received);
    if (result.status < 0) {
        result.status = 0;
        result.error = QStringLiteral("Invalid reply");
        return result;
    }
    const QByteArray head = received.left(headEnd);
    QByteArray content = received.mid(headEnd);
    const qint64 length = contentLengthOf(head);
    if (length == BadLength) {
        result.error = QStringLiteral("Invalid reply");
        return result;
    }
    if (length == HugeLength) {
        result.tooLarge = true;
        result.error = QStringLiteral("Reply too large");
        return result;
    }
    if (length >= 0) {
        if (content.size() < length) {
            result.error = QStringLiteral("Connection broken");
            return result;
        }
        content.truncate(length);
    }
    if (content.size() > m_replyLimit) {
        result.tooLarge = true;
        result.error = QStringLiteral("Reply too large");
        return result;
    }
    // Only a 2xx status is a success: a redirect is not followed, and
    // whatever it carries is not the service's answer.
    if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("Reply status %1").arg(result.status);
        return result;
    }
    reply = content;
    result.ok = true;
    return result;
}
