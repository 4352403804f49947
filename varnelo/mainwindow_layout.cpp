// The main window's layout: actions, menus, tool bar, the tree beside the
// editors, the format bar, and the connections of the editors.
#include "mainwindow.h"

#include "errorbox.h"
#include "fieldlist.h"
#include "icons.h"
#include "imageeditor.h"
#include "lazyicon.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "pngpicture.h"
#include "sitetree.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The status bar's panel: a message too long for the bar shows whole in the
// panel's tool tip.
class StatusPanel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Handles tool tip events itself and passes every other event to QLabel. The whole message
    // appears as a tip only when it does not fit, and any tip already showing is hidden when it
    // does fit.
    bool event(QEvent *event) override
    {
        // Only the tool tip event is taken over; painting, resizing and the rest behave as in a
        // plain label.
        if (event->type() != QEvent::ToolTip)
            return QLabel::event(event);
        // Compares the width of the full text in the label's font with the room inside its frame.
        // For example, a 300 pixel message in a 250 pixel panel shows the tip, while a 200 pixel
        // one hides it.
        if (fontMetrics().horizontalAdvance(text()) > contentsRect().width())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Marks the tool tip event as handled, so QLabel's own tool tip handling never runs for
        // it.
        return true;
    }
};

// An action whose handler runs guarded.
template<class F>
QAction *makeAction(QObject *owner, const char *name, const QString &text, F handler)
{
    // The action is a child of owner, so it is destroyed with owner and needs no other cleanup.
    auto *action = new QAction(text, owner);
    // The name becomes the action's object name, the same scheme used for the menus and tool
    // buttons below.
    action->setObjectName(QLatin1String(name));
    // The handler is copied into the slot and run through guarded. With owner as the context
    // object, the connection ends when owner goes.
    QObject::connect(action, &QAction::triggered, owner, [handler] { guarded(handler); });
    return action;
}

// Read when first shown: most of these are only seen when a menu opens.
QIcon toolIcon(const char *path)
{
    // Only the pointer is captured, not the characters, so the text it points to must still exist
    // when the icon is first read.
    return lazyIcon([path] { return pngIcon(QString::fromLatin1(path)); });
}

} // namespace

// Makes every action of the menus, the tool bar and the tree's popup. Each one except the account
// entry is made by makeAction, so its handler runs through guarded. Several menu entries do not
// call their handlers directly: they trigger a primary action, so both paths run one handler. Such
// an entry also copies the primary's icon, so the primary must be made first. buildMenus and
// buildToolBar only add these pointers, so this must run before them.
void MainWindow::buildActions()
{
    // ActionList1
    m_deleteNodeAction = makeAction(this, "DeleteNode", QStringLiteral("Delete Node"), [this] { deleteNode(); });
    // The tool bar shows icons only, so the tool tip is the short label a user sees for the
    // button.
    m_deleteNodeAction->setIcon(toolIcon(Icons::DeleteNode));
    m_deleteNodeAction->setToolTip(QStringLiteral("Delete"));
    m_addPageAction = makeAction(this, "AddSubNode", QStringLiteral("Add Page"), [this] { addPage(); });
    m_addPageAction->setIcon(toolIcon(Icons::AddSubNode));
    m_addPageAction->setToolTip(QStringLiteral("Add Page"));
    m_saveAction = makeAction(this, "Save", QStringLiteral("Save"), [this] { saveProject(); });
    m_saveAction->setIcon(toolIcon(Icons::Save));
    m_saveAction->setToolTip(QStringLiteral("Save"));
    m_openAction = makeAction(this, "Load", QStringLiteral("&Open..."), [this] { openProject(); });
    m_openAction->setIcon(toolIcon(Icons::Load));
    m_openAction->setToolTip(QStringLiteral("Open"));
    m_clearNodesAction = makeAction(this, "ClearNodes", QStringLiteral("Clear Nodes"), [this] { clearTree(); });
    m_expandNodesAction = makeAction(this, "ExpandNodes", QStringLiteral("Expand Nodes"), [this] { expandAll(); });
    m_editDBPropAction
        = makeAction(this, "EditDBProp", QStringLiteral("EditDBProp"), [this] { editDatabaseProperties(); });
    m_openFormDBSelectAction
        = makeAction(this, "OpenFormDBSelect", QStringLiteral("OpenFormDBSelect"), [this] { selectDataSource(); });
    m_fillDBTabAction = makeAction(this, "FillDBTab", QStringLiteral("FillDBTab"), [this] { showNodeBinding(); });
    m_dbTabSaveDataAction
        = makeAction(this, "DBTabSaveData", QStringLiteral("DBTabSaveData"), [this] { storeNodeBinding(); });

    // File
    m_newAction = makeAction(this, "New1", QStringLiteral("&New"), [this] { newSite(); });
    m_newAction->setIcon(toolIcon(Icons::New1));
    m_newAction->setToolTip(QStringLiteral("New"));
    // Triggering m_openAction runs the same guarded open as the tool button. The Ctrl+O shortcut
    // belongs only to this menu entry.
    m_fileOpenAction = makeAction(this, "Open1", QStringLiteral("&Open..."), [this] { m_openAction->trigger(); });
    m_fileOpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Reads the icon of m_openAction, which is made above; moving this entry earlier would leave
    // it with an empty icon.
    m_fileOpenAction->setIcon(m_openAction->icon());
    m_fileSaveAction = makeAction(this, "Save1", QStringLiteral("Save"), [this] { m_saveAction->trigger(); });
    m_fileSaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_fileSaveAction->setIcon(m_saveAction->icon());
    m_saveAsAction = makeAction(this, "SaveAs1", QStringLiteral("Save &As..."), [this] { saveAs(); });
    m_createWmlFilesAction
        = makeAction(this, "CreateWMLfiles1", QStringLiteral("Create &WML files..."), [this] { createWmlFiles(); });
    m_retrieveAction = makeAction(
        this, "ImportfromPindrelcom1", QStringLiteral("Retrieve from Pindrel..."), [this] { retrieveSite(); });
    m_retrieveAction->setIcon(toolIcon(Icons::ImportfromPindrelcom1));
    m_retrieveAction->setToolTip(QStringLiteral("Retrieve"));
    m_publishAction
        = makeAction(this, "PublishtoPindrelcom1", QStringLiteral("Publish to Pindrel..."), [this] { publishSite(); });
    m_publishAction->setIcon(toolIcon(Icons::PublishtoPindrelcom1));
    m_publishAction->setToolTip(QStringLiteral("Publish"));
    m_exitAction = makeAction(this, "Exit1", QStringLiteral("E&xit"), [this] { exitProgram(); });

    // Edit
    m_editAddPageAction
        = makeAction(this, "AddSubNode1", QStringLiteral("Page"), [this] { m_addPageAction->trigger(); });
    // Takes the icon of m_addPageAction, so that action must already exist.
    m_editAddPageAction->setIcon(m_addPageAction->icon());
    m_editAddParagraphAction = makeAction(this, "Paragraph1", QStringLiteral("Paragraph"), [this] { addParagraph(); });
    m_editAddParagraphAction->setIcon(toolIcon(Icons::AddParagraph1));
    m_editAddLinkAction = makeAction(this, "Link1", QStringLiteral("Link"), [this] { addLink(); });
    m_editAddLinkAction->setIcon(toolIcon(Icons::AddLink3));
    m_editAddImageAction = makeAction(this, "Image1", QStringLiteral("Image"), [this] { addImage(); });
    m_editAddImageAction->setIcon(toolIcon(Icons::AddImage2));
    m_editExpandAction
        = makeAction(this, "ExpandNodes1", QStringLiteral("Expand Nodes"), [this] { m_expandNodesAction->trigger(); });
    m_editCollapseAction
        = makeAction(this, "CollapseNodes2", QStringLiteral("Collapse Nodes"), [this] { collapseAll(); });
    m_editDeleteAction
        = makeAction(this, "DBTabSaveData1", QStringLiteral("Delete Node"), [this] { m_deleteNodeAction->trigger(); });
    m_editDeleteAction->setIcon(m_deleteNodeAction->icon());

    // Tools
    m_previewAction = makeAction(this, "Rebuild", QStringLiteral("HTML &Preview"), [this] { showPreview(); });
    m_previewAction->setIcon(toolIcon(Icons::Rebuild));
    m_previewAction->setToolTip(QStringLiteral("Preview"));
    // Choosing "Create Pindrel account" does nothing.
    m_createAccountAction = new QAction(QStringLiteral("Create Pindrel account"), this);
    m_createAccountAction->setObjectName(QStringLiteral("CreatePindrelaccount1"));
    m_wmlSettingsAction
        = makeAction(this, "WMLSettings1", QStringLiteral("WML &Settings..."), [this] { editWmlSettings(); });
    m_proxySettingsAction
        = makeAction(this, "Proxysettings1", QStringLiteral("&Proxy Settings..."), [this] { editProxySettings(); });
    m_databaseAction = makeAction(this, "Database1", QStringLiteral("&Database..."), [this] { editDatabaseBinding(); });

    // Help
    m_aboutAction = makeAction(this, "About1", QStringLiteral("&About"), [this] { about(); });
    m_visitPindrelAction
        = makeAction(this, "VisitPindrelcom1", QStringLiteral("Visit &Pindrel"), [this] { visitServiceHomePage(); });

    // m_treePopupMenu
    m_addParagraphAction = makeAction(this, "AddParagraph1", QStringLiteral("Paragraph"), [this] { addParagraph(); });
    // The popup's entries reuse the Edit menu's icons, so those actions are made first.
    m_addParagraphAction->setIcon(m_editAddParagraphAction->icon());
    m_addParagraphAction->setToolTip(QStringLiteral("Add Paragraph"));
    m_addLinkAction = makeAction(this, "AddLink3", QStringLiteral("Link"), [this] { addLink(); });
    m_addLinkAction->setIcon(m_editAddLinkAction->icon());
    m_addLinkAction->setToolTip(QStringLiteral("Add Link"));
    m_addImageAction = makeAction(this, "AddImage2", QStringLiteral("Image"), [this] { addImage(); });
    m_addImageAction->setIcon(m_editAddImageAction->icon());
    m_addImageAction->setToolTip(QStringLiteral("Add Image"));
    m_popupAddPageAction
        = makeAction(this, "AddLink1", QStringLiteral("Add Page"), [this] { m_addPageAction->trigger(); });
    m_popupAddPageAction->setIcon(m_addPageAction->icon());
    m_popupExpandAction
        = makeAction(this, "Expand1", QStringLiteral("Expand Nodes"), [this] { m_expandNodesAction->trigger(); });
    m_popupCollapseAction
        = makeAction(this, "CollapseNodes1", QStringLiteral("Collapse Nodes"), [this] { collapseAll(); });
    m_popupDeleteAction
        = makeAction(this, "Delete1", QStringLiteral("Delete Node"), [this] { m_deleteNodeAction->trigger(); });
    m_popupDeleteAction->setIcon(m_deleteNodeAction->icon());
}

// Fills the menu bar and builds the tree's popup from the actions made by buildActions. One
// QAction may sit in several menus and the tool bar, sharing its text, icon and enabled state.
void MainWindow::buildMenus()
{
    // menuBar() creates the window's menu bar on its first call.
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
    // The submenu is owned by the Edit menu and gathers the four kinds of new node.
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
    m_toolsMenu->addAction(m_databaseAction);
    m_toolsMenu->addAction(m_proxySettingsAction);

    m_helpMenu = m_mainMenu->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("Help1"));
    m_helpMenu->addAction(m_aboutAction);
    m_helpMenu->addAction(m_visitPindrelAction);

    // Parented to the window but shown only when the tree asks for a context menu, as connected in
    // buildClientArea.
    m_treePopupMenu = new QMenu(this);
    m_treePopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // In the popup only paragraph, link and image are subitems; Add Page sits on the popup itself.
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

// Builds the main tool bar from actions made by buildActions and gives each tool button an object
// name.
void MainWindow::buildToolBar()
{
    // addToolBar creates the bar and docks it in the window's top area.
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // A fixed bar: it cannot be moved or floated.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Hiding the toggle action removes the usual way to hide this bar.
    m_toolBar->toggleViewAction()->setVisible(false);
    // Turns off the window's own context menu, which would otherwise list tool bars to hide.
    setContextMenuPolicy(Qt::NoContextMenu);

    // Adds the action, then names the button Qt made for it. The name is set only when
    // widgetForAction returns a widget.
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
    // These are the popup's actions, so a tool button and its popup entry share one action and its
    // guarded handler.
    button("ToolButton3", m_addParagraphAction);
    button("ToolButton7", m_addLinkAction);
    button("ToolButton19", m_addImageAction);
    m_toolBar->addSeparator();
    button("ToolButton20", m_deleteNodeAction);
}

// Builds the window's body: a splitter with the tree on the left and the page control's data
// sheet, which holds the editor area, the field list and the exclusion panel. It then adds the
// status panel and connects the tree's callbacks and signals. The order matters: the exclusion
// panel must exist before buildFormatBar parents the bar to it, and the page editor and the bar
// must both exist before their widths are measured.
void MainWindow::buildClientArea()
{
    m_treeSplitter = new QSplitter(Qt::Horizontal, this);
    m_treeSplitter->setObjectName(QStringLiteral("Splitter2"));
    // Neither pane can be dragged down to nothing.
    m_treeSplitter->setChildrenCollapsible(false);
    setCentralWidget(m_treeSplitter);

    m_siteTree = new SiteTreeView(m_treeSplitter);
    m_siteTree->setObjectName(QStringLiteral("Tree1"));
    // This minimum also caps how much width openFieldList can take from the tree.
    m_siteTree->setMinimumWidth(80);
    m_treeSplitter->addWidget(m_siteTree);

    // The page control as designed: the editor area on its "Data" page, the
    // database controls on "Database" (made when first needed). The start-up
    // moves the editor area onto the window and hides the page control.
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("Pagec"));
    m_dataSheet = new QWidget;
    m_dataSheet->setObjectName(QStringLiteral("TabSheet1"));
    m_pageControl->addTab(m_dataSheet, QStringLiteral("Data"));
    // Switching pages of the page control clears the status message.
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this] { setStatusText(QString()); });

    m_editorArea = new QFrame(m_dataSheet);
    m_editorArea->setObjectName(QStringLiteral("Panel1"));
    auto *panel1Layout = new QHBoxLayout(m_editorArea);
    panel1Layout->setContentsMargins(4, 0, 2, 2);
    m_editorSplitter = new QSplitter(Qt::Horizontal, m_editorArea);
    m_editorSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_editorSplitter->setChildrenCollapsible(false);
    panel1Layout->addWidget(m_editorSplitter);

    // The panel has no layout: editors are placed inside it by hand with placeEditors, and they
    // overlap, with only one shown at a time.
    m_editorPanel = new QFrame(m_editorSplitter);
    m_editorPanel->setObjectName(QStringLiteral("Panel2"));
    // A starting minimum that keepRoomForFormatBar may only raise.
    m_editorPanel->setMinimumSize(160, 120);
    // Only the page editor is made with the window, so m_pageEditor is never null afterwards. The
    // others are made on first use by their getters.
    m_pageEditor = new PageEditor(m_editorPanel);
    connectEditor(m_pageEditor);
    // Watches the panel's resizes so eventFilter can fit the editors to the new size.
    m_editorPanel->installEventFilter(this);
    m_editorSplitter->addWidget(m_editorPanel);

    // The field list of a node bound to a table; shown only for such nodes.
    m_fieldList = new FieldList(m_editorSplitter);
    // Hidden from the start; fillFieldList and openFieldList decide when it shows.
    m_fieldList->hide();
    m_editorSplitter->addWidget(m_fieldList);
    // Extra width goes to the editor panel; the field list keeps its own width.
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
    // Every button of the format bar stays in sight, the field list shown
    // or not: the editors are never narrower than the whole bar beside the
    // caption of its line. The editors made later are counted now, so the
    // window's smallest size never changes as they come.
    keepRoomForFormatBar(m_pageEditor->widthForToolBar(m_formatBar));
    keepRoomForFormatBar(LinkEditor::widthForToolBarBeforeMade(m_formatBar));

    // The editor area takes all spare height; the exclusion panel keeps its natural height below
    // it.
    auto *sheetLayout = new QVBoxLayout(m_dataSheet);
    sheetLayout->addWidget(m_editorArea, 1);
    sheetLayout->addWidget(m_excludePanel);

    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel = new StatusPanel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel1"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    // A long message is cut at the window's edge rather than widening it.
    m_statusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stretch 1 lets the panel fill the whole status bar.
    m_statusBar->addWidget(m_statusPanel, 1);

    // Each tree callback runs its handler through guarded, like the actions.
    SiteTreeView::Callbacks callbacks;
    callbacks.dragOver = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        // accept starts false, so a drop is refused unless canDropNode runs and returns true.
        bool accept = false;
        guarded([&] { accept = canDropNode(target, ctrl, fromTreeView); });
        return accept;
    };
    callbacks.dragDrop = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        guarded([&] { dropNode(target, ctrl, fromTreeView); });
    };
    callbacks.endDrag = [this] { guarded([this] { endNodeDrag(); }); };
    // Returns true only for the Delete key, after deleting the node; every other key is answered
    // false.
    callbacks.keyDown = [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Delete)
            return false;
        guarded([this] { deleteNode(); });
        return true;
    };
    m_siteTree->setCallbacks(std::move(callbacks));
    // The node being left is handled before the new one is entered. current may be null when the
    // tree has no current item.
    connect(m_siteTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        guarded([&] {
            leaveCurrentNode();
            enterNode(current);
        });
    });
    // This signal comes before the rows are gone, so releaseLeavingRows still sees the rows first
    // through last, inclusive, under parent.
    connect(m_siteTree->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &parent, int first, int last) {
            guarded([&] { releaseLeavingRows(parent, first, last); });
        });
    // Unlike currentItemChanged, this fires even when the clicked item is already current.
    connect(m_siteTree, &QTreeWidget::itemClicked, this, [this] { guarded([this] { adoptSelectedNode(); }); });
    connect(m_siteTree, &QTreeWidget::itemDoubleClicked, this, [this] { guarded([this] { focusNodeEditor(); }); });
    // Qt emits this only under the Qt::CustomContextMenu policy. Because the tree is a scroll
    // area, pos is in viewport coordinates, which is why the viewport does the mapping.
    connect(m_siteTree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { m_treePopupMenu->popup(m_siteTree->viewport()->mapToGlobal(pos)); });
}

// Builds the checkable format buttons in three sets: style, size and alignment. Any press runs
// applyFormat, which stores the bar into the record and shows the record again. The style and size
// buttons and their separators are kept in members so showNodeEditors can hide them for images.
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
    // A fixed height keeps the bar the same whichever editor it is docked in.
    m_formatBar->setFixedHeight(22);
    m_formatBar->toggleViewAction()->setVisible(false);

    // Each button is checkable and may join a group. Here widgetForAction is used without a null
    // check, so the bar must produce a tool button for each action.
    const auto button = [this](const char *name, const char *picture, const QString &hint, QActionGroup *group) {
        auto *action = new QAction(toolIcon(picture), hint, m_formatBar);
        action->setCheckable(true);
        action->setToolTip(hint);
        if (group)
            group->addAction(action);
        m_formatBar->addAction(action);
        m_formatBar->widgetForAction(action)->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this] { guarded([this] { applyFormat(); }); });
        return action;
    };
    // Returns the separator's action so its visibility can be switched along with the buttons
    // beside it.
    const auto separator = [this](const char *name) {
        QAction *action = m_formatBar->addSeparator();
        m_formatBar->widgetForAction(action)->setObjectName(QLatin1String(name));
        return action;
    };
    m_fontSizeGroup = new QActionGroup(m_formatBar);
    // Exclusive: at most one size is down, and pressing the one that is down leaves it down. No
    // size is down only when the record holds a size the bar cannot show.
    m_fontSizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_alignGroup = new QActionGroup(m_formatBar);
    // ExclusiveOptional: pressing the alignment that is down releases it, so none is down, which
    // saveNodeEditors stores as align 0.
    m_alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // Style buttons have no group, so each toggles its own bit; bold with underline, for example,
    // gives 1 | 4 = 5.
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
    // Sizes the bar to its buttons now, before buildClientArea measures the width the editors
    // need.
    m_formatBar->adjustSize();
}

// Called once for each editor: for the page editor in buildClientArea and for every other editor
// in adoptEditor, as it is made.
void MainWindow::connectEditor(EditorFrame *editor)
{
    // The editors change the records themselves; the window keeps the tree's
    // captions and the modified flag in step.
    connect(editor, &EditorFrame::captionChanged, this, [this](NodeRecord *record) { refreshNodeCaption(record); });
    // Any change reported by an editor marks the project unsaved.
    connect(editor, &EditorFrame::siteModified, this, [this] { m_saved = false; });
}

// Only ever raises the panel's minimum width. For example, from 160 an editor needing 300 gives
// 302; a later one needing 250 gives 252, which is smaller, so 302 stays.
void MainWindow::keepRoomForFormatBar(int editorWidth)
{
    // The frames stand 1 pixel inside the panel on either side.
    const int needed = editorWidth + 2;
    if (needed > m_editorPanel->minimumWidth())
        m_editorPanel->setMinimumWidth(needed);
}

// Fits an editor made on first use into the window as the page editor was: same place, room for
// the format bar, both signals, and a place in the tab order.
void MainWindow::adoptEditor(EditorFrame *editor)
{
    // Hidden in the editors' place, as if made with the window.
    editor->hide();
    // Takes the page editor's geometry now, because placeEditors only runs when the panel is
    // resized.
    editor->setGeometry(m_pageEditor->geometry());
    keepRoomForFormatBar(editor->widthForToolBar(m_formatBar));
    connectEditor(editor);
    // Tab goes on from the editor to the field list beside it, as from one
    // made with the window: its controls go before the field list in the
    // focus chain, in their own order.
    QWidget *before = m_fieldList;
    do
        before = before->previousInFocusChain();
    while (before != m_fieldList && !(before->focusPolicy() & Qt::TabFocus));
    QList<QWidget *> controls;
    // Collects the editor's own Tab-taking widgets in their current chain order, stopping at the
    // first widget outside the editor.
    for (QWidget *w = editor->nextInFocusChain(); w != editor && editor->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            controls.append(w);
    for (QWidget *control : std::as_const(controls)) {
        // setTabOrder moves each control to just after the one before, so the controls follow one
        // another and the field list follows the last of them.
        QWidget::setTabOrder(before, control);
        before = control;
    }
}

// Made on first use; until then m_paragraphEditor is null, which is why showNodeEditors tests the
// member before calling this getter.
ParagraphEditor *MainWindow::paragraphEditor()
{
    if (!m_paragraphEditor) {
        m_paragraphEditor = new ParagraphEditor(m_editorPanel);
        adoptEditor(m_paragraphEditor);
    }
    return m_paragraphEditor;
}

LinkEditor *MainWindow::linkEditor()
{
    if (!m_linkEditor) {
        // The link editor gets the tree, unlike the other editors.
        m_linkEditor = new LinkEditor(m_siteTree, m_editorPanel);
        adoptEditor(m_linkEditor);
        // A target chosen or removed shows the link again from its record.
        connect(m_linkEditor, &LinkEditor::targetChanged, this, [this] { guarded([this] { showNodeEditors(); }); });
    }
    return m_linkEditor;
}

ImageEditor *MainWindow::imageEditor()
{
    if (!m_imageEditor) {
        m_imageEditor = new ImageEditor(m_editorPanel);
        adoptEditor(m_imageEditor);
        // The folder is worked out on each call, so it follows the current project file; with no
        // project file it is an empty string.
        m_imageEditor->setProjectFolder(
            [this] { return m_projectFile.isEmpty() ? QString() : QFileInfo(m_projectFile).absolutePath(); });
        // The Browse button goes through browseImage, which comes back to this editor's
        // browsePicture.
        connect(m_imageEditor, &ImageEditor::browseClicked, this, [this] { guarded([this] { browseImage(); }); });
    }
    return m_imageEditor;
}

// Opens the field list at its preferred width, first taking width from the tree when the editor
// splitter is too narrow. For example, with a panel minimum of 302, a 5 pixel handle, a 150 pixel
// list and a 400 pixel splitter, 57 pixels are lacking. A tree of 200 with a minimum of 80 can
// give all 57, leaving the tree at 143.
void MainWindow::openFieldList()
{
    const int listWidth = m_fieldList->sizeHint().width();
    // Where the window is too narrow for the list beside the whole format
    // bar, the tree gives way, as far as it goes.
    const int lacking
        = m_editorPanel->minimumWidth() + m_editorSplitter->handleWidth() + listWidth - m_editorSplitter->width();
    const QList<int> outer = m_treeSplitter->sizes();
    // Only acts when the outer splitter holds just the tree and the editor side.
    if (lacking > 0 && outer.size() == 2) {
        // The tree gives no more than it has above its minimum; at its minimum it gives nothing.
        const int given = std::min(lacking, outer[0] - m_siteTree->minimumWidth());
        if (given > 0)
            m_treeSplitter->setSizes({outer[0] - given, outer[1] + given});
    }
    const QList<int> sizes = m_editorSplitter->sizes();
    // Room is the width of both panes together; a hidden list counts as 0. The list gets its
    // preferred width and the panel the rest, never less than 0.
    const int room = sizes.value(0) + std::max(sizes.value(1), 0);
    m_editorSplitter->setSizes({std::max(room - listWidth, 0), listWidth});
}

// Reacts only to resizes of the editor panel, and passes every event on, so none is filtered out.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editorPanel && event->type() == QEvent::Resize)
        placeEditors();
    return QMainWindow::eventFilter(watched, event);
}
