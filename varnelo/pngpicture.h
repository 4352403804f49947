// The program's own pictures (PNG files in its resources): the small ones
// from the table of pixels built in (builtinpictures.h), the others read by
// the PNG reader built into Qt. Reading them by file name alone makes Qt load every
// image format plugin (JPEG, GIF, ...) to ask each whether it reads PNG;
// naming the format keeps the start-up free of them until a picture of
// another kind is shown.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The PNG picture at path; null when it cannot be read.
QPixmap pngPicture(const QString &path);
// An icon of the PNG picture at path, with its twice-as-large "@2x" partner
// on a high-density screen (as QIcon finds it for a file name).
QIcon pngIcon(const QString &path);
