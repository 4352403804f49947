// The HTTP/1.0 client of the publishing service. The service's requests are
// fixed byte for byte (request line, header set and order, nothing more),
// which general HTTP libraries do not let us control, so the client writes
// each request itself on a connection of its own (httpconnection.h: a TCP
// socket, a TLS one for https) and reads the reply up to the length its head
// names, or to the end of the connection when it names none. A call waits for its reply while a local event loop keeps
// the window working, so a Cancel button can abort it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QEventLoop;
class HttpConnection;

// The proxy every request goes through; an empty address means none.
struct HttpProxy
{
    QString address; // host, or host:port; an "http://" in front is allowed
    QString port; // used when the address names no port; empty: 80
    QString username; // with an address: sent as Proxy-Authorization
    QString password;
};

// Where a request goes and the bytes that open it.
struct HttpRequestPlan
{
    QString error; // not empty: the request cannot be made
    QString host; // of the request address, without port (as the Host line names it)
    QString serverHost; // the same without the brackets of an IPv6 address
    quint16 port = 80;
    bool tls = false; // https
    QString connectHost; // the proxy when there is one, else host
    quint16 connectPort = 80;
    // https through a proxy: the proxy opens a tunnel (CONNECT) and the
    // request travels encrypted inside it.
    QByteArray tunnelRequest;
    QByteArray head; // request line and header lines, up to the empty line
};

// Plans a request: method "GET" or "POST", the address exactly as it goes
// on the request line (its path and query are not changed), the content type
// and body size of a POST.
HttpRequestPlan planHttpRequest(const QByteArray &method, const QString &address, const QByteArray &contentType,
    qint64 bodySize, const HttpProxy &proxy);

struct HttpResult
{
    bool ok = false;
    int status = 0; // of the reply, when one came
    QString error; // why it failed; the program never shows it
    bool tooLarge = false; // the reply passed the size limit
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr char UserAgent[] = "Mozilla/3.0 (compatible)";
    static constexpr char AcceptList[] = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    static constexpr char FormContentType[] = "application/x-www-form-urlencoded";
    // Largest reply body read by default; a larger one fails the request.
    static constexpr qint64 DefaultReplyLimit = 32 * 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setProxy(const HttpProxy &proxy) { m_proxy = proxy; }
    const HttpProxy &proxy() const { return m_proxy; }
    // The content type of posts.
    void setContentType(const QByteArray &type) { m_contentType = type; }
    void setReplyLimit(qint64 bytes) { m_replyLimit = bytes; }

    // Send a request and wait for the whole reply; the reply body goes into
    // reply (emptied first). Fails when the host cannot be reached, the
    // connection breaks, the reply status is not one of 2xx (a redirect is
    // not followed), the reply is not HTTP (a status of other than three
    // digits, a length that is no number), the reply is larger than the
    // limit (also by the length its head names), after abort(), and at
    // once, with "HTTP component is busy", while another request of this
    // client runs.
    HttpResult get(const QString &address, QByteArray &reply);
    HttpResult post(const QString &address, const QByteArray &body, QByteArray &reply);

    // Ends the running request at once; it fails with "Connection aborted on
    // request".
    void abort();
    bool isBusy() const { return m_busy; }

private:
    HttpResult send(const QByteArray &method, const QString &address, const QByteArray &body, QByteArray &reply);

    HttpProxy m_proxy;
    QByteArray m_contentType = FormContentType;
    qint64 m_replyLimit = DefaultReplyLimit;
    bool m_busy = false;
    bool m_aborted = false;
    HttpConnection *m_connection = nullptr; // of the running request
    QEventLoop *m_loop = nullptr; // the running request waits in it
};
