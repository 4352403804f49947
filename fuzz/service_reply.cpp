// The service's replies and the picture list of a retrieved site: every key
// reads as the first line bearing it, lines hold no line break, and a
// picture name taken as safe stays a file of the project's folder and the
// last segment of its download address.
#include "codepage.h"
#include "fuzz_support.h"
#include "serviceprotocol.h"

#include <QFileInfo>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::Bytes(data, size);
    const ServiceReply reply(body);
    const QStringList &lines = reply.lines();

    QStringList seen;
    for (const QString &line : lines) {
        fuzz::Check(!line.contains(u'\r') && !line.contains(u'\n'), "a reply line holds a line break", line);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        bool earlier = false;
        for (const QString &k : seen)
            earlier = earlier || k.compare(key, Qt::CaseInsensitive) == 0;
        seen << key;
        if (!earlier)
            fuzz::Check(reply.value(key) == line.mid(eq + 1), "a key reads as another line than its first", key);
    }

    const QString folder = QStringLiteral("/srv/project");
    const QString projectFile = QStringLiteral("site.wme");
    for (const QString &name : imagesListNames(lines)) {
        fuzz::Check(!name.contains(u'/'), "a picture name holds a folder separator", name);
        if (!isSafeImageName(name, projectFile))
            continue;
        const QString path = QDir(folder).filePath(name);
        const QFileInfo info(QDir::cleanPath(path));
        fuzz::Check(info.absolutePath() == folder, "a safe picture name leaves the project's folder", name);
        fuzz::Check(info.fileName() == name, "a safe picture name is not its file's name", name);
        fuzz::Check(name.compare(projectFile, Qt::CaseInsensitive) != 0, "a picture would replace the project", name);

        // The address carries the name in the service's code page; a name
        // that code page lacks has no address and is not requested.
        const QString text
            = imageDownloadAddress(QStringLiteral("http://pindrel.example"), QStringLiteral("mysite"), name);
        if (text.isEmpty()) {
            fuzz::Check(!characterOutsideCodePage(name, ansiCodePage()).isEmpty(),
                "a picture the code page can name has no address", name);
            continue;
        }
        const QUrl address(text);
        fuzz::Check(address.isValid() && address.host() == QStringLiteral("pindrel.example"),
            "a picture's address leaves the service", address.toString());
        const QStringList segments = address.path(QUrl::FullyEncoded).split(u'/');
        fuzz::Check(segments.size() == 7
                && QByteArray::fromPercentEncoding(segments.last().toLatin1())
                    == toWindowsCodePage(name, ansiCodePage()),
            "a picture's address names another file", address.toString());
    }
    (void)isSiteText(body);
    return 0;
}
