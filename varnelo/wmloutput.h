// Where "Create WML files..." writes and what it reports, decided without a
// window: the file the output dialog proposes, the main page name handed to
// the toolkit, whether a folder takes the output, the page size the toolkit
// really uses and the images the conversion could not make.
#pragma once

#include "imageconv.h"

#include <QString>
#include <vector>

// The file the output dialog proposes: the project file with its ".wme"
// extension (any letter case) replaced by ".wml" (a ".wme" inside a folder's
// name stays), a project file with another extension as it is; without a
// project file, the root page's caption (empty when there is no page).
QString proposedWmlFile(const QString &projectFile, const QString &rootCaption);

// The main page name of a chosen file name: the name without its extension
// (the last "." and what follows), or the name itself when it has none.
QString mainPageBase(const QString &name);

// Whether the WML files and the images may be written into a folder: it
// exists, is a folder (not a file), has a write permission bit and may be
// written by this user. The bits are looked at directly, since the superuser
// may write anywhere: a folder marked read-only stays as it is for everyone.
bool canWriteIntoFolder(const QString &folder);

// The page size a build uses instead of the "Max page size" asked for, when
// that is a number below the smallest a deck can keep to in the encoding (by
// the WML settings' index); 0 when the size asked for is used (a text that is
// no positive number gives the toolkit's default, which is no raise).
int raisedPageSize(const QString &maxPageSize, int encodingIndex);

// What a build says of the external links shown (hidden nodes and their
// subtrees left out) whose address alone is larger than the page size the
// build uses (raisedPageSize's, or the toolkit's default): each such link
// goes into a deck of its own that is larger than that size, its title cut.
// "Link address larger than the max page size of <n> bytes: " and the
// links' captions; empty when there is none.
QString addressesLargerThanPage(const SiteOrder &order, const QString &maxPageSize, int encodingIndex);

// What a build says of the images the conversion could not make, each named
// by its caption in the site tree: "Images not converted: " and the names;
// empty when every image was made.
QString imagesNotConverted(const std::vector<ImageFailure> &failures);
