#include "secret.h"

#include "outputfile.h"
#include "systemlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stored value is this marker followed by the nonce and the sealed box in
// URL-safe base64 without padding (no "," "/" "=" or quote in it, so it sits
// unquoted in the project file's header and in "varnelo.cfg").
const QLatin1String Marker("$vsb1$");
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// libsodium, loaded with the first secret protected or read.
struct Sodium
{
    decltype(&sodium_init) init = nullptr;
    decltype(&randombytes_buf) randomBytes = nullptr;
    decltype(&crypto_secretbox_keygen) keygen = nullptr;
    decltype(&crypto_secretbox_easy) seal = nullptr;
    decltype(&crypto_secretbox_open_easy) open = nullptr;
};

const Sodium &sodium()
{
    static SystemLibrary library(SITECORE_SODIUM_SONAME);
    const Sodium *loaded = functionTable<Sodium>(library, [](SystemLibrary &found, Sodium &functions) {
        return found.resolve(functions.init, "sodium_init") && found.resolve(functions.randomBytes, "randombytes_buf")
            && found.resolve(functions.keygen, "crypto_secretbox_keygen")
            && found.resolve(functions.seal, "crypto_secretbox_easy")
            && found.resolve(functions.open, "crypto_secretbox_open_easy") && functions.init() >= 0;
    });
    if (!loaded) {
        const QString why = library.error().isEmpty()
            ? QStringLiteral("The cryptography library cannot be initialised.")
            : library.error();
        throw std::runtime_error(why.toStdString());
    }
    return *loaded;
}

// Key bytes and clear text are wiped where the compiler cannot leave the
// wiping out.
void wipe(void *bytes, size_t size)
{
    explicit_bzero(bytes, size);
}

struct SecretKey
{
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    SecretKey() = default;
    SecretKey(const SecretKey &) = delete;
    SecretKey &operator=(const SecretKey &) = delete;
    ~SecretKey() { wipe(bytes, sizeof bytes); }
};

QString systemReasonText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What reading the key file found.
struct KeyRead
{
    enum State { Ok, Missing, Refused } state = Ok;
    QString problem; // a sentence for the user, naming the file
};

KeyRead refusedKey(const QString &problem)
{
    return {KeyRead::Refused, problem};
}

KeyRead linkRefused(const QString &path)
{
    return refusedKey(QStringLiteral("The key file %1 is a symbolic link, so it is not used: the key must be a file "
                                     "of your own. Put the file itself in its place, or remove the link to have a "
                                     "new key made.")
                          .arg(path));
}

// Reads the key. Like ssh with its keys, only a plain file of the user's own
// that nobody else may read or change is used: a key anybody else can read
// protects nothing, and one anybody else can write or plant (a link to a
// file of theirs) would be theirs. The file is opened without following a
// link and checked on the open descriptor, so it cannot be swapped between
// the check and the read.
KeyRead readKey(const QString &path, SecretKey &key)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {KeyRead::Missing, QStringLiteral("The key file %1 does not exist.").arg(path)};
        return refusedKey(QStringLiteral("The key file %1 cannot be read (%2).").arg(path, systemReasonText(errno)));
    }
    if (S_ISLNK(st.st_mode))
        return linkRefused(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return linkRefused(path);
        return refusedKey(QStringLiteral("The key file %1 cannot be read (%2).").arg(path, systemReasonText(errno)));
    }
    const auto refuse = [fd](const QString &problem) {
        ::close(fd);
        return refusedKey(problem);
    };
    if (::fstat(fd, &st) != 0)
        return refuse(QStringLiteral("The key file %1 cannot be read (%2).").arg(path, systemReasonText(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(
            QStringLiteral("The key file %1 is not a plain file, so it is not used. Remove it to have a new key made.")
                .arg(path));
    if (st.st_uid != ::geteuid())
        return refuse(QStringLiteral("The key file %1 belongs to another user, so it is not used. Remove it to have "
                                     "a key of your own made.")
                          .arg(path));
    if ((st.st_mode & 077) != 0)
        return refuse(QStringLiteral("The key file %1 is open to other users (mode %2), so it is not used. Make it "
                                     "private with: chmod 600 %1")
                          .arg(path, QStringLiteral("0%1").arg(st.st_mode & 07777, 3, 8, QLatin1Char('0'))));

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
    wipe(buffer, sizeof buffer);
    if (!ok)
        return refusedKey(QStringLiteral("The key file %1 is damaged: it does not hold a key of %2 bytes. Remove it to "
                                         "have a new key made (passwords stored with it must then be typed again).")
                              .arg(path)
                              .arg(crypto_secretbox_KEYBYTES));
    return {};
}

[[noreturn]] void CannotCreate(const QString &path, int error)
{
    throw std::runtime_error(
        QStringLiteral("The key file %1 cannot be created (%2).").arg(path, systemReasonText(error)).toStdString());
}

// Makes the key file: written in full under a temporary name (mode 0600) in
// the same folder, then linked to its name (OutputFile's keepExisting), so
// nobody ever reads half a key and two programs starting at once agree on
// one key. Neither step follows a link: the temporary file is new, and a
// name that exists (a link too) is never replaced.
void createKey(const QString &path)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    OutputFile::Options options;
    options.mode = S_IRUSR | S_IWUSR;
    options.keepExisting = true;
    OutputFile file(path, options);
    if (!file.open(nullptr))
        CannotCreate(path, file.systemError());
    unsigned char fresh[crypto_secretbox_KEYBYTES];
    sodium().keygen(fresh);
    const bool written = file.write(reinterpret_cast<const char *>(fresh), qint64(sizeof fresh));
    wipe(fresh, sizeof fresh);
    if (!file.commit(nullptr) || !written)
        CannotCreate(path, file.systemError());
}

} // namespace

QString secretKeyPath()
{
    const QString overridden = qEnvironmentVariable("VARNELO_KEY_FILE");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/varnelo/secret.key");
}

bool isProtectedSecret(const QString &stored)
{
    return stored.startsWith(Marker);
}

QString protectSecret(const QString &clear)
{
    if (clear.isEmpty())
        return {};
    const Sodium &library = sodium();
    const QString path = secretKeyPath();
    SecretKey key;
    KeyRead read = readKey(path, key);
    if (read.state == KeyRead::Missing) {
        createKey(path);
        read = readKey(path, key);
    }
    if (read.state != KeyRead::Ok)
        throw std::runtime_error(read.problem.toStdString());

    QByteArray plain = clear.toUtf8();
    QByteArray box(
        qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    library.randomBytes(nonce, crypto_secretbox_NONCEBYTES);
    library.seal(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
        size_t(plain.size()), nonce, key.bytes);
    wipe(plain.data(), size_t(plain.size()));
    return Marker + QString::fromLatin1(box.toBase64(Base64Options));
}

RevealedSecret readStoredSecret(const QString &stored)
{
    if (!isProtectedSecret(stored))
        return {stored, {}};
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(Marker.size()).toLatin1(), Base64Options | QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || decoded.decoded.size() < overhead)
        return {{}, QStringLiteral("The stored text is damaged.")};
    const Sodium &library = sodium();
    const QString path = secretKeyPath();
    SecretKey key;
    const KeyRead read = readKey(path, key);
    if (read.state != KeyRead::Ok)
        return {{}, read.problem};
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray plain(decoded.decoded.size() - overhead, Qt::Uninitialized);
    if (library.open(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            size_t(decoded.decoded.size()) - crypto_secretbox_NONCEBYTES, nonce, key.bytes)
        != 0)
        return {{},
            QStringLiteral("It was protected with another key than the one in the key file %1 (another user's, or "
                           "a key made anew since), or it is damaged.")
                .arg(path)};
    QString clear = QString::fromUtf8(plain);
    wipe(plain.data(), size_t(plain.size()));
    return {clear, {}};
}

QString revealSecret(const QString &stored)
{
    return readStoredSecret(stored).clear;
}
