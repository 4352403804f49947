#include "secret.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stored value is this marker followed by the nonce and the sealed box in
// URL-safe base64 without padding (no "," "/" "=" or quote in it, so it sits
// unquoted in the project file's header and in "varnelo.cfg").
const QLatin1String Marker("$vsb1$");
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

void InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The cryptography library cannot be initialised.");
}

struct SecretKey
{
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    SecretKey() = default;
    SecretKey(const SecretKey &) = delete;
    SecretKey &operator=(const SecretKey &) = delete;
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

enum class KeyRead { Ok, Missing, Bad };

KeyRead ReadKey(const QByteArray &path, SecretKey &key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyRead::Missing : KeyRead::Bad;
    unsigned char buffer[crypto_secretbox_KEYBYTES + 1];
    size_t got = 0;
    while (got < sizeof buffer) {
        const ssize_t r = ::read(fd, buffer + got, sizeof buffer - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += size_t(r);
    }
    ::close(fd);
    const bool ok = got == crypto_secretbox_KEYBYTES;
    if (ok)
        memcpy(key.bytes, buffer, sizeof key.bytes);
    sodium_memzero(buffer, sizeof buffer);
    return ok ? KeyRead::Ok : KeyRead::Bad;
}

[[noreturn]] void KeyFailure(const QString &path, const char *what)
{
    throw std::runtime_error(QStringLiteral("The key file %1 %2.").arg(path, QLatin1String(what)).toStdString());
}

// Makes the key file: written in full under a temporary name (mode 0600) in
// the same folder, then linked to its name, so nobody ever reads half a key
// and two programs starting at once agree on one key.
void CreateKey(const QString &path)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        KeyFailure(path, "cannot be created");
    unsigned char fresh[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(fresh);
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t put = 0;
    while (ok && put < sizeof fresh) {
        const ssize_t w = ::write(fd, fresh + put, sizeof fresh - put);
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        if (ok)
            put += size_t(w);
    }
    sodium_memzero(fresh, sizeof fresh);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temp.constData(), QFile::encodeName(path).constData()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(temp.constData());
    if (!ok)
        KeyFailure(path, "cannot be created");
}

} // namespace

QString SecretKeyPath()
{
    const QString overridden = qEnvironmentVariable("VARNELO_KEY_FILE");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/varnelo/secret.key");
}

bool IsProtectedSecret(const QString &stored)
{
    return stored.startsWith(Marker);
}

QString ProtectSecret(const QString &clear)
{
    if (clear.isEmpty())
        return {};
    InitSodium();
    const QString path = SecretKeyPath();
    const QByteArray encodedPath = QFile::encodeName(path);
    SecretKey key;
    KeyRead state = ReadKey(encodedPath, key);
    if (state == KeyRead::Missing) {
        CreateKey(path);
        state = ReadKey(encodedPath, key);
    }
    if (state != KeyRead::Ok)
        KeyFailure(path, "cannot be read or is damaged");

    QByteArray plain = clear.toUtf8();
    QByteArray box(
        qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce, key.bytes);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return Marker + QString::fromLatin1(box.toBase64(Base64Options));
}

QString RevealSecret(const QString &stored)
{
    if (!IsProtectedSecret(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(Marker.size()).toLatin1(), Base64Options | QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || decoded.decoded.size() < overhead)
        return {};
    InitSodium();
    SecretKey key;
    if (ReadKey(QFile::encodeName(SecretKeyPath()), key) != KeyRead::Ok)
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray plain(decoded.decoded.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            size_t(decoded.decoded.size()) - crypto_secretbox_NONCEBYTES, nonce, key.bytes)
        != 0)
        return {};
    QString clear = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return clear;
}
