// The link editor: title and address of an external link; an internal link
// shows its target page, greyed, with the site's pages below. It works on the
// record it is given and tells its owner what happened through signals; the
// site tree it lists the pages of is given when it is made.
#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
struct TNData;

class LinkEditor : public QFrame
{
    Q_OBJECT
public:
    LinkEditor(const QTreeWidget *siteTree, QWidget *parent = nullptr);

    // Makes the record the one typing changes (nullptr: none) and shows it.
    void showRecord(TNData *record);
    // Forgets the record without touching the controls (its node is going).
    void releaseRecord() { m_record = nullptr; }
    // Puts the title and the address as typed into a record.
    void saveTo(TNData &record) const;
    void focusTitle(bool selectAll);
    // A field placeholder at the end of the title.
    void appendToTitle(const QString &text);

    void Edit1Change();
    void Edit1KeyDown(QObject *control, int key);
    // Shows the address side or the page side and rebuilds the page tree.
    void LoadLinkTree();

signals:
    // The record's caption may have changed with what was typed.
    void captionChanged(TNData *record);
    void siteModified();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item);

    const QTreeWidget *m_siteTree;
    TNData *m_record = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QCheckBox *m_internalCheck = nullptr;
    QTreeWidget *m_pageTree = nullptr;
};
