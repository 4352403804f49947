// The main window of the site builder: the site tree, the node editors, the
// menus, the tool bar and the status bar; the start-up and ending of the
// program's folders and settings; the project commands; the editing of the
// site tree.
#pragma once

#include "sitetext.h"
#include "tnode.h"

#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class SiteTreeView;
class TfrImage;
class TfrLink;
class TfrPage;
class TfrParagraph;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // State shared with the other windows.
    QString ProxyAddress;
    QString ProxyPort;
    QString ProxyUsername;
    QString ProxyPassword;
    qint32 AnnounceState = 0; // 0 none, 2 pending, 1 shown
    quint8 SettingsFormReady = 0; // 1 once the WML settings dialog exists
    QString PreviewPage;
    quint8 Saved = 0; // 1 = no unsaved changes
    QString AppDir; // with a trailing "/"
    QString ProjectFile; // empty while the site has no file
    QString DBName;
    QString DBUser;
    QString DBPassword;
    qint32 ToolkitHandle = 0;
    QTreeWidgetItem *CurrentNode = nullptr;

    // Components.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *File1 = nullptr;
    QMenu *Edit3 = nullptr;
    QMenu *Tools1 = nullptr;
    QMenu *Help1 = nullptr;
    QMenu *AddSubitem1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *AddSubitem2 = nullptr;
    QAction *New1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *CreateWMLfiles1 = nullptr;
    QAction *ImportfromPindrelcom1 = nullptr;
    QAction *PublishtoPindrelcom1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *AddSubNode1 = nullptr;
    QAction *Paragraph1 = nullptr;
    QAction *Link1 = nullptr;
    QAction *Image1 = nullptr;
    QAction *ExpandNodes1 = nullptr;
    QAction *CollapseNodes2 = nullptr;
    QAction *DBTabSaveData1 = nullptr;
    QAction *Rebuild = nullptr;
    QAction *CreatePindrelaccount1 = nullptr;
    QAction *WMLSettings1 = nullptr;
    QAction *Proxysettings1 = nullptr;
    QAction *About1 = nullptr;
    QAction *VisitPindrelcom1 = nullptr;
    QAction *AddParagraph1 = nullptr;
    QAction *AddLink3 = nullptr;
    QAction *AddImage2 = nullptr;
    QAction *AddLink1 = nullptr;
    QAction *Expand1 = nullptr;
    QAction *CollapseNodes1 = nullptr;
    QAction *Delete1 = nullptr;
    // ActionList1
    QAction *DeleteNode = nullptr;
    QAction *AddSubNode = nullptr;
    QAction *Save = nullptr;
    QAction *Load = nullptr;
    QAction *ClearNodes = nullptr;
    QAction *ExpandNodes = nullptr;

    QToolBar *ToolBar1 = nullptr;
    SiteTreeView *Tree1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QFrame *Panel1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    TfrPage *frPage1 = nullptr;
    TfrParagraph *frParagraph1 = nullptr;
    TfrLink *frLink1 = nullptr;
    TfrImage *frImage1 = nullptr;
    QTabWidget *Pagec = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QFrame *Panel4 = nullptr;
    QCheckBox *CheckBoxExclude = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel = nullptr; // the status bar's one panel

    // Start-up and ending.
    void FormCreate();
    void FormDestroy();
    bool FormClose(); // false: the close is refused
    void Exit1Click();
    void About1Click();
    void WMLSettings1Click();
    void Proxysettings1Click();

    // Project commands.
    void New1Click();
    void LoadExecute();
    void SaveExecute();
    void SaveAs1Click();
    bool ConfirmSaveChanges();

    // Site tree.
    void ClearNodesExecute();
    void AddSubNodeExecute();
    void AddParagraph1Click();
    void AddLink3Click();
    void AddImage2Click();
    void ExpandNodesExecute();
    void CollapseNodes1Click();
    void DeleteNodeExecute();
    void Tree1Changing();
    void Tree1Change(QTreeWidgetItem *node);
    void Tree1Click();
    void Tree1DblClick();
    bool Tree1DragOver(QTreeWidgetItem *target, bool ctrl, bool fromTreeView);
    void Tree1DragDrop(QTreeWidgetItem *target, bool ctrl, bool fromTreeView);
    void Tree1EndDrag();

    // Node records and the site text.
    TNData *GetNodeData(QTreeWidgetItem *node);
    QTreeWidgetItem *FindNodeByData(const TNData *data) const;
    // The site text; in publish mode images are converted into "Temp" and
    // handed to uploadImage (the publish dialog supplies both).
    QString BuildSiteText(bool publish, const std::function<void(const QString &folder)> &convertImages = {},
        const std::function<bool(const QString &path)> &uploadImage = {});
    // Replaces the site with the one in a project file; throws (with the
    // message the user sees) and leaves the open site as it was when the file
    // cannot be read.
    void LoadProject(const QString &fileName);
    SiteHeader CurrentHeader() const;

    // Node editors.
    void SaveNodeEditors();
    void ShowNodeEditors();
    void Panel2Resize();
    void frImage1Button1Click();
    // The record the editors change (the current node's; with no current node
    // the selection becomes current), nullptr when there is none.
    TNData *EditedRecord();
    // Sets the current node's caption from its record when it differs.
    void RefreshNodeCaption(TNData *record);

    // The first panel of the status bar.
    void SetStatusText(const QString &text);
    QString StatusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void connectSettingsForm();
    void applyHeader(const SiteHeader &header);
    void setWmlDefaults();
    QString siteText(const SiteTextOptions &options);
    void selectNode(QTreeWidgetItem *node);
    void focusPageTitle();

    bool m_destroyed = false;
    bool m_settingsConnected = false;
    QString m_saveDialogFileName; // the save dialog's file name, kept between runs
};

extern TForm1 *Form1;
