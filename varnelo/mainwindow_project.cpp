// The main window's project: new, open and save, the site text built from
// the tree and the window's settings, and the node records.
#include "mainwindow.h"

#include "apperror.h"
#include "desktop.h"
#include "imageconv.h"
#include "imageeditor.h"
#include "outputfile.h"
#include "secret.h"
#include "sitetree.h"
#include "startfolders.h"
#include "textfile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSaveFilter = QStringLiteral("Varnelo project file (*.wme)");
const QString kOpenFilter = QStringLiteral("wme (*.wme)");
const QString kProjectExtension = QStringLiteral("wme");

// The data source password as a project file stores it: the PASSWORD value
// of its header line.
QString storedPassword(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString header = QString::fromLatin1(file.readLine());
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const qsizetype end = header.indexOf(lineEnd);
    if (end >= 0)
        header.truncate(end);
    return getParam(QStringLiteral("PASSWORD"), header, u',');
}

} // namespace

// ---------------------------------------------------------------------------
// Project commands

bool MainWindow::confirmSaveChanges()
{
    if (m_saved || (m_projectFile.isEmpty() && m_siteTree->topLevelItemCount() == 0))
        return true;
    const QMessageBox::StandardButton answer
        = desktop().message(this, caption(), QStringLiteral("Do you want to save changes?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        saveProject();
        return m_saved;
    }
    return answer == QMessageBox::No;
}

void MainWindow::newSite()
{
    if (!confirmSaveChanges())
        return;
    m_wmlSettings.setDefaults();
    clearTree();
    addPage();
    m_saved = true;
    m_projectFile.clear();
}

void MainWindow::openProject()
{
    if (!confirmSaveChanges())
        return;
    // The node being edited stays current until another site replaces it:
    // a cancelled or failed Open loses nothing typed into the editors.
    QString name = desktop().openFileName(this, QStringLiteral("Open"), m_projectFile, kOpenFilter, kProjectExtension);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
        name += QLatin1Char('.') + kProjectExtension;
    loadProject(name);
    m_projectFile = name;
}

void MainWindow::saveProject()
{
    if (m_projectFile.isEmpty()) {
        const QString name = desktop().saveFileName(
            this, QStringLiteral("Save As"), m_saveDialogFileName, kSaveFilter, kProjectExtension);
        if (name.isEmpty())
            return;
        m_saveDialogFileName = name;
        m_projectFile = name;
    }
    const QString text = siteText(SiteTextOptions(), true);
    QStringList lines = splitLines(text);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString file;
    for (const QString &line : std::as_const(lines))
        file += line + QLatin1String("\r\n");
    if (!writeFileReplacing(m_projectFile, file.toUtf8()))
        throw AppError(QStringLiteral("Cannot create file %1").arg(m_projectFile));
    m_saved = true;
}

void MainWindow::saveAs()
{
    // A picture named without a folder (or with a relative one) lies beside
    // the file the site was read from: under a new name in another folder it
    // keeps naming that picture, not one of its name in the new folder.
    if (!m_projectFile.isEmpty()) {
        saveNodeEditors();
        const QString folder = QFileInfo(m_projectFile).absolutePath() + QLatin1Char('/');
        forEachNode(m_siteTree, [&](QTreeWidgetItem *node, int) {
            NodeRecord *record = nodeData(node);
            if (record && record->isImage && imagePathIsRelative(record->title))
                record->title.prepend(folder);
        });
        if (const NodeRecord *record = m_currentNode ? nodeData(m_currentNode) : nullptr; record && record->isImage)
            imageEditor()->showFileName(record->title);
    }
    m_saveDialogFileName = m_projectFile;
    m_projectFile.clear();
    saveProject();
}

// ---------------------------------------------------------------------------
// Site text

SiteHeader MainWindow::currentHeader() const
{
    SiteHeader header;
    header.dbName = m_dbName;
    header.dbUser = m_dbUser;
    header.dbPassword = m_dbPassword;
    m_wmlSettings.getWmlSettings(header);
    return header;
}

void MainWindow::applyHeader(const SiteHeader &header)
{
    setDataSource(header.dbName, header.dbUser, header.dbPassword);
    m_wmlSettings.setWmlSettings(header);
}

QString MainWindow::siteText(const SiteTextOptions &given, bool forProjectFile)
{
    saveNodeEditors();
    storeNodeBinding();
    SiteTextOptions options = given;
    options.projectFolder
        = m_projectFile.isEmpty() ? QString() : QFileInfo(m_projectFile).absolutePath() + QLatin1Char('/');
    SiteHeader header = currentHeader();
    if (forProjectFile && header.dbPassword.isEmpty() && !m_dbUnreadablePassword.isEmpty()) {
        // A password that could not be read is written back as it was stored.
        header.dbPassword = m_dbUnreadablePassword;
    }
    const QString text = ::composeSiteText(header, treeSiteOrder(m_siteTree), options);
    // The writer completes the path of an image without a folder; the image
    // editor shows the path the record now holds.
    if (m_currentNode) {
        const NodeRecord *record = nodeData(m_currentNode);
        if (record && record->isImage)
            imageEditor()->showFileName(record->title);
    }
    return text;
}

QString MainWindow::buildSiteText(bool publish, const std::function<bool(const QString &)> &uploadImage)
{
    SiteTextOptions options;
    options.publish = publish;
    // Pictures are converted into "Temp" only where it is the program's own
    // folder, not a link planted in its place.
    if (publish) {
        const QString problem = linkedFolderProblem(m_appDir + QLatin1String("Temp"));
        if (!problem.isEmpty())
            throw AppError(problem);
    }
    options.tempFolder = m_appDir + QLatin1String("Temp/");
    options.convertImage = [](const QString &picture, const QString &target) {
        try {
            convertImageTo(picture, target, true);
        } catch (...) {
            // a picture that cannot be converted is not uploaded; the others go on
        }
    };
    options.uploadImage = uploadImage;
    return siteText(options);
}

QString MainWindow::unsendableSiteProblem(int codePage)
{
    // What the user sees in the editors is what would be published.
    saveNodeEditors();
    storeNodeBinding();
    const SiteOrder order = treeSiteOrder(m_siteTree);
    const CharacterOutsideCodePage found = findCharacterOutsideCodePage(currentHeader(), order, codePage);
    if (found.character.isEmpty())
        return {};
    if (found.node < 0)
        return unsendableCharacterMessage(found.character, QStringLiteral("the data source settings"), codePage);
    return unsendableCharacterMessage(
        found.character, QStringLiteral("the node \"%1\"").arg(nodeCaption(*order[size_t(found.node)].data)), codePage);
}

QString MainWindow::saveToChosenFile()
{
    m_projectFile.clear();
    saveProject();
    return m_projectFile;
}

void MainWindow::openProjectFile(const QString &fileName)
{
    loadProject(fileName);
    // A load selects the first node; none means the site had no node.
    if (!m_currentNode)
        newSite();
}

void MainWindow::loadProject(const QString &fileName)
{
    setStatusText(QStringLiteral("Loading..."));
    // The whole file is read and checked before anything of the open site
    // changes: a file that cannot be read leaves the site as it was.
    LoadedSite site;
    QString unreadablePassword;
    QString passwordProblem;
    try {
        site = loadProjectFile(fileName);
        if (site.header.dbPassword.isEmpty()) {
            const QString stored = storedPassword(fileName);
            const RevealedSecret password = readStoredSecret(stored);
            if (!password.problem.isEmpty()) {
                unreadablePassword = stored;
                passwordProblem = password.problem;
            }
        }
    } catch (...) {
        // The open site stays, but what the status line said of it before
        // ("Done.") would now read as if this file had opened.
        setStatusText(QStringLiteral("Error opening project file"));
        throw;
    }
    m_currentNode = nullptr;
    clearTree();
    m_wmlSettings.setDefaults();
    applyHeader(site.header);
    m_dbUnreadablePassword = unreadablePassword;
    fillTree(m_siteTree, site);
    openDatabase();
    m_saved = true;
    setStatusText(QStringLiteral("Done."));
    if (QTreeWidgetItem *first = m_siteTree->topLevelItem(0)) {
        first->setExpanded(true);
        m_currentNode = nullptr;
        selectNode(first);
    }
    // A damaged file opens with what could be read (the file itself stays
    // as it is until the user saves), and the user learns what was left out
    // and where.
    QStringList damage;
    if (site.unreadLineCount > 0) {
        const bool one = site.unreadLineCount == 1;
        damage << QStringLiteral("%1 could not be read to its end: %2 from line %3 on %4 left out.")
                      .arg(fileName,
                          one ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(site.unreadLineCount),
                          QString::number(site.unreadFromLine), one ? QStringLiteral("was") : QStringLiteral("were"));
    } else if (!site.problems.empty()) {
        damage << QStringLiteral("%1 could not be read in full.").arg(fileName);
    }
    for (const LoadedSite::Problem &problem : site.problems)
        damage << problem.message;
    if (!damage.isEmpty())
        desktop().message(this, caption(), damage.join(u' '), QMessageBox::Warning, QMessageBox::Ok);
    if (!passwordProblem.isEmpty())
        desktop().message(this, caption(),
            QStringLiteral("The data source password stored in %1 could not be read. %2 It is kept as it is stored, "
                           "and saved with the site unchanged, until you type a new one.")
                .arg(fileName, passwordProblem),
            QMessageBox::Warning, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------
// Node records

NodeRecord *MainWindow::getNodeData(QTreeWidgetItem *node)
{
    if (!node && !m_currentNode) {
        node = m_siteTree->currentItem();
        m_currentNode = node;
    }
    if (!node)
        return nullptr;
    return &ensureNodeData(node);
}

QTreeWidgetItem *MainWindow::findNodeByData(const NodeRecord *data) const
{
    QTreeWidgetItem *found = nullptr;
    forEachNode(m_siteTree, [&](QTreeWidgetItem *node, int) {
        if (!found && nodeData(node) == data)
            found = node;
    });
    return found;
}
