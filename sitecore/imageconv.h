// The image conversion: puts a file for every image node of a site into an
// output folder, as WBMP (for the WML pages and publishing) or as GIF and JPEG
// (for the HTML preview). Output names come from convertedImageName.
#pragma once

#include "bmpreader.h"
#include "gifreader.h"
#include "imagelimits.h"
#include "imagename.h"
#include "imageprobe.h"
#include "jpegreader.h"
#include "noderecord.h"

#include <QImage>
#include <QString>
#include <vector>

// An image node whose file the conversion did not make, and why.
struct ImageFailure
{
    QString title; // the node's title: the path of its picture
    QString reason;
};

// For every image node of order (hidden ones too), in order: WBMP mode
// (toWbmp) writes folder + <base>.wbmp from ".bmp", ".gif" and ".jpg" pictures
// and copies ".wbmp" files; GIF mode writes folder + <base>.gif from ".wbmp"
// (white transparent) and ".bmp" pictures and copies ".gif" and ".jpg" files.
// Other extensions produce nothing. Pictures whose output names meet are told
// apart by convertedImageNamer ("pic_2.wbmp"), as the pages name them; a
// picture shown by several nodes is written once. The node's title is the path of its
// picture. Each node fails alone and the next goes on; the result lists the
// nodes that failed, in order, for the caller to report.
std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp);
// The same with the output names given by namer, a fresh one of toWbmp's
// mode (previewImageNamer for the HTML preview's folder).
std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp, ImageNamer namer);

// One node's work for convertImages: false with the reason in *error when the
// picture could not be read, converted or written. An extension the
// conversion does not handle is no failure (nothing to do).
bool convertImageFile(const QString &title, const QString &folder, bool toWbmp, QString *error = nullptr);
// The same, written to the file target instead of the folder under its
// output name (the publish names its images itself).
bool convertImageTo(const QString &title, const QString &target, bool toWbmp, QString *error = nullptr);

// The pieces of the conversion, each false with a reason in *error on
// failure: the readers (jpegreader.h, gifreader.h, bmpreader.h, with the GIF
// writer), the header probe (imageprobe.h, imageWillConvert) and the copy.

// Copies source over target; a copy of a file onto itself leaves it as it is.
bool copyImageFile(const QString &source, const QString &target, QString *error = nullptr);
