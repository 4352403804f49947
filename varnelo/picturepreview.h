// The pictures the program previews: the image editor's preview and the
// picture dialog's show a file through these, so both show it alike.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads the picture at path for a preview; null when it cannot be shown.
// A name holding ".wbmp" anywhere, in any case, is read by the program's
// WBMP reader, black on transparent white (a file cut short shows the rows
// it holds); any other by Qt's readers, which choose by extension and
// content (JPEG, GIF, BMP among them). Nothing is reported: a missing,
// damaged or unknown file, or anything but a plain file (a pipe is never
// waited on), is simply no picture. Pictures larger than a preview ever
// needs are not decoded.
QImage readPreviewPicture(const QString &path);

// The picture made to fit box: a larger one scaled down, its proportions
// kept; one that fits already stays as it is.
QImage fitPicture(const QImage &picture, const QSize &box);
