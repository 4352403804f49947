/*
 * Helpers for writing a site as WML: the file name offered for the output, the main page's base
 * name, whether a folder can take new files, and the page size that is really used. The last two
 * functions build warning texts: link addresses longer than that page size, and images that were
 * not converted. Each warning is an empty string when there is nothing to report, so a caller can
 * test it with isEmpty.
 */
#include "wmloutput.h"

#include "noderecord.h"
#include "pagesize.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <unistd.h>

// "Site.WME" gives "Site.wml", because the suffix test ignores case. Any other project name is
// offered unchanged, and without a project the root's caption is offered.
QString proposedWmlFile(const QString &projectFile, const QString &rootCaption)
{
    if (projectFile.isEmpty())
        return rootCaption;
    static const QLatin1String project(".wme");
    if (!projectFile.endsWith(project, Qt::CaseInsensitive))
        return projectFile;
    return projectFile.chopped(project.size()) + QLatin1String(".wml");
}

// The base is cut at the last dot: "main.home.wml" gives "main.home", and a name without a dot is
// kept whole.
QString mainPageBase(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool canWriteIntoFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // The owner, group and other bits are checked first. access then asks for write and search for
    // this process, since both are needed to create a file in the folder.
    if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Example: " 800 " trims to 800. If usedPageSize gives back more than 800, that size is returned,
// otherwise 0. Text that is not a positive number also gives 0.
int raisedPageSize(const QString &maxPageSize, int encodingIndex)
{
    bool ok = false;
    const qlonglong asked = maxPageSize.trimmed().toLongLong(&ok);
    if (!ok || asked <= 0)
        return 0;
    const long long used = trevalin::usedPageSize(asked, encodingIndex);
    return used > asked ? int(used) : 0;
}

QString addressesLargerThanPage(const SiteOrder &order, const QString &maxPageSize, int encodingIndex)
{
    bool ok = false;
    const qlonglong asked = maxPageSize.trimmed().toLongLong(&ok);
    // Unreadable size text is passed on as 0, and usedPageSize decides the limit from that.
    const long long pageSize = trevalin::usedPageSize(ok ? asked : 0, encodingIndex);
    QStringList names;
    int hiddenBelow = -1; // the level of the hidden node whose subtree is being passed
    for (const SiteNodeRef &node : order) {
        // With a hidden node at level 2, the level-3 nodes after it are skipped. The next node at
        // level 2 or above ends the skip and is checked itself.
        if (hiddenBelow >= 0 && node.level > hiddenBelow)
            continue;
        hiddenBelow = -1;
        const NodeRecord *data = node.data;
        if (!data)
            continue;
        if (data->hidden) {
            hiddenBelow = node.level;
            continue;
        }
        // Only links without a linkTarget have an address to measure.
        if (!data->isLink || data->linkTarget)
            continue;
        // The address as the deck takes it: the text's first line.
        static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
        const QString address = data->text.left(data->text.indexOf(lineEnd)).trimmed();
        // Encoding 3 counts two bytes per UTF-16 unit. Every other encoding counts UTF-8 bytes, so
        // "é" counts 2.
        const long long bytes = encodingIndex == 3 ? 2LL * address.size() : address.toUtf8().size();
        // An address exactly as long as the page is accepted.
        if (bytes > pageSize)
            names << nodeCaption(*data);
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("Link address larger than the max page size of %1 bytes: %2")
        .arg(pageSize)
        .arg(names.join(QLatin1String(", ")));
}

QString imagesNotConverted(const std::vector<ImageFailure> &failures)
{
    if (failures.empty())
        return {};
    QStringList names;
    for (const ImageFailure &failure : failures) {
        // A throwaway image record, so that nodeCaption names each failure the way it names an
        // image node with that title.
        NodeRecord image;
        image.isImage = true;
        image.title = failure.title;
        names << nodeCaption(image);
    }
    return QStringLiteral("Images not converted: ") + names.join(QLatin1String(", "));
}
