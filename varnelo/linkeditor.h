// The link editor: title and address of an external link; an internal link
// shows its target page, greyed, and the target is chosen in the site's pages
// below. It works on the record it is given and tells its owner what happened
// through signals; the site tree it lists the pages of is given when it is
// made. The page list names the site's nodes by persistent indexes into the
// site tree and follows every change of the tree's structure, so it never
// lists a page that has left the tree nor leads a link to one.
#pragma once

#include "editorframe.h"

#include <QPointer>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class DeepTreeWidget;
class QTreeWidget;
class QTreeWidgetItem;
class LinkCheckBox;
struct NodeRecord;

class LinkEditor : public EditorFrame
{
    Q_OBJECT
public:
    LinkEditor(const DeepTreeWidget *siteTree, QWidget *parent = nullptr);
    // How wide a link editor must be for the whole format bar beside its
    // title's caption, known before one is made.
    static int widthForToolBarBeforeMade(const QToolBar *bar);

    // Makes the record the one typing changes (nullptr: none, and the page
    // list is emptied) and shows it: an internal link with its target's
    // title, "(Link to internal page)", both greyed, and the box checked.
    // Showing marks nothing modified, and setting the box does not act as a
    // click.
    void showRecord(NodeRecord *record);
    // Forgets the record and the page list (the nodes are going) without
    // touching the other controls.
    void releaseRecord();
    // Puts the title and the address as typed into a record.
    void saveTo(NodeRecord &record) const;
    void focusTitle(bool selectAll);
    // A field placeholder at the end of the title.
    void appendToTitle(const QString &text);

    void storeTitle();
    void editKeyPressed(QObject *control, int key);
    // Shows the address side or the page side and, unless a click in the
    // page list is being handled, rebuilds the page list.
    void loadLinkTree();
    // A change of "Internal link": acts only when a mouse click made it.
    void internalLinkToggled();
    // A click in the page list.
    void choosePage();

signals:
    // The link's target was set or removed: the editors are to be shown again
    // from the record.
    void targetChanged();

protected:
    void toolBarAttached() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Stores the chosen target page (or none) and has the editors shown
    // again; fromCheckBox: the box, not the page list, called.
    void storeLinkTarget(bool fromCheckBox);
    // The site's pages into the page list, the link's target selected.
    void fillPageList();
    void addChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item);
    // After nodes came into the site tree or left it: the list of a shown
    // link is made again, any other list emptied.
    void followSiteTree();
    // The site node an entry of the page list stands for; nullptr once that
    // node has left the tree.
    QTreeWidgetItem *pageNode(const QTreeWidgetItem *item) const;

    QPointer<const DeepTreeWidget> m_siteTree;
    NodeRecord *m_record = nullptr;
    // Set by a mouse press on the box, cleared by the click that follows or
    // when the button goes up without one: tells the user's click from a
    // change the program or the keyboard made.
    bool m_userClicked = false;
    // True only while the editors are shown again for a click in the page
    // list: the list, and the clicked page, stay as they are.
    bool m_keepTree = false;
    // The title and address of an external link while the user makes it
    // internal, from the click that checked the box until the record is left
    // or the box is unchecked.
    std::optional<std::pair<QString, QString>> m_externalBefore;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    LinkCheckBox *m_internalCheck = nullptr;
    QTreeWidget *m_pageTree = nullptr;
};
