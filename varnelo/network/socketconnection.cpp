// The network module: the HTTP client's connections on Qt's sockets. Loaded
// by the program with its first connection (see httpconnection.h).
#include "httpconnection.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {

// One socket behind the HttpConnection interface. Its signals are passed on to the Events
// callbacks, and any of them may be empty.
class SocketConnection final : public HttpConnection
{
public:
    // With tls, m_tls points at the same socket that m_socket owns. Without it, m_tls stays null
    // and the encrypted-only calls do nothing.
    SocketConnection(bool tls, Events events) : m_events(std::move(events))
    {
        if (tls) {
            auto ssl = std::make_unique<QSslSocket>();
            m_tls = ssl.get();
            m_socket = std::move(ssl);
        } else {
            m_socket = std::make_unique<QTcpSocket>();
        }
        QAbstractSocket *socket = m_socket.get();
        // The socket is the context object, so these connections end with the socket.
        QObject::connect(socket, &QAbstractSocket::connected, socket, [this] { report(m_events.connected); });
        if (m_tls)
            QObject::connect(m_tls, &QSslSocket::encrypted, socket, [this] { report(m_events.encrypted); });
        QObject::connect(socket, &QIODevice::readyRead, socket, [this] { report(m_events.readyRead); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this] { report(m_events.disconnected); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [this](QAbstractSocket::SocketError error) {
            // failed is told only whether the error was the remote host closing the connection.
            if (m_events.failed)
                m_events.failed(error == QAbstractSocket::RemoteHostClosedError);
        });
    }

    void connectToHost(const QString &host, quint16 port) override { m_socket->connectToHost(host, port); }
    void connectToHostEncrypted(const QString &host, quint16 port) override
    {
        if (m_tls)
            m_tls->connectToHostEncrypted(host, port);
    }
    void startClientEncryption(const QString &peerName) override
    {
        if (!m_tls)
            return;
        m_tls->setPeerVerifyName(peerName);
        m_tls->startClientEncryption();
    }
    void write(const QByteArray &bytes) override { m_socket->write(bytes); }
    QByteArray readAll() override { return m_socket->readAll(); }
    bool isOpen() const override { return m_socket->isOpen(); }
    QString errorString() const override { return m_socket->errorString(); }
    void abort() override { m_socket->abort(); }
    void close() override
    {
        // Removing every connection from the socket first means abort sends no events back into
        // the callbacks after close.
        m_socket->disconnect();
        m_socket->abort();
    }

private:
    static void report(const std::function<void()> &event)
    {
        if (event)
            event();
    }

    Events m_events;
    std::unique_ptr<QTcpSocket> m_socket;
    QSslSocket *m_tls = nullptr; // m_socket, for https
};

} // namespace

extern "C" Q_DECL_EXPORT HttpConnection *varneloMakeHttpConnection(bool tls, HttpConnection::Events *events)
{
    // The caller's Events are moved from, and it receives a newly allocated connection.
    return new SocketConnection(tls, std::move(*events));
}
