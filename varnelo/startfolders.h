// The folders beside the program: "Emulator" (the HTML preview) and "Temp"
// (images converted for publishing) are made and emptied at every start, and
// the preview templates are copied from "Templates" into "Emulator". Nothing
// here reports a failure, and no symbolic link is ever followed.
#pragma once

#include <QString>
#include <QStringList>

// The three preview templates copied into "Emulator".
QStringList PreviewTemplateNames();

// Creates the folder; one that exists, and any failure, is passed over.
void MakeFolder(const QString &path);

// Deletes every entry of the folder whose name does not begin with "." as a
// file: sub-folders stay, a symbolic link is removed itself (its target is
// never touched), and a folder that is itself a link is left alone.
void EmptyFolder(const QString &path);

// Copies the preview templates from appDir "Templates/" to appDir
// "Emulator/", replacing existing copies.
void CopyPreviewTemplates(const QString &appDir);

// All of the above, in the order of the start-up: make "Emulator" and
// "Temp", empty "Temp" and then "Emulator", copy the templates.
void PrepareAppFolders(const QString &appDir);
