// The main window: its making and ending, the start-up and ending of the
// program's folders and settings, the small commands of its menus and the
// status bar. The other parts of the window are in mainwindow_*.cpp.
#include "mainwindow.h"

#include "aboutdialog.h"
#include "appdir.h"
#include "desktop.h"
#include "errorbox.h"
#include "icons.h"
#include "lazyicon.h"
#include "programdialogs.h"
#include "proxydialog.h"
#include "sitetree.h"
#include "startfolders.h"
#include "textfile.h"
#include "trevalin.h"
#include "wmlsettingsdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>

QString MainWindow::caption()
{
    return QStringLiteral("Varnelo 2.0");
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    m_serviceSession.proxySettings = [this] { return m_proxy; };
    initVarneloResources();
    // Read when the platform asks for it (on X11 as the window is shown, to
    // hand every size to the window manager).
    setWindowIcon(lazyIcon(Icons::programIcon));
    buildActions();
    buildMenus();
    buildToolBar();
    buildClientArea();
    connectDatabaseControls();
    resize(600, 420);
    guarded([this] {
        m_toolkitHandle = WapInit();
        m_currentNode = nullptr;
        prepareFolders();
        newSite();
        setWindowTitle(caption());
        placeEditorArea();
        readSettings();
    });
    // The settings file is written when the run ends, while the window and
    // its dialogs are all still there.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
        [this] { guarded([this] { writeSettings(); }); });
}

MainWindow::~MainWindow()
{
    WapFree(m_toolkitHandle);
    // The widgets go after this part of the window: nothing of theirs may call
    // back into it.
    for (QWidget *editor : editorFrames())
        editor->blockSignals(true);
    releaseEditorRecords();
    m_currentNode = nullptr;
    m_siteTree->blockSignals(true);
    disconnect(m_siteTree->model(), nullptr, this, nullptr);
    m_siteTree->setCallbacks({});
    removeAllNodes(m_siteTree);
}

// ---------------------------------------------------------------------------
// Start-up and ending

void MainWindow::prepareFolders()
{
    m_appDir = appDirectory();
    for (const QString &problem : prepareAppFolders(m_appDir))
        showApplicationError(problem);
}

void MainWindow::placeEditorArea()
{
    m_treeSplitter->addWidget(m_editorArea);
    m_treeSplitter->setStretchFactor(1, 1);
    m_treeSplitter->setSizes({201, 399});
    m_pageControl->hide();
}

void MainWindow::readSettings()
{
    guarded([this] {
        const QString path = m_appDir + QLatin1String(kSettingsFileName);
        QString problem;
        // (A link in its place is neither read nor written through: ending
        // says so again.)
        m_settingsFileUnread = QFileInfo::exists(path) && !isSymbolicLink(path);
        m_proxy = readSettingsFile(path, &problem);
        m_settingsFileUnread = false;
        if (!problem.isEmpty())
            desktop().message(this, caption(),
                QStringLiteral("The proxy password stored in %1 could not be read. %2 It is kept as it is stored "
                               "until you type a new one.")
                    .arg(path, problem),
                QMessageBox::Warning, QMessageBox::Ok);
    });
}

void MainWindow::writeSettings()
{
    // A file that is there but could not be read still holds the user's
    // settings: writing the empty ones of this run over it would lose them.
    if (m_settingsFileUnread)
        return;
    const QString path = m_appDir + QLatin1String(kSettingsFileName);
    const QString problem = writeSettingsFile(path, m_proxy);
    if (!problem.isEmpty())
        desktop().message(this, caption(),
            QStringLiteral("The proxy password could not be stored, so %1 was written without it. %2")
                .arg(path, problem),
            QMessageBox::Warning, QMessageBox::Ok);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are saved, dropped or keep the window open, as the
    // user answers.
    bool close = false;
    guarded([&] { close = confirmSaveChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::about()
{
    if (AboutDialog *dialog = m_dialogs ? m_dialogs->aboutDialog() : nullptr)
        desktop().execDialog(dialog);
}

void MainWindow::editWmlSettings()
{
    if (WmlSettingsDialog *dialog = m_dialogs ? m_dialogs->wmlSettingsDialog() : nullptr)
        desktop().execDialog(dialog);
}

void MainWindow::editProxySettings()
{
    ProxyDialog *dialog = m_dialogs ? m_dialogs->proxyDialog() : nullptr;
    if (!dialog)
        return;
    const QString password = m_proxy.password;
    if (!dialog->editProxySettings(m_proxy.address, m_proxy.port, m_proxy.username, m_proxy.password))
        return;
    // A new password takes the place of one kept unread.
    if (m_proxy.password != password)
        m_proxy.unreadablePassword.clear();
    // Settings the user set are written at the end, over a file that could
    // not be read.
    m_settingsFileUnread = false;
}

void MainWindow::setDataSource(const QString &name, const QString &user, const QString &password)
{
    // A new password takes the place of one kept unread.
    if (password != m_dbPassword)
        m_dbUnreadablePassword.clear();
    m_dbName = name;
    m_dbUser = user;
    m_dbPassword = password;
    m_databaseOpen = false;
}

// ---------------------------------------------------------------------------
// Status bar

void MainWindow::setStatusText(const QString &text)
{
    m_statusPanel->setText(text);
    if (m_statusPanel->isVisible())
        m_statusPanel->repaint();
}

QString MainWindow::statusText() const
{
    return m_statusPanel->text();
}
