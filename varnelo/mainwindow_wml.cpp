// The main window's WML files and HTML preview.
#include "mainwindow.h"

#include "apperror.h"
#include "desktop.h"
#include "sitetree.h"
#include "startfolders.h"
#include "trevalin.h"
#include "wmloutput.h"

#include <QFileInfo>
#include <QUrl>

void MainWindow::createWmlFiles()
{
    const QString rootCaption = m_siteTree->topLevelItemCount() > 0 ? m_siteTree->topLevelItem(0)->text(0) : QString();
    const QString chosen = desktop().outputFileName(this, QStringLiteral("Select output folder"),
        proposedWmlFile(m_projectFile, rootCaption), QStringLiteral("WML files (*.wml)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    buildWML(file.absolutePath(), file.fileName());
}

void MainWindow::buildWML(const QString &folder, const QString &name)
{
    if (folder.isEmpty()) {
        setStatusText(QStringLiteral("Error: Destination folder must be specified"));
        return;
    }
    // Nothing is written anywhere when the chosen folder cannot take it.
    if (!canWriteIntoFolder(folder)) {
        setStatusText(QStringLiteral("Error: Cannot write to destination folder ") + folder);
        return;
    }
    const QString output = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    setStatusText(QStringLiteral("Building WML..."));
    const QString text = buildSiteText(false, {});
    const QString templates = m_appDir + QLatin1String("Templates/");
    const QString result = QString::fromUtf8(WapBuildWml(m_toolkitHandle, text.toUtf8().constData(),
        output.toUtf8().constData(), mainPageBase(name).toUtf8().constData(), templates.toUtf8().constData()));
    if (result.isEmpty()) {
        setStatusText(QStringLiteral("Error building WML"));
        return;
    }
    const SiteHeader header = currentHeader();
    const std::vector<ImageFailure> failures = convertImages(treeSiteOrder(m_siteTree), output, header.convertToWbmp);
    QStringList report = {QStringLiteral("Done. Main page name is \"%1\"").arg(result)};
    if (const int raised = raisedPageSize(header.maxPageSize, header.encodingIndex)) {
        report << QStringLiteral("Max page size raised from %1 to %2 bytes, the smallest usable")
                      .arg(header.maxPageSize.trimmed())
                      .arg(raised);
    }
    if (const QString large
        = addressesLargerThanPage(treeSiteOrder(m_siteTree), header.maxPageSize, header.encodingIndex);
        !large.isEmpty())
        report << large;
    if (const QString notConverted = imagesNotConverted(failures); !notConverted.isEmpty())
        report << notConverted;
    setStatusText(report.join(QLatin1String(". ")));
}

void MainWindow::showPreview()
{
    const bool saved = m_saved;
    const auto restore = qScopeGuard([&] { m_saved = saved; });
    buildPreview();
}

void MainWindow::buildPreview()
{
    // The preview is written only into the program's own folder, not into
    // one a link planted in its place points at.
    const QString problem = linkedFolderProblem(m_appDir + QLatin1String("Emulator"));
    if (!problem.isEmpty())
        throw AppError(problem);
    setStatusText(QStringLiteral("Building HTML preview..."));
    QString name;
    if (!m_projectFile.isEmpty())
        name = QFileInfo(m_projectFile).fileName();
    else if (m_siteTree->topLevelItemCount() > 0)
        name = m_siteTree->topLevelItem(0)->text(0);
    const QString emulator = m_appDir + QLatin1String("Emulator/");
    // The site text first: it completes the paths of images named without a
    // folder, which the conversion then finds.
    const QString text = buildSiteText(false, {});
    // A picture named like a template of the phone frame gets a name of its
    // own, as the preview's pages name it.
    const QString notConverted
        = imagesNotConverted(convertImages(treeSiteOrder(m_siteTree), emulator, false, previewImageNamer()));
    const QString templates = m_appDir + QLatin1String("Templates/");
    m_previewPage = QString::fromUtf8(WapEmulator(m_toolkitHandle, text.toUtf8().constData(),
        emulator.toUtf8().constData(), name.toUtf8().constData(), templates.toUtf8().constData()));
    // No page means no preview was written (its folder is gone or cannot be
    // written): the user is told, and the browser is not sent to a folder
    // that holds none.
    if (m_previewPage.isEmpty()) {
        setStatusText(QStringLiteral("Error building HTML preview"));
        return;
    }
    desktop().openUrl(QUrl::fromLocalFile(emulator + m_previewPage));
    setStatusText(notConverted.isEmpty() ? QStringLiteral("Done.") : QStringLiteral("Done. ") + notConverted);
}
