// One connection of the HTTP client: a TCP socket, or a TLS socket for https
// with the usual certificate checks. The sockets live in a module of their
// own (network/socketconnection.cpp) that the client loads with its first
// connection, so that the program starts without Qt's network library and
// the Kerberos and proxy libraries that come with it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class HttpConnection
{
public:
    // What the connection reports, from the event loop; each may be empty.
    struct Events
    {
        std::function<void()> connected;
        std::function<void()> encrypted; // the TLS handshake is done
        std::function<void()> readyRead;
        std::function<void()> disconnected;
        // remoteClosed: the peer closed the connection; otherwise an error
        // that errorString() names.
        std::function<void(bool remoteClosed)> failed;
    };

    virtual ~HttpConnection() = default;

    virtual void connectToHost(const QString &host, quint16 port) = 0;
    // https without a tunnel: the handshake follows the connection.
    virtual void connectToHostEncrypted(const QString &host, quint16 port) = 0;
    // https through a proxy's tunnel: the handshake starts on the open
    // connection, the certificate checked against peerName.
    virtual void startClientEncryption(const QString &peerName) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual QByteArray readAll() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    // Drops the connection at once; what it reports while it goes still
    // reaches the events.
    virtual void abort() = 0;
    // Drops the connection with nothing more reported.
    virtual void close() = 0;
};

// A new connection (tls: for https) that reports to events; nullptr, with
// error set, when the network module cannot be loaded.
std::unique_ptr<HttpConnection> openHttpConnection(bool tls, HttpConnection::Events events, QString &error);

// What the network module exports, by this name, with C linkage.
using MakeHttpConnection = HttpConnection *(*)(bool tls, HttpConnection::Events *events);
inline constexpr char kHttpConnectionMaker[] = "varneloMakeHttpConnection";
// The module's file, beside the toolkit library (libtrevalin.so).
inline constexpr char kNetworkModuleName[] = "libvarnelo_network.so";
