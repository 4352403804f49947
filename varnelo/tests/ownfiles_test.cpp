// The files the program names itself and the secrets it keeps, as the user
// meets them: "varnelo.cfg", "Emulator" and "Temp" are never reached through
// a planted link, a password that cannot be read is kept as stored and said
// so once, and one that cannot be stored is left out with the reason while
// everything else is written.
#include "apperror.h"
#include "mainwindow_fixture.h"
#include "secret.h"

#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace window_test;

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");

// Points the key file somewhere else for a while.
class KeyFileScope
{
public:
    explicit KeyFileScope(const QString &path) : saved(qgetenv("VARNELO_KEY_FILE")) { use(path); }
    ~KeyFileScope() { qputenv("VARNELO_KEY_FILE", saved); }
    void use(const QString &path) const { qputenv("VARNELO_KEY_FILE", QFile::encodeName(path)); }

private:
    QByteArray saved;
};

// The value of a "name=value" line of the settings file.
QString settingsLine(const QByteArray &text, const char *name)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(QByteArray(name) + '='))
            return QString::fromUtf8(line.mid(qsizetype(qstrlen(name)) + 1)).remove(QLatin1Char('\r'));
    }
    return {};
}

using OwnFiles = MainWindowFixture;

TEST_F(OwnFiles, APlantedLinkInPlaceOfTheSettingsFileIsNeitherReadNorWrittenThrough)
{
    const QString theirs = file("theirs.txt");
    ASSERT_TRUE(WriteAll(theirs, "ProxyAddress=evil\r\n"));
    ASSERT_TRUE(QFile::link(theirs, cfgPath()));
    start();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text,
        QStringLiteral("Cannot open file %1: it is a symbolic link, which Varnelo does not follow for its own files. "
                       "Remove the link.")
            .arg(cfgPath()));
    EXPECT_EQ(w->proxySettings().address, QString());
    end();
    ASSERT_EQ(desk.messages.size(), 2u);
    EXPECT_EQ(desk.messages[1].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[1].text,
        QStringLiteral("Cannot create file %1: it is a symbolic link, which Varnelo does not write through. Remove "
                       "the link.")
            .arg(cfgPath()));
    EXPECT_EQ(ReadAll(theirs), QByteArray("ProxyAddress=evil\r\n"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(theirs).constData(), &st), 0);
    EXPECT_NE(st.st_mode & 0777, 0600u);
}

TEST_F(OwnFiles, FoldersBesideTheProgramThatAreLinksAreReportedAndLeftAlone)
{
    QTemporaryDir outside;
    ASSERT_TRUE(WriteAll(outside.filePath(QStringLiteral("precious.txt")), "keep me"));
    ASSERT_TRUE(QFile::link(outside.path(), appDir + QStringLiteral("Emulator")));
    ASSERT_TRUE(QFile::link(outside.path(), appDir + QStringLiteral("Temp")));
    start();
    QStringList texts;
    for (const auto &m : desk.messages)
        texts << m.text;
    const QString problem = QStringLiteral("Cannot use folder %1: it is a symbolic link, which Varnelo does not "
                                           "follow for its own folders. Remove the link; the folder is made at the "
                                           "next start.");
    EXPECT_EQ(texts,
        QStringList({problem.arg(appDir + QStringLiteral("Emulator")), problem.arg(appDir + QStringLiteral("Temp"))}));
    EXPECT_EQ(ReadAll(outside.filePath(QStringLiteral("precious.txt"))), QByteArray("keep me"));

    // Publishing converts no picture into the folder the link points at.
    const QString picture = file("pic.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(picture));
    w->addImage();
    w->getNodeData(w->currentNode())->title = picture;
    bool uploaded = false;
    try {
        w->buildSiteText(true, [&](const QString &) { return uploaded = true; });
        ADD_FAILURE() << "pictures converted into a linked folder";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message() + QLatin1Char('.'), problem.arg(appDir + QStringLiteral("Temp")));
    }
    EXPECT_FALSE(uploaded);

    // The HTML preview is not written into it either.
    desk.messages.clear();
    trigger("Rebuild");
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, problem.arg(appDir + QStringLiteral("Emulator")));
    EXPECT_TRUE(desk.urls.empty());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList {QStringLiteral("precious.txt")});
}

TEST_F(OwnFiles, WithoutAKeyFileTheProxySettingsAreKeptAndThePasswordIsLeftOutSayingWhy)
{
    ASSERT_TRUE(WriteAll(file("plainfile"), "x"));
    const QString keyFile = file("plainfile/secret.key"); // cannot be made, not even by root
    const KeyFileScope scope(keyFile);
    ASSERT_TRUE(WriteAll(cfgPath(), "ProxyAddress=proxy\r\nProxyPort=3128\r\nProxyUsername=ann\r\n"));
    start();
    desk.onDialog = [](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("typed"));
        return int(QDialog::Accepted);
    };
    trigger("Proxysettings1");
    end();
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyAddress=proxy\r\nProxyPort=3128\r\nProxyUsername=ann\r\n"));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(desk.messages[0].text,
        QStringLiteral("The proxy password could not be stored, so %1 was written without it. The key file %2 "
                       "cannot be created (Not a directory).")
            .arg(cfgPath(), keyFile));
}

TEST_F(OwnFiles, AProxyPasswordThatCannotBeReadIsSaidOnceAndKeptUntilANewOneIsTyped)
{
    const KeyFileScope scope(file("first.key"));
    const QString stored = protectSecret(QStringLiteral("old"));
    const QByteArray text = "ProxyAddress=proxy\r\nProxyPassword=" + stored.toLatin1() + "\r\n";
    ASSERT_TRUE(WriteAll(cfgPath(), text));

    // Another account, or the key file gone: its key is not there.
    scope.use(file("other.key"));
    start();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_EQ(desk.messages[0].text,
        QStringLiteral("The proxy password stored in %1 could not be read. The key file %2 does not exist. It is "
                       "kept as it is stored until you type a new one.")
            .arg(cfgPath(), file("other.key")));
    EXPECT_EQ(w->proxySettings().password, QString());
    // Settings changed without touching the password: it is written back as
    // it was, without a further word.
    desk.onDialog = [](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("8080"));
        return int(QDialog::Accepted);
    };
    trigger("Proxysettings1");
    end();
    EXPECT_EQ(settingsLine(ReadAll(cfgPath()), "ProxyPassword"), stored);
    EXPECT_EQ(settingsLine(ReadAll(cfgPath()), "ProxyPort"), QStringLiteral("8080"));
    EXPECT_EQ(desk.messages.size(), 1u);

    // A new password takes its place.
    desk.messages.clear();
    start();
    desk.onDialog = [](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("new"));
        return int(QDialog::Accepted);
    };
    trigger("Proxysettings1");
    end();
    const QString written = settingsLine(ReadAll(cfgPath()), "ProxyPassword");
    EXPECT_NE(written, stored);
    EXPECT_EQ(revealSecret(written), QStringLiteral("new"));
}

// The test's data sources are not listed by the driver manager, so opening a
// project that names one also says "Can't open database"; these tests look
// at the other messages.
template<class Messages>
void dropCantOpenDatabase(Messages &messages)
{
    std::erase_if(messages, [](const auto &m) { return m.text == QStringLiteral("Can't open database"); });
}

TEST_F(OwnFiles, ADataSourcePasswordThatCannotBeReadIsSaidOnceAndSavedUnchangedUntilANewOneIsTyped)
{
    // A project saved by an earlier version of this program, with the
    // password protected by the user's key of then.
    const KeyFileScope scope(file("first.key"));
    const QString project = file("site.wme");
    const QByteArray password = protectSecret(QStringLiteral("s3cret")).toLatin1();
    ASSERT_TRUE(isProtectedSecret(QString::fromLatin1(password)));
    start();
    w->setDataSource(QStringLiteral("books"), QStringLiteral("reader"), QStringLiteral("s3cret"));
    desk.saveAnswers = {project};
    trigger("Save1");
    QByteArray saved = ReadAll(project);
    ASSERT_TRUE(saved.contains("PASSWORD=s3cret,")) << saved.constData();
    saved.replace("PASSWORD=s3cret,", "PASSWORD=" + password + ',');
    ASSERT_TRUE(WriteAll(project, saved));
    end();

    // With that key it opens with the password and saves it as typed.
    start();
    open(project);
    EXPECT_EQ(w->dbPassword(), QStringLiteral("s3cret"));
    w->setSaved(false);
    trigger("Save1");
    EXPECT_TRUE(ReadAll(project).contains("PASSWORD=s3cret,"));
    end();
    ASSERT_TRUE(WriteAll(project, saved));

    // The key changed since (made anew): the open site says so once.
    scope.use(file("second.key"));
    protectSecret(QStringLiteral("makes the second key"));
    desk.messages.clear();
    start();
    open(project);
    dropCantOpenDatabase(desk.messages);
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_EQ(desk.messages[0].text,
        QStringLiteral("The data source password stored in %1 could not be read. It was protected with another key "
                       "than the one in the key file %2 (another user's, or a key made anew since), or it is "
                       "damaged. It is kept as it is stored, and saved with the site unchanged, until you type a new "
                       "one.")
            .arg(project, file("second.key")));
    EXPECT_EQ(w->dbPassword(), QString());

    // Saved unchanged, also after New (which keeps the data source).
    w->setSaved(false);
    trigger("Save1");
    EXPECT_EQ(ReadAll(project), saved);
    trigger("New1");
    desk.saveAnswers = {file("new.wme")};
    trigger("Save1");
    EXPECT_TRUE(ReadAll(file("new.wme")).contains("PASSWORD=" + password + ","));
    EXPECT_EQ(desk.messages.size(), 1u);

    // A new password takes its place.
    w->setDataSource(w->dbName(), w->dbUser(), QStringLiteral("typed anew"));
    trigger("Save1");
    EXPECT_FALSE(ReadAll(file("new.wme")).contains(password));
    open(file("new.wme"));
    dropCantOpenDatabase(desk.messages);
    EXPECT_EQ(w->dbPassword(), QStringLiteral("typed anew"));
    EXPECT_EQ(desk.messages.size(), 1u);
}

TEST_F(OwnFiles, ADataSourcePasswordWithSlashAndQuotesReadsBackAsSaved)
{
    const QString password = QStringLiteral("a/b'c\"d");
    start();
    w->setDataSource(QStringLiteral("books"), QStringLiteral("reader"), password);
    desk.saveAnswers = {file("quotes.wme")};
    trigger("Save1");
    w->setDataSource(QString(), QString(), QString());
    open(file("quotes.wme"));
    dropCantOpenDatabase(desk.messages);
    EXPECT_EQ(w->dbName(), QStringLiteral("books"));
    EXPECT_EQ(w->dbUser(), QStringLiteral("reader"));
    EXPECT_EQ(w->dbPassword(), password);
    EXPECT_TRUE(desk.messages.empty());
}

} // namespace
