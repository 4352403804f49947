// The folders beside the program at start-up: "Emulator" and "Temp" are made
// and emptied by the rule (names beginning with "." and sub-folders stay),
// the preview templates are copied, and no symbolic link is ever followed.
#include "startfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// On a failed open, ASSERT_TRUE leaves only this helper and the test goes on, with the path in the
// failure message so the setup step that broke can be found.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

// A file that cannot be opened reads as a marker unlike any content the tests write, so a missing
// file fails the comparison instead of matching something by chance.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QFileInfo::exists follows links, so a dangling link alone would read as absent; isSymLink
// catches that case, so a link left behind in any form counts as still there.
bool Exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// "app" stands for the folder beside the program and is where the folders are made. "outside"
// holds the files the links point at; their content is checked afterwards to show that no link was
// followed.
class StartFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.isValid());
        ASSERT_TRUE(outside.isValid());
        // appDir keeps a trailing slash because at() only appends a relative name to it.
        appDir = app.path() + QLatin1Char('/');
        WriteAll(outside.filePath(QStringLiteral("precious.txt")), "keep me");
        ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("dir")));
        WriteAll(outside.filePath(QStringLiteral("dir/inside.txt")), "keep me too");
    }
    QString at(const QString &rel) const { return appDir + rel; }

    QTemporaryDir app;
    QTemporaryDir outside;
    QString appDir;
};

TEST_F(StartFolders, EmptyingKeepsDotNamesAndSubfoldersAndFollowsNoLink)
{
    // Both folders get the same entries, and SCOPED_TRACE tags any failure with the folder's name.
    for (const char *folder : {"Temp", "Emulator"}) {
        SCOPED_TRACE(folder);
        const QString f = at(QString::fromLatin1(folder)) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("sub")));
        WriteAll(f + QStringLiteral("sub/deep.txt"), "deep");
        WriteAll(f + QStringLiteral("old.wbmp"), "x");
        WriteAll(f + QStringLiteral("page.html"), "x");
        WriteAll(f + QStringLiteral("noextension"), "x");
        WriteAll(f + QStringLiteral(".hidden"), "x");
        // Three kinds of link: to a file outside, to a folder outside, and a dangling one whose
        // target "nowhere" is never made.
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("precious.txt")), f + QStringLiteral("link-to-file")));
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("dir")), f + QStringLiteral("link-to-dir")));
        ASSERT_TRUE(QFile::link(f + QStringLiteral("nowhere"), f + QStringLiteral("dangling")));
        // page.html is made read-only for its owner, yet the table below still expects it to be
        // removed.
        ASSERT_TRUE(QFile::setPermissions(f + QStringLiteral("page.html"), QFileDevice::ReadOwner));
    }

    // The list of problems is not looked at here; a later test checks it.
    prepareAppFolders(appDir);

    struct Entry
    {
        const char *name;
        bool stays;
    };
    // Only the dot name and the sub-folder, with what is inside it, are expected to remain. Every
    // file and every link is expected to be gone.
    const Entry entries[] = {
        {"old.wbmp", false},
        {"page.html", false},
        {"noextension", false},
        {"link-to-file", false},
        {"link-to-dir", false},
        {"dangling", false},
        {".hidden", true},
        {"sub", true},
        {"sub/deep.txt", true},
    };
    for (const char *folder : {"Temp", "Emulator"}) {
        for (const Entry &e : entries) {
            const QString path = at(QString::fromLatin1(folder)) + QLatin1Char('/') + QString::fromLatin1(e.name);
            EXPECT_EQ(Exists(path), e.stays) << folder << "/" << e.name;
        }
    }
    // What the links pointed at is untouched.
    EXPECT_EQ(ReadAll(outside.filePath(QStringLiteral("precious.txt"))), QByteArray("keep me"));
    EXPECT_EQ(ReadAll(outside.filePath(QStringLiteral("dir/inside.txt"))), QByteArray("keep me too"));
}

TEST_F(StartFolders, FoldersThatAreLinksAreLeftAloneAndReported)
{
    // Both folders are links into outside, so any emptying or copying that followed them would
    // touch precious.txt or drop a file there.
    ASSERT_TRUE(QFile::link(outside.path(), at(QStringLiteral("Temp"))));
    ASSERT_TRUE(QFile::link(outside.path(), at(QStringLiteral("Emulator"))));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Templates"))));
    // A template is present so that a copy into Emulator would land in outside if the link were
    // followed; the check on preview_code.js below looks for that.
    WriteAll(at(QStringLiteral("Templates/preview_code.js")), "new");

    const QStringList problems = prepareAppFolders(appDir);

    EXPECT_EQ(ReadAll(outside.filePath(QStringLiteral("precious.txt"))), QByteArray("keep me"));
    EXPECT_FALSE(Exists(outside.filePath(QStringLiteral("preview_code.js"))));
    const QString problem = QStringLiteral("Cannot use folder %1: it is a symbolic link, which Varnelo does not "
                                           "follow for its own folders. Remove the link; the folder is made at the "
                                           "next start");
    // The problems are compared as a list, so their order counts: Emulator comes before Temp.
    EXPECT_EQ(
        problems, QStringList({problem.arg(at(QStringLiteral("Emulator"))), problem.arg(at(QStringLiteral("Temp")))}));

    // A dangling link is not made into a folder at its target either.
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("Temp"))));
    // Temp becomes a dangling link whose target is "made". Emulator is still a link, so two
    // problems are expected again.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("made")), at(QStringLiteral("Temp"))));
    EXPECT_EQ(prepareAppFolders(appDir).size(), 2);
    EXPECT_FALSE(Exists(outside.filePath(QStringLiteral("made"))));

    // Real folders are nothing to report.
    QTemporaryDir plain;
    // An empty program folder has its folders made as real folders, so nothing is reported.
    EXPECT_TRUE(prepareAppFolders(plain.path() + QLatin1Char('/')).isEmpty());
}

TEST_F(StartFolders, FoldersAreMadeAndTemplatesCopiedOverOldCopies)
{
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Templates"))));
    WriteAll(at(QStringLiteral("Templates/preview_phone.jpg")), "phone");
    // preview_code.js is left out so that a missing template can be shown not to stop the copying.
    WriteAll(at(QStringLiteral("Templates/preview_styles.css")), "styles");
    // preview_code.js is missing from Templates: passed over silently.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Emulator"))));

    prepareAppFolders(appDir);

    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Temp"))).isDir());
    EXPECT_EQ(ReadAll(at(QStringLiteral("Emulator/preview_phone.jpg"))), QByteArray("phone"));
    EXPECT_EQ(ReadAll(at(QStringLiteral("Emulator/preview_styles.css"))), QByteArray("styles"));
    EXPECT_FALSE(Exists(at(QStringLiteral("Emulator/preview_code.js"))));

    // A second start replaces the copies with the templates of the moment.
    WriteAll(at(QStringLiteral("Templates/preview_phone.jpg")), "phone 2");
    // The copy made by the first call exists now, and the template has changed, so the file must
    // be overwritten and not kept.
    prepareAppFolders(appDir);
    EXPECT_EQ(ReadAll(at(QStringLiteral("Emulator/preview_phone.jpg"))), QByteArray("phone 2"));
}

TEST_F(StartFolders, ATemplateThatIsALinkIntoTheEmulatorCopyIsNotFollowedThere)
{
    // A template copied over an Emulator entry that is a link: the link is
    // replaced by a plain copy, the file it pointed at keeps its content.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Templates"))));
    WriteAll(at(QStringLiteral("Templates/preview_code.js")), "code");
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Emulator"))));
    copyPreviewTemplates(appDir); // plain copy first
    // The plain copy is swapped for a link to precious.txt. A copy that wrote through the link
    // would change "keep me" into "code".
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("Emulator/preview_code.js"))));
    ASSERT_TRUE(
        QFile::link(outside.filePath(QStringLiteral("precious.txt")), at(QStringLiteral("Emulator/preview_code.js"))));

    copyPreviewTemplates(appDir);

    EXPECT_FALSE(QFileInfo(at(QStringLiteral("Emulator/preview_code.js"))).isSymLink());
    EXPECT_EQ(ReadAll(at(QStringLiteral("Emulator/preview_code.js"))), QByteArray("code"));
    EXPECT_EQ(ReadAll(outside.filePath(QStringLiteral("precious.txt"))), QByteArray("keep me"));
}

} // namespace
