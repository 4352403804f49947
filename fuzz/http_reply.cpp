// The HTTP client against a server on the loopback that answers every
// request with the input's bytes and closes: a request succeeds only for a
// status line of three digits from 200 to 299, its body is what follows the
// reply's head (the whole rest when the head names no length, exactly that
// many bytes of it otherwise) and never longer than the limit; a failed
// request leaves no body; and a plain 2xx reply within the limit succeeds.
#include "fuzz_support.h"
#include "httpclient.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr qint64 Limit = 1000;
constexpr qsizetype HeadRoom = 64 * 1024; // the most a reply's head may take

// The server of the process: it reads a request's head, then sends the
// current answer and closes (after the request, so that the close is not a
// reset that cuts the answer).
struct Server
{
    QTcpServer server;
    QByteArray answer;

    Server()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            fuzz::Fail("the loopback server does not listen");
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

Server &theServer()
{
    static int argc = 1;
    static char name[] = "fuzz_http_reply";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static Server server;
    return server;
}

// Where the head ends: after the first empty line, "\r\n\r\n" or "\n\n"
// (whichever comes first); -1 when it does not.
qsizetype endOfHead(const QByteArray &bytes)
{
    const qsizetype crlf = bytes.indexOf("\r\n\r\n"), lf = bytes.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

// The status of "HTTP/x 2xx ...", -1 when the first line is no such line.
int statusLine(const QByteArray &bytes)
{
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QByteArray line = bytes.left(lineEnd < 0 ? bytes.size() : lineEnd);
    const qsizetype blank = line.indexOf(' ');
    if (!line.startsWith("HTTP/") || blank < 0 || line.size() < blank + 4)
        return -1;
    int status = 0;
    for (qsizetype i = blank + 1; i <= blank + 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

// The length a head names: -1 when none, -2 when a Content-Length line
// holds anything but the digits of one length (all lines naming the same).
constexpr qint64 NoLength = -1, NotALength = -2;
qint64 namedLength(const QByteArray &head)
{
    qint64 named = NoLength;
    for (const QByteArray &raw : head.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (value.isEmpty() || value.size() > 15)
            return NotALength;
        qint64 length = 0;
        for (const char c : value) {
            if (c < '0' || c > '9')
                return NotALength;
            length = length * 10 + (c - '0');
        }
        if (named != NoLength && named != length)
            return NotALength;
        named = length;
    }
    return named;
}

// A reply no reading could refuse: a 2xx status line whose three digits end
// with a blank or the line, a head that ends within its room, a length that
// is one plain number (or none), and a body within the limit that is all
// there, with nothing beyond what the client may hold.
bool plainSuccess(const QByteArray &sent, qsizetype headEnd, qint64 length)
{
    const int status = statusLine(sent);
    if (status < 200 || status > 299 || headEnd < 0 || headEnd > HeadRoom || sent.size() > HeadRoom + Limit)
        return false;
    const qsizetype after = sent.indexOf(' ') + 4;
    if (after >= sent.size() || (sent[after] != ' ' && sent[after] != '\r' && sent[after] != '\n'))
        return false;
    const qsizetype rest = sent.size() - headEnd;
    if (length == NotALength)
        return false;
    if (length == NoLength)
        return rest <= Limit;
    return length <= Limit && rest >= length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Server &server = theServer();
    server.answer = fuzz::Bytes(data, size);
    HttpClient client;
    client.setReplyLimit(Limit);
    QByteArray reply("left from before");
    const HttpResult result
        = client.get(QStringLiteral("http://127.0.0.1:%1/site/x.php3").arg(server.server.serverPort()), reply);
    const QByteArray &sent = server.answer;
    const qsizetype headEnd = endOfHead(sent);
    const qint64 length = headEnd < 0 ? NoLength : namedLength(sent.left(headEnd));
    if (!result.ok) {
        fuzz::Check(reply.isEmpty(), "a failed request left a body", result.error);
        fuzz::Check(!plainSuccess(sent, headEnd, length), "a plain 2xx reply within the limit failed", result.error);
        return 0;
    }
    fuzz::Check(!result.tooLarge, "a request succeeded too large");
    const int status = statusLine(sent);
    fuzz::Check(status >= 200 && status <= 299 && result.status == status, "a request succeeded without a 2xx status",
        QString::number(result.status));
    fuzz::Check(headEnd >= 0, "a request succeeded on a reply without the end of its head");
    const QByteArray rest = sent.mid(headEnd);
    fuzz::Check(reply.size() <= Limit, "a body longer than the limit", QString::number(reply.size()));
    fuzz::Check(length != NotALength, "a request succeeded on a reply whose length is not one number");
    if (length >= 0)
        fuzz::Check(reply == rest.left(length) && reply.size() == length,
            "a body that is not exactly the named length of what follows the head", QString::number(reply.size()));
    else
        fuzz::Check(reply == rest, "a body without a named length ends before the connection");
    return 0;
}
