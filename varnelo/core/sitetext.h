// The site text: the one serialisation of a whole site (project file, toolkit
// input, publishing payload). One writer and one reader, used by the site
// builder and by the toolkit library alike.
#pragma once

#include "tnode.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Project-wide values of the header line.
struct SiteHeader {
    QString DBName;
    QString DBUser;
    QString DBPassword; // always clear in memory
    QString MaxPageSize = QStringLiteral("1397"); // as typed in the WML settings
    int NavigationIndex = 0; // 0 "Links", 1 "Select menu", 2 "Only first page"
    int EncodingIndex = 0; // 0 "None" .. 5 "CSZ"
    bool ConvertToWbmp = true; // "Convert images to WBMP"
};

// A failure of the reader; what() is the message shown to the user.
class SiteTextError : public std::runtime_error
{
public:
    explicit SiteTextError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct SiteTextOptions {
    // Publish mode: images are converted to WBMP into tempFolder first, each
    // converted file is handed to uploadImage and deleted after a successful
    // upload; a failed upload makes the result empty.
    bool publish = false;
    QString tempFolder; // ends with "/"
    std::function<void(const QString &folder)> convertImages;
    std::function<bool(const QString &path)> uploadImage;
    // Folder part of the project file (with trailing "/"), empty while the
    // project has none: completes image paths without a folder.
    QString projectFolder;
    // Write the data source password protected for the user (project files);
    // off for the text handed to the toolkit library, which gets it clear.
    bool protectPassword = false;
};

// BuildSiteText: the site text of a site, lines ending CR LF. Changes the
// records as the format says (completed image paths, "NODE:" texts).
QString BuildSiteText(const SiteHeader &header, const SiteOrder &order, const SiteTextOptions &options = {});

// A site as read from a site text.
struct LoadedSite {
    struct Node {
        std::unique_ptr<TNData> data;
        int parent = -1; // index into nodes of the parent, -1 for a top-level node
        int level = 0; // depth in the tree
    };
    SiteHeader header;
    std::vector<Node> nodes; // in index order; LinkTarget points into these records
    QStringList extraLines; // what followed the last node group (e.g. IMAGESLIST)
    SiteOrder order() const;
};

// LoadNode: reads the node group at index (advanced past it) into site;
// false with index unchanged when no group begins there.
bool LoadNode(const QStringList &lines, int &index, LoadedSite &site);

// Parses a whole site text; throws SiteTextError with the message the user sees.
LoadedSite ParseSiteText(const QString &text);

// Reads a project file (UTF-8, or Windows-1252 when not valid UTF-8) and
// parses it; throws SiteTextError("Cannot open file <path>") when unreadable.
LoadedSite LoadProjectFile(const QString &path);

QString GetParam(const QString &key, const QString &line, QChar separator);
qint32 GetIntParam(const QString &key, const QString &line, QChar separator);
qint32 SafeStrToInt(const QString &text);
