// How the image conversion names its output files, so that the WML pages and
// the converted images meet.
#pragma once

#include <QString>

struct ImageNames
{
    QString name; // file name part of the title, lower case, trimmed
    QString extension; // from the last "." of name on, or empty
    QString base; // name without extension
};

// Splits an image title (a path, "\" "/" or ":" separated) into its names.
ImageNames SplitImageTitle(const QString &title);

// The file the conversion writes for an image title into its output folder
// (toWbmp: WBMP mode, else GIF mode); empty when it writes nothing.
QString ConvertedImageName(const QString &title, bool toWbmp);
