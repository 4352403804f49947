/*
 * Turns image titles into output file names: splitImageTitle keeps the lower-cased, trimmed part
 * after the last separator, convertedImageName picks from its extension the file each mode writes,
 * and ImageNamer hands those names out once per picture, numbering clashes. A namer's two tables
 * persist across calls, so the order in which paths are fed decides which picture keeps the plain
 * name.
 */
#include "imagename.h"

ImageNames splitImageTitle(const QString &title)
{
    ImageNames n;
    qsizetype cut = -1;
    // For "C:\pics/Logo.JPG " the last separator is the "/", so name becomes "logo.jpg"; with no
    // separator cut stays -1 and the whole title is kept.
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')})
        cut = std::max(cut, title.lastIndexOf(sep));
    n.name = title.mid(cut + 1).toLower().trimmed();
    const qsizetype dot = n.name.lastIndexOf(QChar('.'));
    // The extension keeps its dot: "logo.jpg" gives ".jpg" and base "logo"; a name without a dot
    // has an empty extension and is its own base.
    n.extension = dot < 0 ? QString() : n.name.mid(dot);
    n.base = dot < 0 ? n.name : n.name.left(dot);
    return n;
}

QString convertedImageName(const QString &title, bool toWbmp)
{
    const ImageNames n = splitImageTitle(title);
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

ImageNamer::ImageNamer(std::function<QString(const QString &path)> plainName) : m_plainName(std::move(plainName)) { }

QString ImageNamer::name(const QString &path)
{
    const QString pictureKey = path.toCaseFolded();
    // A path seen before, in any letter case, gets its earlier name back without taking another.
    if (const auto known = m_byPicture.constFind(pictureKey); known != m_byPicture.cend())
        return *known;
    const QString plain = m_plainName(path);
    // Returning before m_taken is touched leaves unwritten pictures holding no name.
    if (plain.isEmpty())
        return plain;
    QString name = plain;
    if (m_taken.contains(name.toCaseFolded())) {
        const qsizetype dot = plain.lastIndexOf(u'.');
        const QString base = dot < 0 ? plain : plain.left(dot);
        const QString extension = dot < 0 ? QString() : plain.mid(dot);
        // Numbering starts at 2: with "pic.wbmp" and "pic_2.wbmp" taken, the next picture gets
        // "pic_3.wbmp".
        for (int n = 2; m_taken.contains(name.toCaseFolded()); ++n)
            name = base + u'_' + QString::number(n) + extension;
    }
    m_taken.insert(name.toCaseFolded());
    m_byPicture.insert(pictureKey, name);
    return name;
}

void ImageNamer::reserve(const QString &name)
{
    m_taken.insert(name.toCaseFolded());
}

ImageNamer convertedImageNamer(bool toWbmp)
{
    return ImageNamer([toWbmp](const QString &path) { return convertedImageName(path, toWbmp); });
}

ImageNamer previewImageNamer()
{
    ImageNamer namer = convertedImageNamer(false);
    // Reserved before any picture is named, so a picture can never take a template's name.
    for (const char *file : PreviewTemplateFiles)
        namer.reserve(QLatin1String(file));
    return namer;
}
