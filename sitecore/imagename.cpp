#include "imagename.h"

ImageNames SplitImageTitle(const QString &title)
{
    ImageNames n;
    qsizetype cut = -1;
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')})
        cut = std::max(cut, title.lastIndexOf(sep));
    n.name = title.mid(cut + 1).toLower().trimmed();
    const qsizetype dot = n.name.lastIndexOf(QChar('.'));
    n.extension = dot < 0 ? QString() : n.name.mid(dot);
    n.base = dot < 0 ? n.name : n.name.left(dot);
    return n;
}

QString ConvertedImageName(const QString &title, bool toWbmp)
{
    const ImageNames n = SplitImageTitle(title);
    const QString &e = n.extension;
    if (toWbmp) {
        if (e == u".wbmp")
            return n.name;
        if (e == u".bmp" || e == u".gif" || e == u".jpg")
            return n.base + QLatin1String(".wbmp");
        return {};
    }
    if (e == u".wbmp" || e == u".bmp")
        return n.base + QLatin1String(".gif");
    if (e == u".gif" || e == u".jpg")
        return n.name;
    return {};
}
