// The main window of the site builder: the site tree, the node editors, the
// menus, the tool bar and the status bar; the start-up and ending of the
// program's folders and settings; the project commands; the editing of the
// site tree.
#pragma once

#include "databasesource.h"
#include "noderecord.h"
#include "serviceprotocol.h"
#include "settingsfile.h"
#include "sitedocument.h"
#include "sitetext.h"
#include "wmlsettings.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class DatabaseTab;
class EditorFrame;
class FieldList;
class ImageEditor;
class LinkEditor;
class PageEditor;
class ProgramDialogs;
class ParagraphEditor;
class QAction;
class QActionGroup;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QTreeWidgetItem;
class SiteTreeView;

class MainWindow : public QMainWindow, public SiteDocument
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The dialogs the window opens, made by start-up when first asked for;
    // until they are given (and once they are taken back with nullptr) their
    // commands do nothing.
    void setDialogs(ProgramDialogs *dialogs) { m_dialogs = dialogs; }

    // The site's WML settings (the WML settings dialog edits them), ready
    // from start-up on.
    WmlSettings &wmlSettings() { return m_wmlSettings; }
    bool wmlSettingsReady() const { return m_wmlSettings.isReady(); }

    // State the other windows (and the tests) read.
    bool isSaved() const { return m_saved; } // no unsaved changes
    void setSaved(bool saved) { m_saved = saved; }
    QString projectFile() const { return m_projectFile; } // empty while the site has no file
    void setProjectFile(const QString &fileName) { m_projectFile = fileName; }
    QString appDir() const { return m_appDir; } // with a trailing "/"
    qint32 toolkitHandle() const { return m_toolkitHandle; }
    const ProxySettings &proxySettings() const { return m_proxy; }
    // The remembered service login and the announcement state of the run;
    // the service dialogs are given it.
    ServiceSession &serviceSession() { return m_serviceSession; }
    void setProxySettings(const ProxySettings &proxy) { m_proxy = proxy; }
    // The data source of the site: name, user and password.
    QString dbName() const { return m_dbName; }
    QString dbUser() const { return m_dbUser; }
    QString dbPassword() const { return m_dbPassword; }
    void setDataSource(const QString &name, const QString &user, const QString &password);
    // The data source the project names opened, and its tables are the ones
    // nodes can be bound to.
    bool databaseOpen() const { return m_databaseOpen; }
    QTreeWidgetItem *currentNode() const { return m_currentNode; }
    void setCurrentNode(QTreeWidgetItem *node) { m_currentNode = node; }

    // Project commands.
    void newSite();
    void openProject();
    void saveProject();
    void saveAs();
    bool confirmSaveChanges();
    void editWmlSettings();

    // Site tree.
    void clearTree();
    void addPage();
    void addParagraph();
    void addLink();
    void addImage();
    void expandAll();
    void collapseAll();
    void deleteNode();
    void dropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView);
    void endNodeDrag();

    // Node records and the site text.
    NodeRecord *getNodeData(QTreeWidgetItem *node);
    QTreeWidgetItem *findNodeByData(const NodeRecord *data) const;
    // The site as the publish and retrieve dialogs see it.
    QString buildSiteText(bool publish, const std::function<bool(const QString &path)> &uploadImage) override;
    QString unsendableSiteProblem(int codePage) override;
    QString saveToChosenFile() override;
    void openProjectFile(const QString &fileName) override;
    // Replaces the site with the one in a project file; throws (with the
    // message the user sees) and leaves the open site as it was when the file
    // cannot be read.
    void loadProject(const QString &fileName);
    SiteHeader currentHeader() const;

    // Node editors: the record of the current node into the editor of its
    // kind, the format bar and the exclusion box, and back.
    void saveNodeEditors();
    void showNodeEditors();

    // WML files and the HTML preview.
    void createWmlFiles();
    // Writes the site's WML files into folder, the main page named after
    // name without its extension, and converts the site's images into it.
    void buildWML(const QString &folder, const QString &name);
    // The preview, leaving the modified flag as it was.
    void showPreview();
    void buildPreview();
    // The file name of the preview's main page in "Emulator" (empty until a
    // preview was built for this tree).
    QString previewPage() const { return m_previewPage; }

    // Database binding of pages.
    void selectDataSource();
    // Opens the project's data source and lists its tables; a source that
    // does not open is reported and stays the project's.
    void openDatabase();
    void showNodeBinding();
    void fillFieldsCombo();
    void storeNodeBinding();
    void updateDBControls();
    // The "Database" tab, made (hidden on the page control, as the window
    // keeps it) the first time its controls are needed, and filled then with
    // what they would have shown since the start.
    DatabaseTab *databaseTab();
    // Shows the field list with the placeholders of the node's table and of
    // its parent's, or hides it for a node without a table.
    void fillFieldList(QTreeWidgetItem *node);

    // The first panel of the status bar.
    void setStatusText(const QString &text);
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The program's caption, also the title of the window's message boxes.
    static QString caption();

    // Start-up and ending.
    // The program's folder and its "Emulator" and "Temp" folders; a problem
    // is shown in the error box.
    void prepareFolders();
    // The editor area beside the site tree; the page control hidden.
    void placeEditorArea();
    // The proxy settings from the settings file.
    void readSettings();
    // The proxy settings into the settings file, when the run ends (a file
    // that could not be read is left alone).
    void writeSettings();
    void exitProgram();
    void about();
    void editProxySettings();
    void publishSite();
    void retrieveSite();
    void visitServiceHomePage();
    void showAnnouncement();

    // Site tree events.
    void leaveCurrentNode();
    void enterNode(QTreeWidgetItem *node);
    void adoptSelectedNode();
    void focusNodeEditor();
    bool canDropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView);

    // Node editors.
    void placeEditors();
    // The field list, shown for the first time, at its designed width
    // beside editors that keep room for the whole format bar.
    void openFieldList();
    // The editors of paragraphs, links and images, made the first time a
    // node of their kind is shown (a new site shows only the page's).
    ParagraphEditor *paragraphEditor();
    LinkEditor *linkEditor();
    ImageEditor *imageEditor();
    void adoptEditor(EditorFrame *editor);
    // The editors' panel kept wide enough for the whole format bar beside
    // the editor's caption.
    void keepRoomForFormatBar(int editorWidth);
    void connectEditor(EditorFrame *editor);
    // Any of the format bar's buttons, after its state (and its group's)
    // changed.
    void applyFormat();
    void browseImage();

    // Database binding of pages.
    void connectDatabaseControls();
    void connectDatabaseTab();
    // The data source name into the tab's controls, or what stands in for
    // them.
    void showDataSourceName(const QString &name);
    void bindTable();
    // entry: the field list's selected entry, empty when none is.
    void insertField(const QString &entry);
    void editDatabaseProperties() { }
    // Tools > "Database...": the "Database" tab's controls for the current
    // node, in a dialog (the page control that holds them stays hidden).
    void editDatabaseBinding();
    // Sets the current node's caption from its record when it differs.
    void refreshNodeCaption(NodeRecord *record);
    // No editor keeps a record: the nodes are about to go.
    void releaseEditorRecords();
    // Runs a change that takes nodes out of the tree (a delete, a move, the
    // emptying of the tree): while it runs no node is current, no editor
    // keeps a record, and the tree's move of its current item is not
    // followed, so no editor or list is shown a node half gone. The caller
    // selects a node afterwards.
    void withNodesLeaving(const std::function<void()> &change);
    // Rows of the tree about to be removed: when they hold the current node,
    // the editors let go of its record before it goes, whichever way the
    // nodes leave.
    void releaseLeavingRows(const QModelIndex &parent, int first, int last);
    // The four editors, in the order they share their place.
    QList<QWidget *> editorFrames() const;

    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void buildFormatBar();
    void applyHeader(const SiteHeader &header);
    // forProjectFile: a data source password that could not be read is
    // written back as it was stored.
    QString siteText(const SiteTextOptions &options, bool forProjectFile = false);
    void selectNode(QTreeWidgetItem *node);
    void focusPageTitle();

    // State.
    ProxySettings m_proxy;
    ServiceSession m_serviceSession;
    // The settings file was there at start-up but could not be read: it is
    // not replaced at the end unless the user sets the proxy in this run.
    bool m_settingsFileUnread = false;
    QString m_previewPage;
    bool m_saved = false;
    QString m_appDir;
    QString m_projectFile;
    QString m_dbName;
    QString m_dbUser;
    QString m_dbPassword;
    bool m_databaseOpen = false;
    // The stored form of a data source password that could not be read: saved
    // with the site as it was, until a new password takes its place.
    QString m_dbUnreadablePassword;
    qint32 m_toolkitHandle = 0;
    QTreeWidgetItem *m_currentNode = nullptr;
    QString m_saveDialogFileName; // the save dialog's file name, kept between runs

    WmlSettings m_wmlSettings;
    // The dialogs, owned by the start-up (gone before this window).
    ProgramDialogs *m_dialogs = nullptr;
    QPointer<QDialog> m_databaseDialog; // Tools > "Database...", made when first used

    // Actions of the tree commands, shared by menus, tool bar and keys.
    QAction *m_deleteNodeAction = nullptr;
    QAction *m_addPageAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_clearNodesAction = nullptr;
    QAction *m_expandNodesAction = nullptr;
    QAction *m_editDBPropAction = nullptr;
    QAction *m_openFormDBSelectAction = nullptr;
    QAction *m_fillDBTabAction = nullptr;
    QAction *m_dbTabSaveDataAction = nullptr;
    // File menu.
    QAction *m_newAction = nullptr;
    QAction *m_fileOpenAction = nullptr;
    QAction *m_fileSaveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_createWmlFilesAction = nullptr;
    QAction *m_retrieveAction = nullptr;
    QAction *m_publishAction = nullptr;
    QAction *m_exitAction = nullptr;
    // Edit menu.
    QAction *m_editAddPageAction = nullptr;
    QAction *m_editAddParagraphAction = nullptr;
    QAction *m_editAddLinkAction = nullptr;
    QAction *m_editAddImageAction = nullptr;
    QAction *m_editExpandAction = nullptr;
    QAction *m_editCollapseAction = nullptr;
    QAction *m_editDeleteAction = nullptr;
    // Tools menu.
    QAction *m_previewAction = nullptr;
    QAction *m_createAccountAction = nullptr;
    QAction *m_wmlSettingsAction = nullptr;
    QAction *m_proxySettingsAction = nullptr;
    QAction *m_databaseAction = nullptr;
    // Help menu.
    QAction *m_aboutAction = nullptr;
    QAction *m_visitPindrelAction = nullptr;
    // The site tree's pop-up menu (the first three also on the tool bar).
    QAction *m_addParagraphAction = nullptr;
    QAction *m_addLinkAction = nullptr;
    QAction *m_addImageAction = nullptr;
    QAction *m_popupAddPageAction = nullptr;
    QAction *m_popupExpandAction = nullptr;
    QAction *m_popupCollapseAction = nullptr;
    QAction *m_popupDeleteAction = nullptr;

    QMenuBar *m_mainMenu = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_addSubitemMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_treePopupMenu = nullptr;
    QMenu *m_popupAddSubitemMenu = nullptr;
    QToolBar *m_toolBar = nullptr;

    SiteTreeView *m_siteTree = nullptr;
    QSplitter *m_treeSplitter = nullptr; // the tree beside the editor area
    QFrame *m_editorArea = nullptr;
    QSplitter *m_editorSplitter = nullptr; // the editors beside the field list
    QFrame *m_editorPanel = nullptr; // holds the four editors in one place
    FieldList *m_fieldList = nullptr; // shown for a node bound to a table
    PageEditor *m_pageEditor = nullptr;
    ParagraphEditor *m_paragraphEditor = nullptr;
    LinkEditor *m_linkEditor = nullptr;
    ImageEditor *m_imageEditor = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QWidget *m_dataSheet = nullptr;
    DatabaseTab *m_databaseTab = nullptr; // made when first needed
    // What the tab's controls hold while the tab is not made.
    BindingControls m_bindingControls;
    QFrame *m_excludePanel = nullptr;
    QCheckBox *m_excludeCheck = nullptr;
    // The format bar, docked onto the visible editor: style, size and
    // alignment of a page's or paragraph's text (only the alignment for an
    // image).
    QToolBar *m_formatBar = nullptr;
    QAction *m_boldAction = nullptr;
    QAction *m_italicAction = nullptr;
    QAction *m_underlineAction = nullptr;
    QAction *m_styleSeparator = nullptr;
    QActionGroup *m_fontSizeGroup = nullptr; // one button always down
    QAction *m_bigFontAction = nullptr;
    QAction *m_normalFontAction = nullptr;
    QAction *m_smallFontAction = nullptr;
    QAction *m_sizeSeparator = nullptr;
    QActionGroup *m_alignGroup = nullptr; // at most one button down
    QAction *m_leftAlignAction = nullptr;
    QAction *m_centerAction = nullptr;
    QAction *m_rightAlignAction = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusPanel = nullptr; // the status bar's one panel
};
