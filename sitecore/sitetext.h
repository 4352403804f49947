// The site text: the one serialisation of a whole site (project file, toolkit
// input, publishing payload). One writer and one reader, used by the site
// builder and by the toolkit library alike.
#pragma once

#include "noderecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Project-wide values of the header line.
struct SiteHeader
{
    QString dbName;
    QString dbUser;
    QString dbPassword; // always clear in memory
    QString maxPageSize = QStringLiteral("1397"); // as typed in the WML settings
    // 0 "Links", 1 "Select menu", 2 "Only first page"; -1 when the file's
    // CUTTYPE names none of them (no choice selected; written back as 3).
    int navigationIndex = 0;
    // 0 "None" .. 5 "CSZ"; -1 when the file's ENCODING names none of them.
    int encodingIndex = 0;
    bool convertToWbmp = true; // "Convert images to WBMP"
};

// A failure of the reader or the writer; what() is the message shown to the
// user.
class SiteTextError : public std::runtime_error
{
public:
    explicit SiteTextError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct SiteTextOptions
{
    // Publish mode: before anything is written, every image is given its
    // upload name (base name and ".wbmp"; a second picture of that name from
    // another folder gets "_2", "_3"...) and convertImage writes its WBMP
    // file, from the picture's path, to tempFolder + that name. Each
    // converted file is handed to uploadImage at the image's first node and
    // deleted after a successful upload; a failed upload makes the result
    // empty. The image's title line carries the upload name.
    bool publish = false;
    QString tempFolder; // ends with "/"
    std::function<void(const QString &picture, const QString &target)> convertImage;
    std::function<bool(const QString &path)> uploadImage;
    // Folder part of the project file (with trailing "/"), empty while the
    // project has none: completes image paths that are relative (without a
    // folder, or with one such as "sub/x.jpg"; see imagePathIsRelative).
    QString projectFolder;
};

// Whether an image's title names its picture relative to the project's
// folder: a name without a folder, or a path that starts neither at the
// root ("/", "\") nor at a drive ("C:\", "C:/").
bool imagePathIsRelative(const QString &title);

// composeSiteText: the site text of a site, lines ending CR LF. Changes the
// records as the format says (completed image paths, "NODE:" texts; a link
// whose target is not in order becomes an external link with an empty
// address). Values holding the line's separator, or starting with a quote,
// are written quoted; throws SiteTextError when a value needs quotes but
// holds both quote characters, or when a title or a value holds a line break
// (CR or LF). The data source password is written as typed, as every reader
// of the format (another account, the service, the earlier Windows program)
// takes it.
// Publish mode returns the empty string when an upload fails (or there is no
// uploadImage).
QString composeSiteText(const SiteHeader &header, const SiteOrder &order, const SiteTextOptions &options = {});

// A site as read from a site text.
struct LoadedSite
{
    struct Node
    {
        std::unique_ptr<NodeRecord> data;
        int parent = -1; // index into nodes of the parent, -1 for a top-level node
        int level = 0; // depth in the tree
    };
    SiteHeader header;
    std::vector<Node> nodes; // in index order; LinkTarget points into these records
    QStringList extraLines; // what followed the last node group (e.g. IMAGESLIST)
    // Where the reader stopped before the end of the text: the number
    // (counted from 1) of the first line after the last node group that
    // holds something, and how many lines from it on to the last such line
    // were not read. 0 and 0 when nothing was left over; blank lines and the
    // service's reply lines (IMAGESLIST, Error, Version, VerInfo, VerURL)
    // do not count.
    qsizetype unreadFromLine = 0;
    qsizetype unreadLineCount = 0;
    // What a damaged text held that could not be read, when it was read
    // keeping what reads: each with the line (counted from 1) it was found on
    // and a sentence for the user.
    struct Problem
    {
        qsizetype line = 0;
        QString message;
    };
    std::vector<Problem> problems;
    SiteOrder order() const;
};

// The first character of a site that a code page lacks, among those its
// published text carries: the header's values, and each node's title (of an
// image only the file name, which alone is published), text (not the
// address of an internal link, which is published as "NODE:" and a number)
// and database values. node is the index in order of the node that holds
// it, -1 for the header; character is empty when the code page has them all.
struct CharacterOutsideCodePage
{
    QString character;
    int node = -1;
};
CharacterOutsideCodePage findCharacterOutsideCodePage(const SiteHeader &header, const SiteOrder &order, int codePage);

// loadNode: reads the node group at index (advanced past it) into site;
// false with index unchanged when no group begins there. A group of level 0
// (or one whose level has no parent above it) becomes a top-level node.
// Throws SiteTextError("List index out of bounds (n)") when the group ends
// early, before anything is built for it.
bool loadNode(const QStringList &lines, int &index, LoadedSite &site);

// Parses a whole site text; throws SiteTextError with the message the user
// sees. Keys count only at the start of a line or after its separator;
// dbPassword comes back clear: a value this program once saved protected
// for the user is opened with the user's key (empty when it cannot be).
// keepWhatReads: a node group cut short ends the reading with the nodes
// before it, and a "NODE:" link to a node the text does not hold becomes an
// external link with an empty address; both are told in problems instead of
// thrown (a text whose first group is cut short still throws, with the
// sentence that names the group's line).
LoadedSite parseSiteText(const QString &text, bool keepWhatReads = false);

// Reads a project file (UTF-8, or the Windows code page of ansiCodePage()
// when not valid UTF-8) and parses it; throws SiteTextError("Cannot open
// file <path>") when unreadable, and refuses a file whose first line holds
// none of the header's keys or that holds no node group. A damaged file
// gives what it holds (see keepWhatReads); one whose first node group is cut
// short throws "<path> could not be opened." and the sentence naming the line.
LoadedSite loadProjectFile(const QString &path);

QString getParam(const QString &key, const QString &line, QChar separator);
qint32 getIntParam(const QString &key, const QString &line, QChar separator);
qint32 safeStrToInt(const QString &text);
