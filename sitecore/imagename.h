// How the image conversion names its output files, so that the WML pages and
// the converted images meet.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

struct ImageNames
{
    QString name; // file name part of the title, lower case, trimmed
    QString extension; // from the last "." of name on, or empty
    QString base; // name without extension
};

// Splits an image title (a path, "\" "/" or ":" separated) into its names.
ImageNames splitImageTitle(const QString &title);

// The file the conversion writes for an image title into its output folder
// (toWbmp: WBMP mode, else GIF mode); empty when it writes nothing.
QString convertedImageName(const QString &title, bool toWbmp);

// Gives every picture of one build or publish a file name of its own. A
// picture gets the name plainName gives it, unless another picture (another
// path; paths and names compared without regard to letter case) has it
// already: then "_2", "_3"... goes before the extension. The same path
// always gets the same name. An empty plain name (nothing is written for the
// picture) stays empty and takes no name.
class ImageNamer
{
public:
    explicit ImageNamer(std::function<QString(const QString &path)> plainName);
    QString name(const QString &path);
    // A name no picture gets: a file of the output folder's own.
    void reserve(const QString &name);

private:
    std::function<QString(const QString &)> m_plainName;
    QHash<QString, QString> m_byPicture; // case-folded path -> name
    QSet<QString> m_taken; // case-folded names
};

// The names convertedImageName gives, told apart as ImageNamer does. The
// conversion and the pages name a site's images with one of these, fed the
// image nodes' titles in the site's order before anything else, so that both
// arrive at the same names.
ImageNamer convertedImageNamer(bool toWbmp);

// The files of the HTML preview's phone frame, which the preview folder holds
// beside the pictures.
inline constexpr const char *PreviewTemplateFiles[] = {"preview_phone.jpg", "preview_styles.css", "preview_code.js"};

// The names of convertedImageNamer's GIF mode for the HTML preview: a
// picture named like a template ("preview_phone.jpg") gets a name of its own
// ("preview_phone_2.jpg"), not the template's, which would show in its place.
ImageNamer previewImageNamer();
