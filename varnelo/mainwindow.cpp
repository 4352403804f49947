#include "mainwindow.h"

#include "aboutdialog.h"
#include "announcementwindow.h"
#include "appdir.h"
#include "apperror.h"
#include "databasesource.h"
#include "databasetab.h"
#include "datasourcedialog.h"
#include "desktop.h"
#include "fieldlist.h"
#include "icons.h"
#include "imageconv.h"
#include "imageeditor.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "proxydialog.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "safefile.h"
#include "secret.h"
#include "serviceaddress.h"
#include "serviceframe.h"
#include "settingsfile.h"
#include "sitetree.h"
#include "startfolders.h"
#include "trevalin.h"
#include "wmloutput.h"
#include "wmlsettingsdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");
const QString kSaveFilter = QStringLiteral("Varnelo project file (*.wme)");
const QString kOpenFilter = QStringLiteral("wme (*.wme)");
const QString kProjectExtension = QStringLiteral("wme");

// An action whose handler runs guarded.
template<class F>
QAction *MakeAction(QObject *owner, const char *name, const QString &text, F handler)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, owner, [handler] { Guarded(handler); });
    return action;
}

QIcon Picture(const char *path)
{
    return QIcon(QString::fromLatin1(path));
}

// The data source password as a project file stores it: the PASSWORD value
// of its header line.
QString StoredPassword(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString header = QString::fromLatin1(file.readLine());
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const qsizetype end = header.indexOf(lineEnd);
    if (end >= 0)
        header.truncate(end);
    return GetParam(QStringLiteral("PASSWORD"), header, u',');
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    m_serviceSession.proxySettings = [this] { return m_proxy; };
    initVarneloResources();
    setWindowIcon(Icons::programIcon());
    buildActions();
    buildMenus();
    buildToolBar();
    buildClientArea();
    connectEditors();
    connectDatabaseControls();
    resize(600, 420);
    Guarded([this] { FormCreate(); });
}

MainWindow::~MainWindow()
{
    if (!m_destroyed)
        Guarded([this] { FormDestroy(); });
    // The widgets go after this part of the window: nothing of theirs may call
    // back into it.
    for (QWidget *editor : editorFrames())
        editor->blockSignals(true);
    releaseEditorRecords();
    m_currentNode = nullptr;
    m_siteTree->blockSignals(true);
    m_siteTree->DragOver = nullptr;
    m_siteTree->DragDrop = nullptr;
    m_siteTree->EndDrag = nullptr;
    m_siteTree->KeyDown = nullptr;
    ClearTree(m_siteTree);
}

// ---------------------------------------------------------------------------
// Window layout

void MainWindow::buildActions()
{
    // ActionList1
    m_deleteNodeAction = MakeAction(this, "DeleteNode", QStringLiteral("Delete Node"), [this] { deleteNode(); });
    m_deleteNodeAction->setIcon(Picture(Icons::DeleteNode));
    m_deleteNodeAction->setToolTip(QStringLiteral("Delete"));
    m_addPageAction = MakeAction(this, "AddSubNode", QStringLiteral("Add Page"), [this] { addPage(); });
    m_addPageAction->setIcon(Picture(Icons::AddSubNode));
    m_addPageAction->setToolTip(QStringLiteral("Add Page"));
    m_saveAction = MakeAction(this, "Save", QStringLiteral("Save"), [this] { saveProject(); });
    m_saveAction->setIcon(Picture(Icons::Save));
    m_saveAction->setToolTip(QStringLiteral("Save"));
    m_openAction = MakeAction(this, "Load", QStringLiteral("&Open..."), [this] { openProject(); });
    m_openAction->setIcon(Picture(Icons::Load));
    m_openAction->setToolTip(QStringLiteral("Open"));
    m_clearNodesAction = MakeAction(this, "ClearNodes", QStringLiteral("Clear Nodes"), [this] { clearTree(); });
    m_expandNodesAction = MakeAction(this, "ExpandNodes", QStringLiteral("Expand Nodes"), [this] { expandAll(); });
    m_editDBPropAction
        = MakeAction(this, "EditDBProp", QStringLiteral("EditDBProp"), [this] { editDatabaseProperties(); });
    m_openFormDBSelectAction
        = MakeAction(this, "OpenFormDBSelect", QStringLiteral("OpenFormDBSelect"), [this] { selectDataSource(); });
    m_fillDBTabAction = MakeAction(this, "FillDBTab", QStringLiteral("FillDBTab"), [this] { showNodeBinding(); });
    m_dbTabSaveDataAction
        = MakeAction(this, "DBTabSaveData", QStringLiteral("DBTabSaveData"), [this] { storeNodeBinding(); });

    // File
    m_newAction = MakeAction(this, "New1", QStringLiteral("&New"), [this] { newSite(); });
    m_newAction->setIcon(Picture(Icons::New1));
    m_newAction->setToolTip(QStringLiteral("New"));
    m_fileOpenAction = MakeAction(this, "Open1", QStringLiteral("&Open..."), [this] { m_openAction->trigger(); });
    m_fileOpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_fileOpenAction->setIcon(m_openAction->icon());
    m_fileSaveAction = MakeAction(this, "Save1", QStringLiteral("Save"), [this] { m_saveAction->trigger(); });
    m_fileSaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_fileSaveAction->setIcon(m_saveAction->icon());
    m_saveAsAction = MakeAction(this, "SaveAs1", QStringLiteral("Save &As..."), [this] { saveAs(); });
    m_createWmlFilesAction
        = MakeAction(this, "CreateWMLfiles1", QStringLiteral("Create &WML files..."), [this] { createWmlFiles(); });
    m_retrieveAction = MakeAction(
        this, "ImportfromPindrelcom1", QStringLiteral("Retrieve from Pindrel..."), [this] { retrieveSite(); });
    m_retrieveAction->setIcon(Picture(Icons::ImportfromPindrelcom1));
    m_retrieveAction->setToolTip(QStringLiteral("Retrieve"));
    m_publishAction
        = MakeAction(this, "PublishtoPindrelcom1", QStringLiteral("Publish to Pindrel..."), [this] { publishSite(); });
    m_publishAction->setIcon(Picture(Icons::PublishtoPindrelcom1));
    m_publishAction->setToolTip(QStringLiteral("Publish"));
    m_exitAction = MakeAction(this, "Exit1", QStringLiteral("E&xit"), [this] { exitProgram(); });

    // Edit
    m_editAddPageAction
        = MakeAction(this, "AddSubNode1", QStringLiteral("Page"), [this] { m_addPageAction->trigger(); });
    m_editAddPageAction->setIcon(m_addPageAction->icon());
    m_editAddParagraphAction = MakeAction(this, "Paragraph1", QStringLiteral("Paragraph"), [this] { addParagraph(); });
    m_editAddParagraphAction->setIcon(Picture(Icons::AddParagraph1));
    m_editAddLinkAction = MakeAction(this, "Link1", QStringLiteral("Link"), [this] { addLink(); });
    m_editAddLinkAction->setIcon(Picture(Icons::AddLink3));
    m_editAddImageAction = MakeAction(this, "Image1", QStringLiteral("Image"), [this] { addImage(); });
    m_editAddImageAction->setIcon(Picture(Icons::AddImage2));
    m_editExpandAction
        = MakeAction(this, "ExpandNodes1", QStringLiteral("Expand Nodes"), [this] { m_expandNodesAction->trigger(); });
    m_editCollapseAction
        = MakeAction(this, "CollapseNodes2", QStringLiteral("Collapse Nodes"), [this] { collapseAll(); });
    m_editDeleteAction
        = MakeAction(this, "DBTabSaveData1", QStringLiteral("Delete Node"), [this] { m_deleteNodeAction->trigger(); });
    m_editDeleteAction->setIcon(m_deleteNodeAction->icon());

    // Tools
    m_previewAction = MakeAction(this, "Rebuild", QStringLiteral("HTML &Preview"), [this] { showPreview(); });
    m_previewAction->setIcon(Picture(Icons::Rebuild));
    m_previewAction->setToolTip(QStringLiteral("Preview"));
    // Choosing "Create Pindrel account" does nothing.
    m_createAccountAction = new QAction(QStringLiteral("Create Pindrel account"), this);
    m_createAccountAction->setObjectName(QStringLiteral("CreatePindrelaccount1"));
    m_wmlSettingsAction
        = MakeAction(this, "WMLSettings1", QStringLiteral("WML &Settings..."), [this] { editWmlSettings(); });
    m_proxySettingsAction
        = MakeAction(this, "Proxysettings1", QStringLiteral("&Proxy Settings..."), [this] { editProxySettings(); });

    // Help
    m_aboutAction = MakeAction(this, "About1", QStringLiteral("&About"), [this] { about(); });
    m_visitPindrelAction
        = MakeAction(this, "VisitPindrelcom1", QStringLiteral("Visit &Pindrel"), [this] { visitServiceHomePage(); });

    // m_treePopupMenu
    m_addParagraphAction = MakeAction(this, "AddParagraph1", QStringLiteral("Paragraph"), [this] { addParagraph(); });
    m_addParagraphAction->setIcon(m_editAddParagraphAction->icon());
    m_addParagraphAction->setToolTip(QStringLiteral("Add Paragraph"));
    m_addLinkAction = MakeAction(this, "AddLink3", QStringLiteral("Link"), [this] { addLink(); });
    m_addLinkAction->setIcon(m_editAddLinkAction->icon());
    m_addLinkAction->setToolTip(QStringLiteral("Add Link"));
    m_addImageAction = MakeAction(this, "AddImage2", QStringLiteral("Image"), [this] { addImage(); });
    m_addImageAction->setIcon(m_editAddImageAction->icon());
    m_addImageAction->setToolTip(QStringLiteral("Add Image"));
    m_popupAddPageAction
        = MakeAction(this, "AddLink1", QStringLiteral("Add Page"), [this] { m_addPageAction->trigger(); });
    m_popupAddPageAction->setIcon(m_addPageAction->icon());
    m_popupExpandAction
        = MakeAction(this, "Expand1", QStringLiteral("Expand Nodes"), [this] { m_expandNodesAction->trigger(); });
    m_popupCollapseAction
        = MakeAction(this, "CollapseNodes1", QStringLiteral("Collapse Nodes"), [this] { collapseAll(); });
    m_popupDeleteAction
        = MakeAction(this, "Delete1", QStringLiteral("Delete Node"), [this] { m_deleteNodeAction->trigger(); });
    m_popupDeleteAction->setIcon(m_deleteNodeAction->icon());
}

void MainWindow::buildMenus()
{
    m_mainMenu = menuBar();
    m_mainMenu->setObjectName(QStringLiteral("MainMenu1"));

    m_fileMenu = m_mainMenu->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    m_fileMenu->addAction(m_newAction);
    m_fileMenu->addAction(m_fileOpenAction);
    m_fileMenu->addAction(m_fileSaveAction);
    m_fileMenu->addAction(m_saveAsAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_createWmlFilesAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_retrieveAction);
    m_fileMenu->addAction(m_publishAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);

    m_editMenu = m_mainMenu->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("Edit3"));
    m_addSubitemMenu = m_editMenu->addMenu(QStringLiteral("Add Subitem"));
    m_addSubitemMenu->setObjectName(QStringLiteral("AddSubitem1"));
    m_addSubitemMenu->addAction(m_editAddPageAction);
    m_addSubitemMenu->addAction(m_editAddParagraphAction);
    m_addSubitemMenu->addAction(m_editAddLinkAction);
    m_addSubitemMenu->addAction(m_editAddImageAction);
    m_editMenu->addAction(m_editExpandAction);
    m_editMenu->addAction(m_editCollapseAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_editDeleteAction);

    m_toolsMenu = m_mainMenu->addMenu(QStringLiteral("&Tools"));
    m_toolsMenu->setObjectName(QStringLiteral("Tools1"));
    m_toolsMenu->addAction(m_previewAction);
    m_toolsMenu->addSeparator();
    m_toolsMenu->addAction(m_createAccountAction);
    m_toolsMenu->addAction(m_wmlSettingsAction);
    m_toolsMenu->addAction(m_proxySettingsAction);

    m_helpMenu = m_mainMenu->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("Help1"));
    m_helpMenu->addAction(m_aboutAction);
    m_helpMenu->addAction(m_visitPindrelAction);

    m_treePopupMenu = new QMenu(this);
    m_treePopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupAddSubitemMenu = m_treePopupMenu->addMenu(QStringLiteral("Add Subitem"));
    m_popupAddSubitemMenu->setObjectName(QStringLiteral("AddSubitem2"));
    m_popupAddSubitemMenu->addAction(m_addParagraphAction);
    m_popupAddSubitemMenu->addAction(m_addLinkAction);
    m_popupAddSubitemMenu->addAction(m_addImageAction);
    m_treePopupMenu->addAction(m_popupAddPageAction);
    m_treePopupMenu->addAction(m_popupExpandAction);
    m_treePopupMenu->addAction(m_popupCollapseAction);
    m_treePopupMenu->addSeparator();
    m_treePopupMenu->addAction(m_popupDeleteAction);
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    const auto button = [this](const char *name, QAction *action) {
        m_toolBar->addAction(action);
        if (QWidget *widget = m_toolBar->widgetForAction(action))
            widget->setObjectName(QLatin1String(name));
    };
    button("ToolButton1", m_newAction);
    button("ToolButton5", m_openAction);
    button("ToolButton4", m_saveAction);
    m_toolBar->addSeparator();
    button("ToolButton23", m_retrieveAction);
    button("ToolButton22", m_publishAction);
    button("ToolButton24", m_previewAction);
    m_toolBar->addSeparator();
    button("ToolButton2", m_addPageAction);
    button("ToolButton3", m_addParagraphAction);
    button("ToolButton7", m_addLinkAction);
    button("ToolButton19", m_addImageAction);
    m_toolBar->addSeparator();
    button("ToolButton20", m_deleteNodeAction);
}

void MainWindow::buildClientArea()
{
    m_treeSplitter = new QSplitter(Qt::Horizontal, this);
    m_treeSplitter->setObjectName(QStringLiteral("Splitter2"));
    m_treeSplitter->setChildrenCollapsible(false);
    setCentralWidget(m_treeSplitter);

    m_siteTree = new SiteTreeView(m_treeSplitter);
    m_siteTree->setObjectName(QStringLiteral("Tree1"));
    m_siteTree->setMinimumWidth(80);
    m_treeSplitter->addWidget(m_siteTree);

    // The page control as designed: the editor area on its "Data" page, the
    // database controls on "Database". The start-up moves the editor area
    // onto the window and hides the page control.
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("Pagec"));
    m_dataSheet = new QWidget;
    m_dataSheet->setObjectName(QStringLiteral("TabSheet1"));
    m_databaseTab = new DatabaseTab;
    m_pageControl->addTab(m_dataSheet, QStringLiteral("Data"));
    m_pageControl->addTab(m_databaseTab, QStringLiteral("Database"));
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this] { SetStatusText(QString()); });

    m_editorArea = new QFrame(m_dataSheet);
    m_editorArea->setObjectName(QStringLiteral("Panel1"));
    auto *panel1Layout = new QHBoxLayout(m_editorArea);
    panel1Layout->setContentsMargins(4, 0, 2, 2);
    m_editorSplitter = new QSplitter(Qt::Horizontal, m_editorArea);
    m_editorSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_editorSplitter->setChildrenCollapsible(false);
    panel1Layout->addWidget(m_editorSplitter);

    m_editorPanel = new QFrame(m_editorSplitter);
    m_editorPanel->setObjectName(QStringLiteral("Panel2"));
    m_editorPanel->setMinimumSize(160, 120);
    m_pageEditor = new PageEditor(m_editorPanel);
    m_paragraphEditor = new ParagraphEditor(m_editorPanel);
    m_linkEditor = new LinkEditor(m_siteTree, m_editorPanel);
    m_imageEditor = new ImageEditor(m_editorPanel);
    m_paragraphEditor->hide();
    m_linkEditor->hide();
    m_imageEditor->hide();
    m_editorPanel->installEventFilter(this);
    m_editorSplitter->addWidget(m_editorPanel);

    // The field list of a node bound to a table; shown only for such nodes.
    m_fieldList = new FieldList(m_editorSplitter);
    m_fieldList->hide();
    m_editorSplitter->addWidget(m_fieldList);
    m_editorSplitter->setStretchFactor(0, 1);
    m_editorSplitter->setStretchFactor(1, 0);

    m_excludePanel = new QFrame(m_dataSheet);
    m_excludePanel->setObjectName(QStringLiteral("Panel4"));
    m_excludeCheck = new QCheckBox(QStringLiteral("Do not include in WML"), m_excludePanel);
    m_excludeCheck->setObjectName(QStringLiteral("CheckBoxExclude"));
    auto *panel4Layout = new QHBoxLayout(m_excludePanel);
    panel4Layout->addWidget(m_excludeCheck);
    panel4Layout->addStretch();

    buildFormatBar();

    auto *sheetLayout = new QVBoxLayout(m_dataSheet);
    sheetLayout->addWidget(m_editorArea, 1);
    sheetLayout->addWidget(m_excludePanel);

    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel1"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    // A long message is cut at the window's edge rather than widening it.
    m_statusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusBar->addWidget(m_statusPanel, 1);

    m_siteTree->DragOver = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        bool accept = false;
        Guarded([&] { accept = canDropNode(target, ctrl, fromTreeView); });
        return accept;
    };
    m_siteTree->DragDrop = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        Guarded([&] { dropNode(target, ctrl, fromTreeView); });
    };
    m_siteTree->EndDrag = [this] { Guarded([this] { endNodeDrag(); }); };
    m_siteTree->KeyDown = [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Delete)
            return false;
        Guarded([this] { deleteNode(); });
        return true;
    };
    connect(m_siteTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        Guarded([&] {
            leaveCurrentNode();
            enterNode(current);
        });
    });
    connect(m_siteTree, &QTreeWidget::itemClicked, this, [this] { Guarded([this] { adoptSelectedNode(); }); });
    connect(m_siteTree, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { focusNodeEditor(); }); });
    connect(m_siteTree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { m_treePopupMenu->popup(m_siteTree->viewport()->mapToGlobal(pos)); });
}

void MainWindow::buildFormatBar()
{
    // Made on the exclusion panel; the first showing of a node docks it onto
    // the editor.
    m_formatBar = new QToolBar(QStringLiteral("ToolBar2"), m_excludePanel);
    m_formatBar->setObjectName(QStringLiteral("ToolBar2"));
    m_formatBar->setMovable(false);
    m_formatBar->setFloatable(false);
    m_formatBar->setIconSize(QSize(16, 16));
    m_formatBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_formatBar->setFixedHeight(22);
    m_formatBar->toggleViewAction()->setVisible(false);

    const auto button = [this](const char *name, const char *picture, const QString &hint, QActionGroup *group) {
        auto *action = new QAction(Picture(picture), hint, m_formatBar);
        action->setCheckable(true);
        action->setToolTip(hint);
        if (group)
            group->addAction(action);
        m_formatBar->addAction(action);
        m_formatBar->widgetForAction(action)->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this] { Guarded([this] { applyFormat(); }); });
        return action;
    };
    const auto separator = [this](const char *name) {
        QAction *action = m_formatBar->addSeparator();
        m_formatBar->widgetForAction(action)->setObjectName(QLatin1String(name));
        return action;
    };
    m_fontSizeGroup = new QActionGroup(m_formatBar);
    m_fontSizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_alignGroup = new QActionGroup(m_formatBar);
    m_alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    m_boldAction = button("ToolButton8", Icons::ToolButton8, QStringLiteral("Bold"), nullptr);
    m_italicAction = button("ToolButton9", Icons::ToolButton9, QStringLiteral("Italic"), nullptr);
    m_underlineAction = button("ToolButton10", Icons::ToolButton10, QStringLiteral("Underline"), nullptr);
    m_styleSeparator = separator("ToolButton11");
    m_bigFontAction = button("ToolButton16", Icons::ToolButton16, QStringLiteral("Big Font"), m_fontSizeGroup);
    m_normalFontAction = button("ToolButton17", Icons::ToolButton17, QStringLiteral("Normal Font"), m_fontSizeGroup);
    m_smallFontAction = button("ToolButton18", Icons::ToolButton18, QStringLiteral("Small Font"), m_fontSizeGroup);
    m_sizeSeparator = separator("ToolButton15");
    m_leftAlignAction = button("ToolButton12", Icons::ToolButton12, QStringLiteral("Left Align"), m_alignGroup);
    m_centerAction = button("ToolButton13", Icons::ToolButton13, QStringLiteral("Center"), m_alignGroup);
    m_rightAlignAction = button("ToolButton14", Icons::ToolButton14, QStringLiteral("Right Align"), m_alignGroup);
    m_formatBar->adjustSize();
}

void MainWindow::connectEditors()
{
    // The editors change the records themselves; the window keeps the tree's
    // captions and the modified flag in step.
    const auto captionChanged = [this](TNData *record) { RefreshNodeCaption(record); };
    const auto modified = [this] { m_saved = false; };
    for (EditorFrame *editor :
        std::initializer_list<EditorFrame *> {m_pageEditor, m_paragraphEditor, m_linkEditor, m_imageEditor}) {
        connect(editor, &EditorFrame::captionChanged, this, captionChanged);
        connect(editor, &EditorFrame::siteModified, this, modified);
    }
    connect(m_imageEditor, &ImageEditor::browseClicked, this, [this] { Guarded([this] { browseImage(); }); });
    // A target chosen or removed shows the link again from its record.
    connect(m_linkEditor, &LinkEditor::targetChanged, this, [this] { Guarded([this] { ShowNodeEditors(); }); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editorPanel && event->type() == QEvent::Resize)
        placeEditors();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Start-up and ending

void MainWindow::FormCreate()
{
    m_settingsFormReady = false;
    m_toolkitHandle = WapInit();
    m_currentNode = nullptr;
    m_appDir = AppDirectory();
    for (const QString &problem : PrepareAppFolders(m_appDir))
        ShowApplicationError(problem);
    newSite();
    setWindowTitle(kCaption);

    m_pageControl->setTabVisible(m_pageControl->indexOf(m_databaseTab), false);
    m_treeSplitter->addWidget(m_editorArea);
    m_treeSplitter->setStretchFactor(1, 1);
    m_treeSplitter->setSizes({201, 399});
    m_pageControl->hide();

    Guarded([this] {
        const QString path = m_appDir + QLatin1String(kSettingsFileName);
        QString problem;
        // (A link in its place is neither read nor written through: ending
        // says so again.)
        m_settingsFileUnread = QFileInfo::exists(path) && !IsSymbolicLink(path);
        m_proxy = ReadSettingsFile(path, &problem);
        m_settingsFileUnread = false;
        if (!problem.isEmpty())
            desktop().message(this, kCaption,
                QStringLiteral("The proxy password stored in %1 could not be read. %2 It is kept as it is stored "
                               "until you type a new one.")
                    .arg(path, problem),
                QMessageBox::Warning, QMessageBox::Ok);
    });
}

void MainWindow::FormDestroy()
{
    m_destroyed = true;
    WapFree(m_toolkitHandle);
    // A file that is there but could not be read still holds the user's
    // settings: writing the empty ones of this run over it would lose them.
    if (m_settingsFileUnread)
        return;
    const QString path = m_appDir + QLatin1String(kSettingsFileName);
    const QString problem = WriteSettingsFile(path, m_proxy);
    if (!problem.isEmpty())
        desktop().message(this, kCaption,
            QStringLiteral("The proxy password could not be stored, so %1 was written without it. %2")
                .arg(path, problem),
            QMessageBox::Warning, QMessageBox::Ok);
}

bool MainWindow::FormClose()
{
    return ConfirmSaveChanges();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool close = false;
    Guarded([&] { close = FormClose(); });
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
    if (m_aboutDialog)
        desktop().execDialog(m_aboutDialog);
}

void MainWindow::editWmlSettings()
{
    if (m_wmlSettingsDialog)
        desktop().execDialog(m_wmlSettingsDialog);
}

void MainWindow::editProxySettings()
{
    if (!m_proxyDialog)
        return;
    const QString password = m_proxy.Password;
    if (!m_proxyDialog->EditProxySettings(m_proxy.Address, m_proxy.Port, m_proxy.Username, m_proxy.Password))
        return;
    // A new password takes the place of one kept unread.
    if (m_proxy.Password != password)
        m_proxy.UnreadablePassword.clear();
    // Settings the user set are written at the end, over a file that could
    // not be read.
    m_settingsFileUnread = false;
}

void MainWindow::publishSite()
{
    if (!m_publishDialog)
        return;
    ServiceFrame &frame = m_publishDialog->frame();
    frame.RestoreLogin();
    if (frame.siteName().isEmpty())
        frame.setSiteName(DefaultSiteName(m_projectFile));
    if (desktop().execDialog(m_publishDialog) == QDialog::Accepted) {
        desktop().message(this, kCaption, QStringLiteral("WAP site was successfully published!"), QMessageBox::NoIcon,
            QMessageBox::Ok);
        frame.SaveLogin();
    }
    ShowAnnouncement();
}

void MainWindow::retrieveSite()
{
    if (!m_retrieveDialog || !ConfirmSaveChanges())
        return;
    ServiceFrame &frame = m_retrieveDialog->frame();
    frame.RestoreLogin();
    if (desktop().execDialog(m_retrieveDialog) == QDialog::Accepted) {
        desktop().message(this, kCaption, QStringLiteral("WAP site was successfully retrieved!"), QMessageBox::NoIcon,
            QMessageBox::Ok);
        frame.SaveLogin();
        m_saved = false;
    }
    ShowAnnouncement();
}

void MainWindow::visitServiceHomePage()
{
    desktop().openUrl(QUrl(ServiceHomePage()));
}

void MainWindow::ShowAnnouncement()
{
    if (m_serviceSession.announceState != 2 || !m_announcementWindow)
        return;
    m_announcementWindow->showAnnouncement(m_serviceSession.announceText, m_serviceSession.announceUrl);
    m_serviceSession.announceState = 1;
}

void MainWindow::setDialogs(const Dialogs &dialogs)
{
    m_aboutDialog = dialogs.about;
    m_wmlSettingsDialog = dialogs.wmlSettings;
    m_proxyDialog = dialogs.proxy;
    m_publishDialog = dialogs.publish;
    m_retrieveDialog = dialogs.retrieve;
    m_announcementWindow = dialogs.announcement;
    m_dataSourceDialog = dialogs.dataSource;
    // A change of the WML settings is a change of the site: it is saved with
    // it, so closing must ask before it is lost.
    if (m_wmlSettingsDialog)
        connect(m_wmlSettingsDialog, &WmlSettingsDialog::settingsChanged, this, [this] { m_saved = false; });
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
// Project commands

bool MainWindow::ConfirmSaveChanges()
{
    if (m_saved || (m_projectFile.isEmpty() && m_siteTree->topLevelItemCount() == 0))
        return true;
    const QMessageBox::StandardButton answer
        = desktop().message(this, kCaption, QStringLiteral("Do you want to save changes?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        saveProject();
        return m_saved;
    }
    return answer == QMessageBox::No;
}

void MainWindow::newSite()
{
    if (!ConfirmSaveChanges())
        return;
    setWmlDefaults();
    clearTree();
    addPage();
    m_saved = true;
    m_projectFile.clear();
}

void MainWindow::openProject()
{
    if (!ConfirmSaveChanges())
        return;
    // The node being edited stays current until another site replaces it:
    // a cancelled or failed Open loses nothing typed into the editors.
    QString name = desktop().openFileName(this, QStringLiteral("Open"), m_projectFile, kOpenFilter);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
        name += QLatin1Char('.') + kProjectExtension;
    LoadProject(name);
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
    SiteTextOptions options;
    options.protectPassword = true;
    const QString text = siteText(options);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString file;
    for (const QString &line : std::as_const(lines))
        file += line + QLatin1String("\r\n");
    if (!WriteFileReplacing(m_projectFile, file.toUtf8()))
        throw AppError(QStringLiteral("Cannot create file %1").arg(m_projectFile));
    m_saved = true;
}

void MainWindow::saveAs()
{
    m_saveDialogFileName = m_projectFile;
    m_projectFile.clear();
    saveProject();
}

// ---------------------------------------------------------------------------
// Site text

SiteHeader MainWindow::CurrentHeader() const
{
    SiteHeader header;
    header.DBName = m_dbName;
    header.DBUser = m_dbUser;
    header.DBPassword = m_dbPassword;
    if (m_wmlSettingsDialog)
        m_wmlSettingsDialog->getWmlSettings(header);
    return header;
}

void MainWindow::applyHeader(const SiteHeader &header)
{
    setDataSource(header.DBName, header.DBUser, header.DBPassword);
    if (m_wmlSettingsDialog)
        m_wmlSettingsDialog->setWmlSettings(header);
}

void MainWindow::setWmlDefaults()
{
    if (m_wmlSettingsDialog)
        m_wmlSettingsDialog->SetDefaults();
}

QString MainWindow::siteText(const SiteTextOptions &given)
{
    SaveNodeEditors();
    storeNodeBinding();
    SiteTextOptions options = given;
    options.projectFolder
        = m_projectFile.isEmpty() ? QString() : QFileInfo(m_projectFile).absolutePath() + QLatin1Char('/');
    SiteHeader header = CurrentHeader();
    if (options.protectPassword && header.DBPassword.isEmpty() && !m_dbUnreadablePassword.isEmpty()) {
        // A password that could not be read is written back as it was stored.
        header.DBPassword = m_dbUnreadablePassword;
        options.protectPassword = false;
    }
    const QString text = ::BuildSiteText(header, TreeSiteOrder(m_siteTree), options);
    // The writer completes the path of an image without a folder; the image
    // editor shows the path the record now holds.
    if (m_currentNode) {
        const TNData *record = NodeData(m_currentNode);
        if (record && record->IsImage)
            m_imageEditor->showFileName(record->Title);
    }
    return text;
}

QString MainWindow::buildSiteText(bool publish, const std::function<bool(const QString &)> &uploadImage)
{
    SiteTextOptions options;
    options.publish = publish;
    // The data source password leaves the machine protected, as the project
    // file holds it: the published text comes back as a project file.
    options.protectPassword = publish;
    // Pictures are converted into "Temp" only where it is the program's own
    // folder, not a link planted in its place.
    if (publish) {
        const QString problem = LinkedFolderProblem(m_appDir + QLatin1String("Temp"));
        if (!problem.isEmpty())
            throw AppError(problem);
    }
    options.tempFolder = m_appDir + QLatin1String("Temp/");
    options.convertImage = [](const QString &picture, const QString &target) {
        try {
            ConvertImageTo(picture, target, true);
        } catch (...) {
            // a picture that cannot be converted is not uploaded; the others go on
        }
    };
    options.uploadImage = uploadImage;
    return siteText(options);
}

QString MainWindow::saveToChosenFile()
{
    m_projectFile.clear();
    saveProject();
    return m_projectFile;
}

void MainWindow::openProjectFile(const QString &fileName)
{
    LoadProject(fileName);
    // A load selects the first node; none means the site had no node.
    if (!m_currentNode)
        newSite();
}

void MainWindow::LoadProject(const QString &fileName)
{
    const QString statusBefore = StatusText();
    SetStatusText(QStringLiteral("Loading..."));
    // The whole file is read and checked before anything of the open site
    // changes: a file that cannot be read leaves the site as it was.
    LoadedSite site;
    QString unreadablePassword;
    QString passwordProblem;
    try {
        site = LoadProjectFile(fileName);
        if (site.header.DBPassword.isEmpty()) {
            const QString stored = StoredPassword(fileName);
            const RevealedSecret password = ReadStoredSecret(stored);
            if (!password.problem.isEmpty()) {
                unreadablePassword = stored;
                passwordProblem = password.problem;
            }
        }
    } catch (...) {
        SetStatusText(statusBefore);
        throw;
    }
    m_currentNode = nullptr;
    clearTree();
    setWmlDefaults();
    applyHeader(site.header);
    m_dbUnreadablePassword = unreadablePassword;
    FillTree(m_siteTree, site);
    OpenDatabase();
    m_saved = true;
    SetStatusText(QStringLiteral("Done."));
    if (QTreeWidgetItem *first = m_siteTree->topLevelItem(0)) {
        first->setExpanded(true);
        m_currentNode = nullptr;
        selectNode(first);
    }
    // The reader stopped where a node should begin and none did: the site
    // opens with what came before, and the user learns what was left out.
    if (site.unreadLineCount > 0) {
        const bool one = site.unreadLineCount == 1;
        desktop().message(this, kCaption,
            QStringLiteral("%1 could not be read to its end: %2 from line %3 on %4 left out.")
                .arg(fileName, one ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(site.unreadLineCount),
                    QString::number(site.unreadFromLine), one ? QStringLiteral("was") : QStringLiteral("were")),
            QMessageBox::Warning, QMessageBox::Ok);
    }
    if (!passwordProblem.isEmpty())
        desktop().message(this, kCaption,
            QStringLiteral("The data source password stored in %1 could not be read. %2 It is kept as it is stored, "
                           "and saved with the site unchanged, until you type a new one.")
                .arg(fileName, passwordProblem),
            QMessageBox::Warning, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------
// Node records

TNData *MainWindow::GetNodeData(QTreeWidgetItem *node)
{
    if (!node && !m_currentNode) {
        node = m_siteTree->currentItem();
        m_currentNode = node;
    }
    if (!node)
        return nullptr;
    return &EnsureNodeData(node);
}

QTreeWidgetItem *MainWindow::FindNodeByData(const TNData *data) const
{
    QTreeWidgetItem *found = nullptr;
    ForEachNode(m_siteTree, [&](QTreeWidgetItem *node, int) {
        if (!found && NodeData(node) == data)
            found = node;
    });
    return found;
}

// ---------------------------------------------------------------------------
// Site tree

void MainWindow::selectNode(QTreeWidgetItem *node)
{
    if (m_siteTree->currentItem() == node) {
        // Selecting the node already selected reports no change.
        leaveCurrentNode();
        enterNode(node);
    } else {
        m_siteTree->setCurrentItem(node);
    }
}

void MainWindow::clearTree()
{
    m_previewPage.clear();
    m_currentNode = nullptr;
    releaseEditorRecords();
    ClearTree(m_siteTree);
    m_currentNode = nullptr;
}

void MainWindow::focusPageTitle()
{
    if (isVisible() && m_pageEditor->isVisible()) {
        m_pageEditor->focusTitle(true);
    }
}

void MainWindow::addPage()
{
    m_saved = false;
    QTreeWidgetItem *node = m_currentNode
        ? InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter title here..."))
        : InsertNewNode(m_siteTree, nullptr, QStringLiteral("MainMenu"));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    data.Title = node->text(0);
    selectNode(node);
    m_currentNode = node;
    focusPageTitle();
}

void MainWindow::addParagraph()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter text ..."));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    data.IsParagraph = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0)
        m_paragraphEditor->focusText();
}

void MainWindow::addLink()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Title"));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Enter title here...");
    data.Text = QStringLiteral("http://");
    data.IsLink = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0) {
        m_linkEditor->focusTitle(true);
    }
}

void MainWindow::addImage()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Select image..."));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Select image...");
    data.IsImage = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0)
        m_imageEditor->focusFileName();
}

void MainWindow::expandAll()
{
    ExpandTree(m_siteTree, true);
}

void MainWindow::collapseAll()
{
    ExpandTree(m_siteTree, false);
}

void MainWindow::deleteNode()
{
    QTreeWidgetItem *selected = m_siteTree->currentItem();
    if (!selected || selected == m_siteTree->topLevelItem(0))
        return;
    m_currentNode = nullptr;
    UnlinkTargetsInto(m_siteTree, selected);
    releaseEditorRecords();
    RemoveNode(selected);
    if (!m_currentNode && m_siteTree->currentItem())
        selectNode(m_siteTree->currentItem());
    m_siteTree->viewport()->update();
    m_saved = false;
}

void MainWindow::leaveCurrentNode()
{
    if (m_currentNode) {
        SaveNodeEditors();
        storeNodeBinding();
    }
}

void MainWindow::enterNode(QTreeWidgetItem *node)
{
    m_currentNode = node;
    showNodeBinding();
    ShowNodeEditors();
}

void MainWindow::adoptSelectedNode()
{
    if (!m_currentNode && m_siteTree->currentItem())
        m_currentNode = m_siteTree->currentItem();
}

void MainWindow::focusNodeEditor()
{
    m_pageControl->setCurrentIndex(0);
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    const TNData &data = EnsureNodeData(m_currentNode);
    if (data.IsParagraph)
        m_paragraphEditor->focusText();
    else if (!data.IsLink && !data.IsImage)
        m_pageEditor->focusTitle(false);
}

bool MainWindow::canDropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    const DragOverResult result = DragOverDecision(fromTreeView, m_currentNode, target, ctrl);
    if (result.status)
        SetStatusText(*result.status);
    return result.accept;
}

void MainWindow::dropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    if (!m_currentNode || !target || !fromTreeView)
        return;
    // What the editors hold goes into the record before it moves with its
    // node, so nothing typed is lost by a move.
    SaveNodeEditors();
    storeNodeBinding();
    QTreeWidgetItem *dragged = m_currentNode;
    m_currentNode = nullptr;
    if (!MoveNode(dragged, target, ctrl)) {
        m_currentNode = dragged;
        return;
    }
    m_currentNode = nullptr;
    selectNode(target);
    m_saved = false;
}

void MainWindow::endNodeDrag()
{
    SetStatusText(QString());
}

// ---------------------------------------------------------------------------
// Node editors

void MainWindow::RefreshNodeCaption(TNData *record)
{
    // The editors show the current node's record; with no current node the
    // selection becomes current, as for any edit of a record.
    if (!record || GetNodeData(m_currentNode) != record)
        return;
    const QString caption = NodeCaption(*record);
    if (caption != m_currentNode->text(0))
        m_currentNode->setText(0, caption);
    // An internal link reads as its target's title (its editor shows that
    // title): a renamed page renames the links to it, so the tree, the
    // project file and the pages built all name it as it is now called.
    if (IsLeaf(*record))
        return;
    ForEachNode(m_siteTree, [&](QTreeWidgetItem *node, int) {
        TNData *link = NodeData(node);
        if (!link || !link->IsLink || link->LinkTarget != record || link->Title == record->Title)
            return;
        link->Title = record->Title;
        node->setText(0, NodeCaption(*link));
    });
}

void MainWindow::SaveNodeEditors()
{
    if (!m_currentNode)
        return;
    TNData *data = GetNodeData(m_currentNode);
    if (data->IsImage) {
        m_imageEditor->saveTo(*data);
    } else if (data->IsParagraph) {
        m_paragraphEditor->saveTo(*data);
    } else if (data->IsLink) {
        m_linkEditor->saveTo(*data);
    } else {
        m_pageEditor->saveTo(*data);
    }
    m_currentNode->setText(0, NodeCaption(*data));
    // The format comes from the bar for every kind: an image keeps the style
    // and size its hidden buttons were given. Values the bar cannot show
    // were shown as no button down and are stored as such.
    data->FontStyle = (m_boldAction->isChecked() ? 1 : 0) | (m_italicAction->isChecked() ? 2 : 0)
        | (m_underlineAction->isChecked() ? 4 : 0);
    data->Align = m_leftAlignAction->isChecked() ? 1
        : m_centerAction->isChecked()            ? 2
        : m_rightAlignAction->isChecked()        ? 3
                                                 : 0;
    data->FontSize = m_bigFontAction->isChecked() ? 1
        : m_normalFontAction->isChecked()         ? 0
        : m_smallFontAction->isChecked()          ? 2
                                                  : 0;
    data->Hidden = m_excludeCheck->isChecked();
}

void MainWindow::ShowNodeEditors()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    TNData *data = GetNodeData(m_currentNode);
    const bool page = !data->IsImage && !data->IsParagraph && !data->IsLink;
    m_pageEditor->setVisible(page);
    m_paragraphEditor->setVisible(data->IsParagraph);
    m_imageEditor->setVisible(data->IsImage);
    m_linkEditor->setVisible(data->IsLink);
    m_excludeCheck->setChecked(data->Hidden);
    FillFieldList(m_currentNode);

    m_boldAction->setChecked(data->FontStyle & 1);
    m_italicAction->setChecked(data->FontStyle & 2);
    m_underlineAction->setChecked(data->FontStyle & 4);
    m_leftAlignAction->setChecked(data->Align == 1);
    m_centerAction->setChecked(data->Align == 2);
    m_rightAlignAction->setChecked(data->Align == 3);
    m_bigFontAction->setChecked(data->FontSize == 1);
    m_normalFontAction->setChecked(data->FontSize == 0);
    m_smallFontAction->setChecked(data->FontSize == 2);
    // An image is aligned, never styled or sized.
    for (QAction *action : {m_boldAction, m_italicAction, m_underlineAction, m_styleSeparator, m_bigFontAction,
             m_normalFontAction, m_smallFontAction, m_sizeSeparator})
        action->setVisible(!data->IsImage);

    // Each editor works on the record only while it shows it.
    if (!page)
        m_pageEditor->showRecord(nullptr);
    if (!data->IsParagraph)
        m_paragraphEditor->showRecord(nullptr);
    if (!data->IsLink)
        m_linkEditor->showRecord(nullptr);
    if (!data->IsImage)
        m_imageEditor->showRecord(nullptr);
    if (data->IsImage) {
        m_imageEditor->showRecord(data);
        m_imageEditor->AttachToolBar(m_formatBar);
    } else if (data->IsParagraph) {
        m_paragraphEditor->showRecord(data);
        m_paragraphEditor->AttachToolBar(m_formatBar);
    } else if (data->IsLink) {
        m_linkEditor->showRecord(data);
        m_linkEditor->AttachToolBar(m_formatBar);
    } else {
        m_pageEditor->showRecord(data);
        m_pageEditor->AttachToolBar(m_formatBar);
    }
}

void MainWindow::applyFormat()
{
    SaveNodeEditors();
    // The memo shows the new format at once.
    ShowNodeEditors();
    m_saved = false;
}

QList<QWidget *> MainWindow::editorFrames() const
{
    return {m_pageEditor, m_paragraphEditor, m_linkEditor, m_imageEditor};
}

void MainWindow::releaseEditorRecords()
{
    m_pageEditor->releaseRecord();
    m_paragraphEditor->releaseRecord();
    m_linkEditor->releaseRecord();
    m_imageEditor->releaseRecord();
}

void MainWindow::placeEditors()
{
    const QRect place(1, 6, m_editorPanel->width() - 2, m_editorPanel->height() - 6);
    for (QWidget *frame : editorFrames())
        frame->setGeometry(place);
}

void MainWindow::browseImage()
{
    m_imageEditor->browsePicture();
}

// ---------------------------------------------------------------------------
// WML files and HTML preview

void MainWindow::createWmlFiles()
{
    const QString rootCaption = m_siteTree->topLevelItemCount() > 0 ? m_siteTree->topLevelItem(0)->text(0) : QString();
    const QString chosen = desktop().outputFileName(this, QStringLiteral("Select output folder"),
        ProposedWmlFile(m_projectFile, rootCaption), QStringLiteral("WML files (*.wml)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    BuildWML(file.absolutePath(), file.fileName());
}

void MainWindow::BuildWML(const QString &folder, const QString &name)
{
    if (folder.isEmpty()) {
        SetStatusText(QStringLiteral("Error: Destination folder must be specified"));
        return;
    }
    // Nothing is written anywhere when the chosen folder cannot take it.
    if (!CanWriteIntoFolder(folder)) {
        SetStatusText(QStringLiteral("Error: Cannot write to destination folder ") + folder);
        return;
    }
    const QString output = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    SetStatusText(QStringLiteral("Building WML..."));
    const QString text = buildSiteText(false, {});
    const QString templates = m_appDir + QLatin1String("Templates/");
    const QString result = QString::fromUtf8(WapBuildWml(m_toolkitHandle, text.toUtf8().constData(),
        output.toUtf8().constData(), MainPageBase(name).toUtf8().constData(), templates.toUtf8().constData()));
    if (result.isEmpty()) {
        SetStatusText(QStringLiteral("Error building WML"));
        return;
    }
    const SiteHeader header = CurrentHeader();
    const std::vector<ImageFailure> failures = ConvertImages(TreeSiteOrder(m_siteTree), output, header.ConvertToWbmp);
    QStringList report = {QStringLiteral("Done. Main page name is \"%1\"").arg(result)};
    if (const int raised = RaisedPageSize(header.MaxPageSize, header.EncodingIndex)) {
        report << QStringLiteral("Max page size raised from %1 to %2 bytes, the smallest usable")
                      .arg(header.MaxPageSize.trimmed())
                      .arg(raised);
    }
    if (const QString notConverted = ImagesNotConverted(failures); !notConverted.isEmpty())
        report << notConverted;
    SetStatusText(report.join(QLatin1String(". ")));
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
    const QString problem = LinkedFolderProblem(m_appDir + QLatin1String("Emulator"));
    if (!problem.isEmpty())
        throw AppError(problem);
    SetStatusText(QStringLiteral("Building HTML preview..."));
    QString name;
    if (!m_projectFile.isEmpty())
        name = QFileInfo(m_projectFile).fileName();
    else if (m_siteTree->topLevelItemCount() > 0)
        name = m_siteTree->topLevelItem(0)->text(0);
    const QString emulator = m_appDir + QLatin1String("Emulator/");
    // The site text first: it completes the paths of images named without a
    // folder, which the conversion then finds.
    const QString text = buildSiteText(false, {});
    const QString notConverted = ImagesNotConverted(ConvertImages(TreeSiteOrder(m_siteTree), emulator, false));
    const QString templates = m_appDir + QLatin1String("Templates/");
    m_previewPage = QString::fromUtf8(WapEmulator(m_toolkitHandle, text.toUtf8().constData(),
        emulator.toUtf8().constData(), name.toUtf8().constData(), templates.toUtf8().constData()));
    // No page means no preview was written (its folder is gone or cannot be
    // written): the user is told, and the browser is not sent to a folder
    // that holds none.
    if (m_previewPage.isEmpty()) {
        SetStatusText(QStringLiteral("Error building HTML preview"));
        return;
    }
    desktop().openUrl(QUrl::fromLocalFile(emulator + m_previewPage));
    SetStatusText(notConverted.isEmpty() ? QStringLiteral("Done.") : QStringLiteral("Done. ") + notConverted);
}

// ---------------------------------------------------------------------------
// Status bar

void MainWindow::SetStatusText(const QString &text)
{
    m_statusPanel->setText(text);
    if (m_statusPanel->isVisible())
        m_statusPanel->repaint();
}

QString MainWindow::StatusText() const
{
    return m_statusPanel->text();
}

// ---------------------------------------------------------------------------
// Database binding of pages

void MainWindow::connectDatabaseControls()
{
    const auto modified = [this] { m_saved = false; };
    connect(m_databaseTab, &DatabaseTab::siteModified, this, modified);
    // Any change of the exclusion box counts, also when a node is shown.
    connect(m_excludeCheck, &QCheckBox::toggled, this, modified);
    connect(m_databaseTab, &DatabaseTab::selectClicked, this, [this] { m_openFormDBSelectAction->trigger(); });
    connect(m_databaseTab, &DatabaseTab::tableChosen, this, [this] { Guarded([this] { bindTable(); }); });
    connect(m_fieldList, &FieldList::entryDoubleClicked, this,
        [this](const QString &entry) { Guarded([&] { insertField(entry); }); });
}

void MainWindow::selectDataSource()
{
    if (!m_dataSourceDialog)
        return;
    QString name = m_dbName;
    QString user = m_dbUser;
    QString password = m_dbPassword;
    if (m_dataSourceDialog->SelectDataSource(name, user, password)) {
        if (!name.isEmpty()) {
            // The tab is filled again from the node: what it shows goes
            // there first.
            storeNodeBinding();
            setDataSource(name, user, password);
            OpenDatabase();
            m_saved = false;
        } else {
            m_dbName.clear();
            m_databaseOpen = false;
            m_databaseTab->setDataSourceName(QString());
        }
    }
    UpdateDBControls();
}

void MainWindow::OpenDatabase()
{
    if (!m_dbName.isEmpty()) {
        const QStringList tables = OpenSourceTables(m_toolkitHandle, m_dbName, m_dbUser, m_dbPassword);
        m_databaseOpen = !tables.isEmpty();
        if (m_databaseOpen) {
            m_databaseTab->setTables(tables);
        } else {
            // The project keeps naming its data source: it may open another
            // time, and saving must not drop it from the project.
            desktop().message(
                this, kCaption, QStringLiteral("Can't open database"), QMessageBox::NoIcon, QMessageBox::Ok);
        }
    }
    m_databaseTab->setDataSourceName(m_dbName);
    m_fillDBTabAction->trigger();
}

void MainWindow::showNodeBinding()
{
    if (!m_currentNode)
        return;
    m_databaseTab->showBinding(*GetNodeData(m_currentNode));
    FillFieldsCombo();
    UpdateDBControls();
}

void MainWindow::FillFieldsCombo()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    const TNData *record = GetNodeData(m_currentNode);
    m_databaseTab->showFields(
        TableFieldsText(m_toolkitHandle, m_databaseTab->shownTable()).value_or(QString()), record->IdField);
}

void MainWindow::storeNodeBinding()
{
    // While no source is open the tab shows no table of the project's: the
    // node keeps its binding as it is.
    if (!m_currentNode || !m_databaseOpen)
        return;
    m_databaseTab->storeBinding(*GetNodeData(m_currentNode));
}

void MainWindow::UpdateDBControls()
{
    // The root page, the first node of the tree, is never bound.
    const bool bindable = m_currentNode && m_databaseOpen && m_currentNode != m_siteTree->topLevelItem(0);
    m_databaseTab->enableBinding(bindable);
}

void MainWindow::FillFieldList(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const TNData *record = GetNodeData(node);
    m_fieldList->setEntries({});
    if (record->Table.isEmpty()) {
        m_fieldList->hide();
        return;
    }
    m_fieldList->show();
    // Shown for the first time, the list takes its designed width; after
    // that it keeps the width the user gave it.
    const QList<int> sizes = m_editorSplitter->sizes();
    if (sizes.value(1) <= 0)
        m_editorSplitter->setSizes(
            {qMax(sizes.value(0) - m_fieldList->sizeHint().width(), 0), m_fieldList->sizeHint().width()});
    const auto fields
        = [this](const QString &table) { return TableFieldsText(m_toolkitHandle, table).value_or(QString()); };
    QString entries = DecorateLines(fields(record->Table), QStringLiteral("#"), QStringLiteral("#"));
    if (QTreeWidgetItem *parent = node->parent()) {
        const QString &parentTable = GetNodeData(parent)->Table;
        if (!parentTable.isEmpty() && parentTable != record->Table)
            entries += DecorateLines(
                fields(parentTable), QStringLiteral("#") + parentTable + QLatin1Char('.'), QStringLiteral("#"));
    }
    m_fieldList->setEntries(ListLines(entries));
}

void MainWindow::bindTable()
{
    m_saved = false;
    SaveNodeEditors();
    storeNodeBinding();
    FillFieldsCombo();
    FillFieldList(m_currentNode);
    UpdateDBControls();
    // The node's icon tells whether it is bound.
    m_siteTree->viewport()->update();
}

void MainWindow::insertField(const QString &entry)
{
    if (!entry.isEmpty()) {
        if (!m_pageEditor->isHidden())
            m_pageEditor->addTextLine(entry);
        else if (!m_paragraphEditor->isHidden())
            m_paragraphEditor->addTextLine(entry);
        else if (!m_linkEditor->isHidden())
            m_linkEditor->appendToTitle(entry);
        else if (!m_imageEditor->isHidden())
            m_imageEditor->appendToFileName(entry);
    }
    m_saved = false;
}
