// The folders beside the program: "Emulator" (the HTML preview) and "Temp"
// (images converted for publishing) are made and emptied at every start, and
// the preview templates are copied from "Templates" into "Emulator". No
// symbolic link is ever followed; a folder that is a link is reported, any
// other failure passes silently.
#pragma once

#include <QString>
#include <QStringList>

// The three preview templates copied into "Emulator".
QStringList previewTemplateNames();

// Creates the folder; one that exists, and any failure, is passed over.
void makeFolder(const QString &path);

// Deletes every entry of the folder whose name does not begin with "." as a
// file: sub-folders stay, a symbolic link is removed itself (its target is
// never touched), and a folder that is itself a link is left alone.
void emptyFolder(const QString &path);

// Copies the preview templates from appDir "Templates/" to appDir
// "Emulator/", replacing existing copies.
void copyPreviewTemplates(const QString &appDir);

// The message for one of the program's own folders that is a symbolic link
// (anybody who can write beside the program could plant one to have the
// program empty or fill another folder); empty when it is none.
QString linkedFolderProblem(const QString &path);

// All of the above, in the order of the start-up: make "Emulator" and
// "Temp", empty "Temp" and then "Emulator", copy the templates. Returns the
// messages for the folders that are links (and so were left alone).
QStringList prepareAppFolders(const QString &appDir);
