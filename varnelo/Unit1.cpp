/*
 * Runs the site editor's main window. It builds the actions, menus, tool bar and panes, keeps a
 * site as a tree whose nodes carry records (pages, paragraphs, links, images), writes the site
 * text to a project file and loads it back through LoadProjectFile. One of four editor frames,
 * chosen by the record's kind, shows the record of CurrentNode: SaveNodeEditors copies the frames
 * into the record and ShowNodeEditors fills them, the first always for the old node before the
 * second for the new one. Saved tells whether the site changed since the last load or save, and
 * ConfirmSaveChanges checks it before the site is replaced or the window closes. Handlers run
 * through Guarded, and a toolkit handle is taken at start and freed at the end.
 */
#include "Unit1.h"

#include "Desktop.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit8.h"
#include "appdir.h"
#include "apperror.h"
#include "editortext.h"
#include "frImage1.h"
#include "frLink1.h"
#include "frPage1.h"
#include "frParagraph1.h"
#include "icons.h"
#include "safefile.h"
#include "settingsfile.h"
#include "sitetree.h"
#include "startfolders.h"
#include "trevalin.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor, and cleared by the destructor only while it still points at this window.
TForm1 *Form1 = nullptr;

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
    // The handler is copied into the slot, and each trigger runs it through Guarded.
    QObject::connect(action, &QAction::triggered, owner, [handler] { Guarded(handler); });
    return action;
}

QIcon Picture(const char *path)
{
    return QIcon(QString::fromLatin1(path));
}

// Recursive: the node and every descendant get the same state.
void ExpandAll(QTreeWidgetItem *node, bool expand)
{
    node->setExpanded(expand);
    for (int i = 0; i < node->childCount(); ++i)
        ExpandAll(node->child(i), expand);
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    initVarneloResources();
    setWindowIcon(Icons::programIcon());
    // Actions come first because the menus and tool bar add them. The panes follow, and FormCreate
    // runs last since it uses the tree, the page control and the splitter.
    buildActions();
    buildMenus();
    buildToolBar();
    buildClientArea();
    resize(600, 420);
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // FormDestroy sets m_destroyed, so the settings are written and the handle freed only once.
    if (!m_destroyed)
        Guarded([this] { FormDestroy(); });
    // The widgets go after this part of the window: nothing of theirs may call
    // back into it.
    if (Form1 == this)
        Form1 = nullptr;
    CurrentNode = nullptr;
    // With signals blocked, clearing the tree cannot emit currentItemChanged, which would save the
    // editor frames into nodes being deleted. The callbacks are cut for the same reason.
    Tree1->blockSignals(true);
    Tree1->DragOver = nullptr;
    Tree1->DragDrop = nullptr;
    Tree1->EndDrag = nullptr;
    Tree1->KeyDown = nullptr;
    Tree1->clear();
}

// ---------------------------------------------------------------------------
// Window layout

void TForm1::buildActions()
{
    // ActionList1
    DeleteNode = MakeAction(this, "DeleteNode", QStringLiteral("Delete Node"), [this] { DeleteNodeExecute(); });
    DeleteNode->setIcon(Picture(Icons::DeleteNode));
    DeleteNode->setToolTip(QStringLiteral("Delete"));
    AddSubNode = MakeAction(this, "AddSubNode", QStringLiteral("Add Page"), [this] { AddSubNodeExecute(); });
    AddSubNode->setIcon(Picture(Icons::AddSubNode));
    AddSubNode->setToolTip(QStringLiteral("Add Page"));
    Save = MakeAction(this, "Save", QStringLiteral("Save"), [this] { SaveExecute(); });
    Save->setIcon(Picture(Icons::Save));
    Save->setToolTip(QStringLiteral("Save"));
    Load = MakeAction(this, "Load", QStringLiteral("&Open..."), [this] { LoadExecute(); });
    Load->setIcon(Picture(Icons::Load));
    Load->setToolTip(QStringLiteral("Open"));
    ClearNodes = MakeAction(this, "ClearNodes", QStringLiteral("Clear Nodes"), [this] { ClearNodesExecute(); });
    ExpandNodes = MakeAction(this, "ExpandNodes", QStringLiteral("Expand Nodes"), [this] { ExpandNodesExecute(); });

    // File
    New1 = MakeAction(this, "New1", QStringLiteral("&New"), [this] { New1Click(); });
    New1->setIcon(Picture(Icons::New1));
    New1->setToolTip(QStringLiteral("New"));
    // Open1, Save1 and the other repeated items trigger the main action, so a menu item, a
    // shortcut and a tool button share one handler and one icon.
    Open1 = MakeAction(this, "Open1", QStringLiteral("&Open..."), [this] { Load->trigger(); });
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Open1->setIcon(Load->icon());
    Save1 = MakeAction(this, "Save1", QStringLiteral("Save"), [this] { Save->trigger(); });
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Save1->setIcon(Save->icon());
    SaveAs1 = MakeAction(this, "SaveAs1", QStringLiteral("Save &As..."), [this] { SaveAs1Click(); });
    // Building WML, the preview and the service commands come with their own
    // windows; until then their items stay greyed.
    CreateWMLfiles1 = MakeAction(this, "CreateWMLfiles1", QStringLiteral("Create &WML files..."), [] {});
    CreateWMLfiles1->setEnabled(false);
    ImportfromPindrelcom1
        = MakeAction(this, "ImportfromPindrelcom1", QStringLiteral("Retrieve from Pindrel..."), [] {});
    ImportfromPindrelcom1->setIcon(Picture(Icons::ImportfromPindrelcom1));
    ImportfromPindrelcom1->setToolTip(QStringLiteral("Retrieve"));
    ImportfromPindrelcom1->setEnabled(false);
    PublishtoPindrelcom1 = MakeAction(this, "PublishtoPindrelcom1", QStringLiteral("Publish to Pindrel..."), [] {});
    PublishtoPindrelcom1->setIcon(Picture(Icons::PublishtoPindrelcom1));
    PublishtoPindrelcom1->setToolTip(QStringLiteral("Publish"));
    PublishtoPindrelcom1->setEnabled(false);
    Exit1 = MakeAction(this, "Exit1", QStringLiteral("E&xit"), [this] { Exit1Click(); });

    // Edit
    AddSubNode1 = MakeAction(this, "AddSubNode1", QStringLiteral("Page"), [this] { AddSubNode->trigger(); });
    AddSubNode1->setIcon(AddSubNode->icon());
    Paragraph1 = MakeAction(this, "Paragraph1", QStringLiteral("Paragraph"), [this] { AddParagraph1Click(); });
    Paragraph1->setIcon(Picture(Icons::AddParagraph1));
    Link1 = MakeAction(this, "Link1", QStringLiteral("Link"), [this] { AddLink3Click(); });
    Link1->setIcon(Picture(Icons::AddLink3));
    Image1 = MakeAction(this, "Image1", QStringLiteral("Image"), [this] { AddImage2Click(); });
    Image1->setIcon(Picture(Icons::AddImage2));
    ExpandNodes1 = MakeAction(this, "ExpandNodes1", QStringLiteral("Expand Nodes"), [this] { ExpandNodes->trigger(); });
    CollapseNodes2
        = MakeAction(this, "CollapseNodes2", QStringLiteral("Collapse Nodes"), [this] { CollapseNodes1Click(); });
    DBTabSaveData1
        = MakeAction(this, "DBTabSaveData1", QStringLiteral("Delete Node"), [this] { DeleteNode->trigger(); });
    DBTabSaveData1->setIcon(DeleteNode->icon());

    // Tools
    Rebuild = MakeAction(this, "Rebuild", QStringLiteral("HTML &Preview"), [] {});
    Rebuild->setIcon(Picture(Icons::Rebuild));
    Rebuild->setToolTip(QStringLiteral("Preview"));
    Rebuild->setEnabled(false);
    // Choosing "Create Pindrel account" does nothing.
    CreatePindrelaccount1 = new QAction(QStringLiteral("Create Pindrel account"), this);
    CreatePindrelaccount1->setObjectName(QStringLiteral("CreatePindrelaccount1"));
    WMLSettings1
        = MakeAction(this, "WMLSettings1", QStringLiteral("WML &Settings..."), [this] { WMLSettings1Click(); });
    Proxysettings1
        = MakeAction(this, "Proxysettings1", QStringLiteral("&Proxy Settings..."), [this] { Proxysettings1Click(); });

    // Help
    About1 = MakeAction(this, "About1", QStringLiteral("&About"), [this] { About1Click(); });
    VisitPindrelcom1 = MakeAction(this, "VisitPindrelcom1", QStringLiteral("Visit &Pindrel"), [] {});
    VisitPindrelcom1->setEnabled(false);

    // PopupMenu1
    AddParagraph1 = MakeAction(this, "AddParagraph1", QStringLiteral("Paragraph"), [this] { AddParagraph1Click(); });
    AddParagraph1->setIcon(Paragraph1->icon());
    AddParagraph1->setToolTip(QStringLiteral("Add Paragraph"));
    AddLink3 = MakeAction(this, "AddLink3", QStringLiteral("Link"), [this] { AddLink3Click(); });
    AddLink3->setIcon(Link1->icon());
    AddLink3->setToolTip(QStringLiteral("Add Link"));
    AddImage2 = MakeAction(this, "AddImage2", QStringLiteral("Image"), [this] { AddImage2Click(); });
    AddImage2->setIcon(Image1->icon());
    AddImage2->setToolTip(QStringLiteral("Add Image"));
    // This pop-up item adds a page, like AddSubNode.
    AddLink1 = MakeAction(this, "AddLink1", QStringLiteral("Add Page"), [this] { AddSubNode->trigger(); });
    AddLink1->setIcon(AddSubNode->icon());
    Expand1 = MakeAction(this, "Expand1", QStringLiteral("Expand Nodes"), [this] { ExpandNodes->trigger(); });
    CollapseNodes1
        = MakeAction(this, "CollapseNodes1", QStringLiteral("Collapse Nodes"), [this] { CollapseNodes1Click(); });
    Delete1 = MakeAction(this, "Delete1", QStringLiteral("Delete Node"), [this] { DeleteNode->trigger(); });
    Delete1->setIcon(DeleteNode->icon());
}

void TForm1::buildMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(New1);
    File1->addAction(Open1);
    File1->addAction(Save1);
    File1->addAction(SaveAs1);
    File1->addSeparator();
    File1->addAction(CreateWMLfiles1);
    File1->addSeparator();
    File1->addAction(ImportfromPindrelcom1);
    File1->addAction(PublishtoPindrelcom1);
    File1->addSeparator();
    File1->addAction(Exit1);

    Edit3 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    AddSubitem1 = Edit3->addMenu(QStringLiteral("Add Subitem"));
    AddSubitem1->setObjectName(QStringLiteral("AddSubitem1"));
    AddSubitem1->addAction(AddSubNode1);
    AddSubitem1->addAction(Paragraph1);
    AddSubitem1->addAction(Link1);
    AddSubitem1->addAction(Image1);
    Edit3->addAction(ExpandNodes1);
    Edit3->addAction(CollapseNodes2);
    Edit3->addSeparator();
    Edit3->addAction(DBTabSaveData1);

    Tools1 = MainMenu1->addMenu(QStringLiteral("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Tools1->addAction(Rebuild);
    Tools1->addSeparator();
    Tools1->addAction(CreatePindrelaccount1);
    Tools1->addAction(WMLSettings1);
    Tools1->addAction(Proxysettings1);

    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addAction(About1);
    Help1->addAction(VisitPindrelcom1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddSubitem2 = PopupMenu1->addMenu(QStringLiteral("Add Subitem"));
    AddSubitem2->setObjectName(QStringLiteral("AddSubitem2"));
    AddSubitem2->addAction(AddParagraph1);
    AddSubitem2->addAction(AddLink3);
    AddSubitem2->addAction(AddImage2);
    PopupMenu1->addAction(AddLink1);
    PopupMenu1->addAction(Expand1);
    PopupMenu1->addAction(CollapseNodes1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Delete1);
}

void TForm1::buildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The tool bar cannot be hidden from a menu, and NoContextMenu stops the main window from
    // offering its tool bar list on a right click.
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Names the button the tool bar created for each action, so the button can be found by name
    // like the other widgets.
    const auto button = [this](const char *name, QAction *action) {
        ToolBar1->addAction(action);
        if (QWidget *widget = ToolBar1->widgetForAction(action))
            widget->setObjectName(QLatin1String(name));
    };
    button("ToolButton1", New1);
    button("ToolButton5", Load);
    button("ToolButton4", Save);
    ToolBar1->addSeparator();
    button("ToolButton23", ImportfromPindrelcom1);
    button("ToolButton22", PublishtoPindrelcom1);
    button("ToolButton24", Rebuild);
    ToolBar1->addSeparator();
    button("ToolButton2", AddSubNode);
    button("ToolButton3", AddParagraph1);
    button("ToolButton7", AddLink3);
    button("ToolButton19", AddImage2);
    ToolBar1->addSeparator();
    button("ToolButton20", DeleteNode);
}

void TForm1::buildClientArea()
{
    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    setCentralWidget(Splitter2);

    Tree1 = new SiteTreeView(Splitter2);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setMinimumWidth(80);
    Splitter2->addWidget(Tree1);

    // The page control as designed: the editor area on its "Data" page, the
    // database controls on "Database". The start-up moves the editor area
    // onto the window and hides the page control.
    Pagec = new QTabWidget(this);
    Pagec->setObjectName(QStringLiteral("Pagec"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    Pagec->addTab(TabSheet1, QStringLiteral("Data"));
    Pagec->addTab(TabSheet3, QStringLiteral("Database"));
    // Changing the tab clears any status message left over from the previous tab.
    connect(Pagec, &QTabWidget::currentChanged, this, [this] { SetStatusText(QString()); });

    Panel1 = new QFrame(TabSheet1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(4, 0, 2, 2);
    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    panel1Layout->addWidget(Splitter1);

    Panel2 = new QFrame(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumSize(160, 120);
    frPage1 = new TfrPage(Panel2);
    frParagraph1 = new TfrParagraph(Panel2);
    frLink1 = new TfrLink(Panel2);
    frImage1 = new TfrImage(Panel2);
    frParagraph1->hide();
    frLink1->hide();
    frImage1->hide();
    // The four frames share Panel2 without a layout; the event filter resizes them along with it.
    Panel2->installEventFilter(this);
    Splitter1->addWidget(Panel2);

    // The field list of a node bound to a table; shown only for such nodes.
    Panel3 = new QFrame(Splitter1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->hide();
    Splitter1->addWidget(Panel3);
    // When the splitter grows, the extra width goes to the editor pane rather than to the field
    // list.
    Splitter1->setStretchFactor(0, 1);

    Panel4 = new QFrame(TabSheet1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    CheckBoxExclude = new QCheckBox(QStringLiteral("Do not include in WML"), Panel4);
    CheckBoxExclude->setObjectName(QStringLiteral("CheckBoxExclude"));
    auto *panel4Layout = new QHBoxLayout(Panel4);
    panel4Layout->addWidget(CheckBoxExclude);
    panel4Layout->addStretch();

    auto *sheetLayout = new QVBoxLayout(TabSheet1);
    sheetLayout->addWidget(Panel1, 1);
    sheetLayout->addWidget(Panel4);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(StatusPanel, 1);

    // accept stays false unless Tree1DragOver returns, and false refuses the drop.
    Tree1->DragOver = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        bool accept = false;
        Guarded([&] { accept = Tree1DragOver(target, ctrl, fromTreeView); });
        return accept;
    };
    Tree1->DragDrop = [this](QTreeWidgetItem *target, bool ctrl, bool fromTreeView) {
        Guarded([&] { Tree1DragDrop(target, ctrl, fromTreeView); });
    };
    Tree1->EndDrag = [this] { Guarded([this] { Tree1EndDrag(); }); };
    // Only the Delete key is taken, and it deletes the selected node; every other key is reported
    // as not handled.
    Tree1->KeyDown = [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Delete)
            return false;
        Guarded([this] { DeleteNodeExecute(); });
        return true;
    };
    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // The old node's frames are saved before CurrentNode moves on and the new node's frames
        // are shown. In the other order, the old node's edits would be written into the new node's
        // record.
        Guarded([&] {
            Tree1Changing();
            Tree1Change(current);
        });
    });
    connect(Tree1, &QTreeWidget::itemClicked, this, [this] { Guarded([this] { Tree1Click(); }); });
    connect(Tree1, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { Tree1DblClick(); }); });
    // pos is in viewport coordinates, hence the mapping through the viewport.
    connect(Tree1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu1->popup(Tree1->viewport()->mapToGlobal(pos)); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Size changes of Panel2 set the frames' geometry; the event still goes on to the base class.
    if (watched == Panel2 && event->type() == QEvent::Resize)
        Panel2Resize();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Start-up and ending

void TForm1::FormCreate()
{
    AnnounceState = 0;
    SettingsFormReady = 0;
    // The handle stays valid until FormDestroy frees it.
    ToolkitHandle = WapInit();
    CurrentNode = nullptr;
    AppDir = AppDirectory();
    PrepareAppFolders(AppDir);
    // Starts a new site: default WML settings, an empty tree and one root page, marked as saved.
    New1Click();
    setWindowTitle(kCaption);

    // The Database tab is hidden, and Panel1, the editor area, moves beside the tree; adding it to
    // Splitter2 takes it off TabSheet1. The sizes 201 and 399 add up to the 600 given to resize.
    Pagec->setTabVisible(Pagec->indexOf(TabSheet3), false);
    Splitter2->addWidget(Panel1);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({201, 399});
    Pagec->hide();

    // The proxy settings are read in a separate guarded call, once the window is complete.
    Guarded([this] {
        const ProxySettings proxy = ReadSettingsFile(AppDir + QLatin1String(kSettingsFileName));
        ProxyAddress = proxy.Address;
        ProxyPort = proxy.Port;
        ProxyUsername = proxy.Username;
        ProxyPassword = proxy.Password;
    });
}

void TForm1::FormDestroy()
{
    // Set first, so the destructor does not run this again.
    m_destroyed = true;
    WapFree(ToolkitHandle);
    ProxySettings proxy;
    proxy.Address = ProxyAddress;
    proxy.Port = ProxyPort;
    proxy.Username = ProxyUsername;
    proxy.Password = ProxyPassword;
    WriteSettingsFile(AppDir + QLatin1String(kSettingsFileName), proxy);
}

bool TForm1::FormClose()
{
    return ConfirmSaveChanges();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // close stays false unless FormClose returns, and the window then stays open.
    bool close = false;
    Guarded([&] { close = FormClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    // Each dialog item does nothing while its form does not exist.
    if (Form4)
        desktop().execDialog(Form4);
}

void TForm1::WMLSettings1Click()
{
    if (!Form5)
        return;
    connectSettingsForm();
    desktop().execDialog(Form5);
}

void TForm1::Proxysettings1Click()
{
    if (Form8)
        EditProxySettings(*Form8, ProxyAddress, ProxyPort, ProxyUsername, ProxyPassword);
}

void TForm1::connectSettingsForm()
{
    // A change of the WML settings is a change of the site: it is saved with
    // it, so closing must ask before it is lost.
    if (m_settingsConnected || !Form5)
        return;
    connect(Form5, &TForm5::settingsChanged, this, [this] { Saved = 0; });
    m_settingsConnected = true;
}

// ---------------------------------------------------------------------------
// Project commands

bool TForm1::ConfirmSaveChanges()
{
    // There is nothing to lose when the site is saved, or when it has no file and an empty tree.
    if (Saved == 1 || (ProjectFile.isEmpty() && Tree1->topLevelItemCount() == 0))
        return true;
    const QMessageBox::StandardButton answer
        = desktop().message(this, kCaption, QStringLiteral("Do you want to save changes?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes saves, and lets the caller go on only if the save went through; cancelling the file
    // dialog leaves Saved below 1. Cancel, or any answer but No, stops the caller.
    if (answer == QMessageBox::Yes) {
        SaveExecute();
        return Saved == 1;
    }
    return answer == QMessageBox::No;
}

void TForm1::New1Click()
{
    if (!ConfirmSaveChanges())
        return;
    // The order matters. Clearing the tree also clears CurrentNode, so AddSubNodeExecute adds a
    // top-level "MainMenu" root rather than a child. It also marks the site as changed, so Saved
    // is set afterwards.
    setWmlDefaults();
    ClearNodesExecute();
    AddSubNodeExecute();
    Saved = 1;
    // An empty ProjectFile makes the next Save ask for a name.
    ProjectFile.clear();
}

void TForm1::LoadExecute()
{
    if (!ConfirmSaveChanges())
        return;
    // The node being edited stays current until another site replaces it:
    // a cancelled or failed Open loses nothing typed into the editors.
    QString name = desktop().openFileName(this, QStringLiteral("Open"), ProjectFile, kOpenFilter);
    if (name.isEmpty())
        return;
    // A name typed without an extension that names no existing file gets ".wme": "site" becomes
    // "site.wme" unless a file "site" exists.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
        name += QLatin1Char('.') + kProjectExtension;
    LoadProject(name);
    // ProjectFile changes only after the load has returned, so a failed load keeps the old name.
    ProjectFile = name;
}

void TForm1::SaveExecute()
{
    // With no file name the save dialog asks, offering m_saveDialogFileName; cancelling returns
    // with Saved unchanged.
    if (ProjectFile.isEmpty()) {
        const QString name = desktop().saveFileName(
            this, QStringLiteral("Save As"), m_saveDialogFileName, kSaveFilter, kProjectExtension);
        if (name.isEmpty())
            return;
        m_saveDialogFileName = name;
        ProjectFile = name;
    }
    SiteTextOptions options;
    options.protectPassword = true;
    const QString text = siteText(options);
    // Every line end becomes CR LF, and the file ends with one: "a\nb\n" and "a\r\nb" both give
    // "a\r\nb\r\n". split leaves an empty last piece after a final break, and that piece is
    // dropped so the break is not doubled.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString file;
    for (const QString &line : std::as_const(lines))
        file += line + QLatin1String("\r\n");
    // On failure AppError is thrown and Saved stays as it was.
    if (!WriteFileReplacing(ProjectFile, file.toUtf8()))
        throw AppError(QStringLiteral("Cannot create file %1").arg(ProjectFile));
    Saved = 1;
}

void TForm1::SaveAs1Click()
{
    // Clearing ProjectFile makes SaveExecute ask, offering the current file as the name.
    m_saveDialogFileName = ProjectFile;
    ProjectFile.clear();
    SaveExecute();
}

// ---------------------------------------------------------------------------
// Site text

SiteHeader TForm1::CurrentHeader() const
{
    SiteHeader header;
    header.DBName = DBName;
    header.DBUser = DBUser;
    header.DBPassword = DBPassword;
    // Without Form5 the WML settings keep their default-constructed values.
    if (Form5)
        Form5->getWmlSettings(header);
    return header;
}

void TForm1::applyHeader(const SiteHeader &header)
{
    DBName = header.DBName;
    DBUser = header.DBUser;
    DBPassword = header.DBPassword;
    if (Form5)
        Form5->setWmlSettings(header);
}

void TForm1::setWmlDefaults()
{
    if (Form5)
        Form5->SetDefaults();
}

QString TForm1::siteText(const SiteTextOptions &given)
{
    // The editors are copied into the current record first, so the text includes whatever is being
    // typed.
    SaveNodeEditors();
    SiteTextOptions options = given;
    // The project's folder with a trailing "/", or empty for a site that has never been saved.
    options.projectFolder
        = ProjectFile.isEmpty() ? QString() : QFileInfo(ProjectFile).absolutePath() + QLatin1Char('/');
    const QString text = ::BuildSiteText(CurrentHeader(), TreeSiteOrder(Tree1), options);
    // The writer completes the path of an image without a folder; the image
    // editor shows the path the record now holds.
    if (CurrentNode) {
        const TNData *record = NodeData(CurrentNode);
        if (record && record->IsImage && frImage1->Edit1->text() != record->Title)
            frImage1->Edit1->setText(record->Title);
    }
    return text;
}

QString TForm1::BuildSiteText(bool publish, const std::function<void(const QString &)> &convertImages,
    const std::function<bool(const QString &)> &uploadImage)
{
    // Used for building and publishing rather than for Save: the publish flag and both callbacks
    // are passed on to the site text writer.
    SiteTextOptions options;
    options.publish = publish;
    options.tempFolder = AppDir + QLatin1String("Temp/");
    options.convertImages = convertImages;
    options.uploadImage = uploadImage;
    return siteText(options);
}

void TForm1::LoadProject(const QString &fileName)
{
    const QString statusBefore = StatusText();
    SetStatusText(QStringLiteral("Loading..."));
    // The whole file is read and checked before anything of the open site
    // changes: a file that cannot be read leaves the site as it was.
    LoadedSite site;
    try {
        site = LoadProjectFile(fileName);
    } catch (...) {
        // The previous status text comes back and the failure goes on to the caller, with the open
        // site untouched.
        SetStatusText(statusBefore);
        throw;
    }
    // From here the old site is replaced. CurrentNode is cleared before the tree, so the editors,
    // which still show the old node, are saved into nothing.
    CurrentNode = nullptr;
    ClearNodesExecute();
    // Defaults come first, so the settings form starts fresh before the loaded header fills it.
    setWmlDefaults();
    applyHeader(site.header);
    FillTree(Tree1, site);
    Saved = 1;
    SetStatusText(QStringLiteral("Done."));
    if (QTreeWidgetItem *first = Tree1->topLevelItem(0)) {
        first->setExpanded(true);
        // Cleared again just before the selection so that Tree1Changing copies nothing, because
        // the frames still hold the old site's text; selectNode then shows the first node.
        CurrentNode = nullptr;
        selectNode(first);
    }
}

// ---------------------------------------------------------------------------
// Node records

TNData *TForm1::GetNodeData(QTreeWidgetItem *node)
{
    // Only when no node is given and none is current does the tree's current item stand in, and it
    // then becomes CurrentNode. A null node while another node is current gives nullptr.
    if (!node && !CurrentNode) {
        node = Tree1->currentItem();
        CurrentNode = node;
    }
    if (!node)
        return nullptr;
    return &EnsureNodeData(node);
}

QTreeWidgetItem *TForm1::FindNodeByData(const TNData *data) const
{
    // A linear search in tree order, comparing record addresses; nullptr when no node holds data.
    for (QTreeWidgetItem *node : NodesInOrder(Tree1)) {
        if (NodeData(node) == data)
            return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Site tree

void TForm1::selectNode(QTreeWidgetItem *node)
{
    // Here the pair of calls the signal would make is run by hand, so the editors are still
    // reloaded from the record.
    if (Tree1->currentItem() == node) {
        // Selecting the node already selected reports no change.
        Tree1Changing();
        Tree1Change(node);
    } else {
        Tree1->setCurrentItem(node);
    }
}

void TForm1::ClearNodesExecute()
{
    // CurrentNode is cleared before the tree, so no selection signal during clear() saves editors
    // into a deleted node. It is cleared again afterwards, because Tree1Change sets it from such a
    // signal.
    PreviewPage.clear();
    CurrentNode = nullptr;
    Tree1->clear();
    CurrentNode = nullptr;
}

void TForm1::focusPageTitle()
{
    // Only while the window and the page frame are visible; during start-up nothing is focused.
    if (isVisible() && frPage1->isVisible()) {
        frPage1->Edit1->setFocus();
        frPage1->Edit1->selectAll();
    }
}

void TForm1::AddSubNodeExecute()
{
    Saved = 0;
    // With a current node the new page becomes its child; without one it becomes the top-level
    // root named "MainMenu".
    QTreeWidgetItem *node = CurrentNode ? InsertNewNode(Tree1, CurrentNode, QStringLiteral("Enter title here..."))
                                        : InsertNewNode(Tree1, nullptr, QStringLiteral("MainMenu"));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    // The record's title starts as the caption InsertNewNode gave the item.
    data.Title = node->text(0);
    selectNode(node);
    // Set explicitly whichever way selectNode went, so the focus below and later commands act on
    // the new node.
    CurrentNode = node;
    focusPageTitle();
}

void TForm1::AddParagraph1Click()
{
    // A paragraph, link or image needs a parent node. The tree's current item is used when
    // CurrentNode is empty, and with neither, nothing is added.
    if (!CurrentNode)
        CurrentNode = Tree1->currentItem();
    if (!CurrentNode)
        return;
    Saved = 0;
    QTreeWidgetItem *node = InsertNewNode(Tree1, CurrentNode, QStringLiteral("Enter text ..."));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    data.IsParagraph = true;
    selectNode(node);
    CurrentNode = node;
    // The editor gets focus only while the page control is on its Data page.
    if (Pagec->currentIndex() == 0)
        frParagraph1->Memo1->setFocus();
}

void TForm1::AddLink3Click()
{
    if (!CurrentNode)
        CurrentNode = Tree1->currentItem();
    if (!CurrentNode)
        return;
    Saved = 0;
    QTreeWidgetItem *node = InsertNewNode(Tree1, CurrentNode, QStringLiteral("Title"));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Enter title here...");
    // A new link starts with no target page and a URL left to complete.
    data.Text = QStringLiteral("http://");
    data.IsLink = true;
    selectNode(node);
    CurrentNode = node;
    if (Pagec->currentIndex() == 0) {
        frLink1->Edit1->setFocus();
        frLink1->Edit1->selectAll();
    }
}

void TForm1::AddImage2Click()
{
    if (!CurrentNode)
        CurrentNode = Tree1->currentItem();
    if (!CurrentNode)
        return;
    Saved = 0;
    QTreeWidgetItem *node = InsertNewNode(Tree1, CurrentNode, QStringLiteral("Select image..."));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Select image...");
    data.IsImage = true;
    selectNode(node);
    CurrentNode = node;
    if (Pagec->currentIndex() == 0)
        frImage1->Edit1->setFocus();
}

void TForm1::ExpandNodesExecute()
{
    for (int i = 0; i < Tree1->topLevelItemCount(); ++i)
        ExpandAll(Tree1->topLevelItem(i), true);
}

void TForm1::CollapseNodes1Click()
{
    for (int i = 0; i < Tree1->topLevelItemCount(); ++i)
        ExpandAll(Tree1->topLevelItem(i), false);
}

void TForm1::DeleteNodeExecute()
{
    QTreeWidgetItem *selected = Tree1->currentItem();
    // If nothing is selected, or the first top-level node (the root) is selected, nothing is
    // deleted.
    if (!selected || selected == Tree1->topLevelItem(0))
        return;
    // CurrentNode is cleared first, so the selection moving off the removed node saves no editors
    // into it. UnlinkTargetsInto runs while the branch is still in the tree, before RemoveNode.
    CurrentNode = nullptr;
    UnlinkTargetsInto(Tree1, selected);
    RemoveNode(selected);
    // If no selection signal set a new CurrentNode, the item now current is selected so that its
    // editors are shown.
    if (!CurrentNode && Tree1->currentItem())
        selectNode(Tree1->currentItem());
    Tree1->viewport()->update();
    Saved = 0;
}

void TForm1::Tree1Changing()
{
    // Saves the old node's editors before the selection moves; with no current node there is
    // nothing to save.
    if (CurrentNode)
        SaveNodeEditors();
}

void TForm1::Tree1Change(QTreeWidgetItem *node)
{
    CurrentNode = node;
    ShowNodeEditors();
}

void TForm1::Tree1Click()
{
    // A click only adopts the tree's current item while CurrentNode is empty; a real selection
    // change goes through currentItemChanged.
    if (!CurrentNode && Tree1->currentItem())
        CurrentNode = Tree1->currentItem();
}

void TForm1::Tree1DblClick()
{
    // Switches to the Data page and focuses the text of a page title or a paragraph; for links and
    // images it only switches.
    Pagec->setCurrentIndex(0);
    if (!CurrentNode)
        CurrentNode = Tree1->currentItem();
    if (!CurrentNode)
        return;
    const TNData &data = EnsureNodeData(CurrentNode);
    if (data.IsParagraph)
        frParagraph1->Memo1->setFocus();
    else if (!data.IsLink && !data.IsImage)
        frPage1->Edit1->setFocus();
}

bool TForm1::Tree1DragOver(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    // A status text, when DragOverDecision gives one, is shown during the drag, and Tree1EndDrag
    // clears it.
    const DragOverResult result = DragOverDecision(fromTreeView, CurrentNode, target, ctrl);
    if (result.status)
        SetStatusText(*result.status);
    return result.accept;
}

void TForm1::Tree1DragDrop(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    // Only drops of the current node from the tree itself are handled.
    if (!CurrentNode || !target || !fromTreeView)
        return;
    // What the editors hold goes into the record before it moves with its
    // node, so nothing typed is lost by a move.
    SaveNodeEditors();
    QTreeWidgetItem *dragged = CurrentNode;
    // CurrentNode stays empty while the node moves, so no selection signal raised by the move
    // saves editors into it; a refused move restores it.
    CurrentNode = nullptr;
    if (!MoveNode(dragged, target, ctrl)) {
        CurrentNode = dragged;
        return;
    }
    CurrentNode = nullptr;
    // Afterwards the drop target becomes current and its editors are shown.
    selectNode(target);
    Saved = 0;
}

void TForm1::Tree1EndDrag()
{
    SetStatusText(QString());
}

// ---------------------------------------------------------------------------
// Node editors

TNData *TForm1::EditedRecord()
{
    return GetNodeData(CurrentNode);
}

void TForm1::RefreshNodeCaption(TNData *record)
{
    if (!CurrentNode || !record)
        return;
    const QString caption = NodeCaption(*record);
    // The caption is set only when it differs, so an unchanged record leaves the item alone.
    if (caption != CurrentNode->text(0))
        CurrentNode->setText(0, caption);
}

void TForm1::SaveNodeEditors()
{
    if (!CurrentNode)
        return;
    // The result is non-null because CurrentNode is set. The kind flags pick the frame whose
    // fields fill Title and Text, and a record with none of them is a page.
    TNData *data = GetNodeData(CurrentNode);
    if (data->IsImage) {
        data->Title = frImage1->Edit1->text();
        data->Text = frImage1->Edit2->text();
        // The image preview follows the path just taken from the editor.
        frImage1->LoadPreview();
    } else if (data->IsParagraph) {
        data->Text = MemoRecordText(frParagraph1->Memo1);
    } else if (data->IsLink) {
        data->Title = frLink1->Edit1->text();
        data->Text = frLink1->Edit2->text();
    } else {
        data->Title = frPage1->Edit1->text();
        data->Text = MemoRecordText(frPage1->Memo1);
    }
    CurrentNode->setText(0, NodeCaption(*data));
    // The text format (style, size, alignment) stays as the record holds it
    // until the format bar edits it.
    data->Hidden = CheckBoxExclude->isChecked();
}

void TForm1::ShowNodeEditors()
{
    // Falls back to the tree's current item, and shows nothing when there is none.
    if (!CurrentNode)
        CurrentNode = Tree1->currentItem();
    if (!CurrentNode)
        return;
    TNData *data = GetNodeData(CurrentNode);
    // Each frame is shown for its own kind and hidden otherwise; the page frame serves a record
    // with no kind flag.
    const bool page = !data->IsImage && !data->IsParagraph && !data->IsLink;
    frPage1->setVisible(page);
    frParagraph1->setVisible(data->IsParagraph);
    frImage1->setVisible(data->IsImage);
    frLink1->setVisible(data->IsLink);
    CheckBoxExclude->setChecked(data->Hidden);

    if (data->IsImage) {
        frImage1->Edit1->setText(data->Title);
        frImage1->Edit2->setText(data->Text);
        frImage1->LoadPreview();
    } else if (data->IsParagraph) {
        frParagraph1->Memo1->setPlainText(RecordTextToEditor(data->Text));
    } else if (data->IsLink) {
        // A link to a page of the site shows that page's title and a fixed note in place of a URL,
        // with CheckBox1 checked. Any other link shows its own title and URL.
        if (data->LinkTarget) {
            frLink1->Edit1->setText(data->LinkTarget->Title);
            frLink1->Edit2->setText(QStringLiteral("(Link to internal page)"));
            frLink1->CheckBox1->setChecked(true);
        } else {
            frLink1->Edit1->setText(data->Title);
            frLink1->Edit2->setText(data->Text);
            frLink1->CheckBox1->setChecked(false);
        }
        frLink1->LoadLinkTree();
    } else {
        frPage1->Edit1->setText(data->Title);
        frPage1->Memo1->setPlainText(RecordTextToEditor(data->Text));
    }
}

void TForm1::Panel2Resize()
{
    // All frames get the same rectangle, 1 pixel in from each side and 6 from the top: a 200 by
    // 150 panel gives (1, 6, 198, 144).
    const QRect place(1, 6, Panel2->width() - 2, Panel2->height() - 6);
    for (QWidget *frame : {static_cast<QWidget *>(frPage1), static_cast<QWidget *>(frParagraph1),
             static_cast<QWidget *>(frLink1), static_cast<QWidget *>(frImage1)})
        frame->setGeometry(place);
}

void TForm1::frImage1Button1Click()
{
    frImage1->Button1Click();
}

// ---------------------------------------------------------------------------
// Status bar

void TForm1::SetStatusText(const QString &text)
{
    StatusPanel->setText(text);
    // Repainting at once makes texts such as "Loading..." appear before a long call returns to the
    // event loop.
    if (StatusPanel->isVisible())
        StatusPanel->repaint();
}

QString TForm1::StatusText() const
{
    return StatusPanel->text();
}
