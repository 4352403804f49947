// The link editor: title and address of an external link; an internal link
// shows its target page, greyed, with the site's pages below.
#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TfrLink : public QFrame
{
    Q_OBJECT
public:
    explicit TfrLink(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;

    void Edit1Change();
    void Edit1KeyDown(QObject *control, int key);
    // Shows the address side or the page side and rebuilds the page tree.
    void LoadLinkTree();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item);
};
