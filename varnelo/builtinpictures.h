// The program's small pictures (its tool bars' and its tree's) as
// premultiplied ARGB pixels, made from its PNG files when it is built
// (tools/picturetable.cpp): the start-up paints them without decoding a file
// each.
#pragma once

#include <QtGlobal>

#include <span>

struct BuiltInPicture
{
    const char *path; // in the resources, ":/icons/Save.png"
    int width;
    int height;
    const quint32 *pixels; // width * height, line by line
};

std::span<const BuiltInPicture> builtInPictures();
