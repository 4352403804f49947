#include "wmloutput.h"

#include "pagesize.h"
#include "tnode.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

QString proposedWmlFile(const QString &projectFile, const QString &rootCaption)
{
    if (projectFile.isEmpty())
        return rootCaption;
    static const QLatin1String project(".wme");
    if (!projectFile.endsWith(project, Qt::CaseInsensitive))
        return projectFile;
    return projectFile.chopped(project.size()) + QLatin1String(".wml");
}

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
    if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

int raisedPageSize(const QString &maxPageSize, int encodingIndex)
{
    bool ok = false;
    const qlonglong asked = maxPageSize.trimmed().toLongLong(&ok);
    if (!ok || asked <= 0)
        return 0;
    const long long used = trevalin::usedPageSize(asked, encodingIndex);
    return used > asked ? int(used) : 0;
}

QString imagesNotConverted(const std::vector<ImageFailure> &failures)
{
    if (failures.empty())
        return {};
    QStringList names;
    for (const ImageFailure &failure : failures) {
        NodeRecord image;
        image.isImage = true;
        image.title = failure.title;
        names << nodeCaption(image);
    }
    return QStringLiteral("Images not converted: ") + names.join(QLatin1String(", "));
}
