// The header probe: whether the conversion will make a file for a picture,
// asked without decoding it.
#pragma once

#include "imagelimits.h"

#include <QString>

// Whether the conversion will make a file for the picture at source: its
// extension is one the mode converts or copies, and the file is there and
// readable; a picture to be decoded also has a header the conversion reads
// (kind, colour space, a size within ImageMaxSide; for a bitmap the header,
// depth, planes and compression the bitmap reader takes, and its whole
// colour table) and all the data its header declares, as far as that shows
// without decoding it. Reads no more
// than the header and the data's outline, so the WML build can ask it for
// every image before it names the converted file. A picture damaged inside
// its coded data passes here and fails in the conversion, which reports it.
bool imageWillConvert(const QString &source, bool toWbmp);
