// The open site as the publish and retrieve dialogs see it: its text built
// for the service, and its replacement by a downloaded project. The main
// window implements it; the dialogs are given it at start-up and know
// nothing else of the window.
#pragma once

#include <QString>
#include <functional>

class SiteDocument
{
public:
    virtual ~SiteDocument() = default;

    // The site text. In publish mode images are converted to WBMP into
    // "Temp" and each converted file is handed to uploadImage.
    virtual QString buildSiteText(bool publish, const std::function<bool(const QString &path)> &uploadImage) = 0;
    // Why the site cannot be published in codePage: the message naming the
    // first character its published text would carry that the code page
    // lacks, and the node that holds it; empty when it can.
    virtual QString unsendableSiteProblem(int codePage) = 0;
    // Saves the open site into a project file the user chooses in the save
    // dialog; that file becomes the site's. Returns its name, or an empty
    // string when the user chose none. Throws when it cannot be written.
    virtual QString saveToChosenFile() = 0;
    // Replaces the open site with the one in a project file; throws (with
    // the message the user sees) and leaves the open site as it was when the
    // file cannot be read. A file without a node leaves a new site.
    virtual void openProjectFile(const QString &fileName) = 0;
};
