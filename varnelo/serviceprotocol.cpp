#include "serviceprotocol.h"

#include "safefile.h"
#include "sitetext.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool IsAlphaNumeric(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void AppendPercent(QByteArray &out, unsigned char b)
{
    out += '%';
    out += HexDigits[b >> 4];
    out += HexDigits[b & 15];
}

// A path segment: the unreserved characters stay, every other byte is
// percent-encoded, so a name can never add a segment, a query or a blank to
// the request line.
QString PathSegment(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (IsAlphaNumeric(b) || b == '-' || b == '.' || b == '_' || b == '~')
            out += char(b);
        else
            AppendPercent(out, b);
    }
    return QString::fromLatin1(out);
}

QString LoginQuery(const ServiceLogin &login)
{
    return QStringLiteral("domain=") + URLEncode(login.site) + QStringLiteral("&username=") + URLEncode(login.username)
        + QStringLiteral("&password=") + URLEncode(login.password);
}

// The form-data delimiter: 29 hyphens and 7cf29e12c04.
const QByteArray &Delimiter()
{
    static const QByteArray delimiter = QByteArray(29, '-') + "7cf29e12c04";
    return delimiter;
}

} // namespace

QByteArray URLEncodeBytes(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ')
            out += '+';
        else if (IsAlphaNumeric(b))
            out += char(b);
        else
            AppendPercent(out, b);
    }
    return out;
}

QString URLEncode(const QString &text)
{
    return QString::fromLatin1(URLEncodeBytes(text.toUtf8()));
}

QString TrimSiteName(const QString &siteName)
{
    const qsizetype at = siteName.indexOf(QLatin1String(".com/"));
    return at < 0 ? siteName : siteName.mid(at + 5, 100);
}

QString DefaultSiteName(const QString &projectFile)
{
    QString name = QFileInfo(projectFile).fileName();
    const qsizetype at = name.indexOf(QLatin1String(".wme"));
    if (at >= 0)
        name.truncate(at);
    return name;
}

QString LoginCheckAddress(const QString &base, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/checkpasswordVarnelo.php3?") + LoginQuery(login);
}

QString PublishAddress(const QString &base)
{
    return base + QStringLiteral("/site/savedataVarnelo.php3");
}

QString UploadAddress(const QString &base, const QString &imageName, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/saveimageVarnelo.php3?filename=") + URLEncode(imageName) + u'&'
        + LoginQuery(login);
}

QString SiteDownloadAddress(const QString &base, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/getdataVarnelo.php3?") + LoginQuery(login);
}

QString ImageDownloadAddress(const QString &base, const QString &site, const QString &imageName)
{
    if (site.size() < 3)
        return {};
    QString address = base + QStringLiteral("/sites/");
    for (int i = 0; i < 3; ++i)
        address += PathSegment(site.mid(i, 1)) + u'/';
    return address + PathSegment(site) + u'/' + PathSegment(imageName);
}

QString SignUpAddress(const QString &base)
{
    return base + QStringLiteral("/site/signup.php3");
}

QByteArray PublishBody(const QString &siteText, const ServiceLogin &login)
{
    return "file=" + URLEncodeBytes(siteText.toUtf8()) + '&' + LoginQuery(login).toLatin1();
}

QByteArray UploadContentType()
{
    return "multipart/form-data; boundary=" + Delimiter().mid(2);
}

QByteArray FormFieldPart(const QByteArray &name, const QByteArray &value)
{
    return "\r\n" + Delimiter() + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value.toLower()
        + "\r\n\r\n";
}

QByteArray UploadBody(const QString &imageName, const QByteArray &file)
{
    QByteArray body = Delimiter() + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
        + imageName.toUtf8() + "\"\r\nContent-Type: image/pjpeg\r\n\r\n";
    body += file;
    body += FormFieldPart("variable", "aaa");
    body += Delimiter() + "--";
    return body;
}

ServiceReply::ServiceReply(const QByteArray &body)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    m_lines = DecodeText(body).split(lineEnd);
}

QString ShownText(const QString &text)
{
    QString shown = text;
    if (shown.size() > ShownTextLimit) {
        qsizetype cut = ShownTextLimit - 1;
        if (text.at(cut).isLowSurrogate())
            --cut; // never half a character
        shown = text.left(cut) + QChar(0x2026);
    }
    // A word longer than a line gets places to wrap, so that the box keeps
    // to the screen and its end shows.
    QString out;
    out.reserve(shown.size() + shown.size() / ShownWordLimit + 1);
    qsizetype run = 0;
    for (const QChar c : shown) {
        if (c.isSpace()) {
            run = 0;
        } else {
            if (run >= ShownWordLimit && !c.isLowSurrogate()) {
                out += QChar(0x200B); // zero-width space
                run = 0;
            }
            ++run;
        }
        out += c;
    }
    return out;
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void ServiceSession::noteVersion(const ServiceReply &reply)
{
    const QString version = reply.value(QStringLiteral("Version"));
    if (version.isEmpty() || version == QLatin1String(kProgramVersion) || announceState != 0)
        return;
    announceState = 2;
    announceText = ShownText(reply.value(QStringLiteral("VerInfo")));
    announceUrl = reply.value(QStringLiteral("VerURL"));
}

QStringList ImagesListNames(const QStringList &lines)
{
    static const QString key = QStringLiteral("IMAGESLIST=");
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString &line = lines[i];
        if (!line.startsWith(key))
            continue;
        QStringList names = line.mid(key.size()).split(u'/');
        if (names.constLast().isEmpty())
            names.removeLast(); // a "/" at the end (or no value) gives no name
        return names;
    }
    return {};
}

bool IsSafeImageName(const QString &name, const QString &projectFileName)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c == u'/' || c == u'\\' || c == u':')
            return false;
    }
    static const QRegularExpression imageExtension(
        QStringLiteral("\\.(wbmp|gif|jpe?g|bmp|png)$"), QRegularExpression::CaseInsensitiveOption);
    if (!imageExtension.match(name).hasMatch())
        return false;
    return name.compare(projectFileName, Qt::CaseInsensitive) != 0;
}

QStringList SiteReplyLines(const QString &text, bool *isSite)
{
    if (isSite)
        *isSite = false;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    if (!text.startsWith(QLatin1String("DATABASE=")))
        return text.split(lineEnd);
    try {
        LoadedSite site = ParseSiteText(text);
        if (site.nodes.empty())
            return text.split(lineEnd);
        if (isSite)
            *isSite = true;
        return std::move(site.extraLines);
    } catch (const SiteTextError &) {
        return text.split(lineEnd);
    }
}

QStringList SiteReplyLines(const QByteArray &body, bool *isSite)
{
    return SiteReplyLines(DecodeText(body), isSite);
}

bool IsSiteText(const QByteArray &body)
{
    bool isSite = false;
    SiteReplyLines(body, &isSite);
    return isSite;
}
