/*
 * Builds the link editor: title and URL fields, a disabled "Internal link" box and a disabled page
 * tree. Title edits are copied into the edited record's Title and refresh its caption. Key presses
 * in either field clear Form1's Saved flag, and Enter in the title moves focus to the URL.
 * LoadLinkTree rebuilds TreeView1 as a copy of Form1's Tree1 without its leaf records, tags each
 * item with its record's address and selects the item whose record is the current node's
 * LinkTarget.
 */
#include "frLink1.h"

#include "Unit1.h"
#include "apperror.h"
#include "sitetree.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
// Holds a record's address as a quintptr, so items can be matched against LinkTarget by plain
// integer comparison.
constexpr int kRecordRole = Qt::UserRole + 1;
}

TfrLink::TfrLink(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frLink1"));
    Label1 = new QLabel(QStringLiteral("Page title"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("URL"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Internal link"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Choosing a target page is not offered yet: the box and the page tree
    // show the link as it is.
    CheckBox1->setEnabled(false);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing in this file enables the box or the tree again.
    TreeView1->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addSpacing(4);
    layout->addWidget(Label2);
    layout->addWidget(Edit2);
    layout->addWidget(CheckBox1);
    layout->addWidget(TreeView1, 1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Guarded([this] { Edit1Change(); }); });
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void TfrLink::Edit1Change()
{
    TNData *record = Form1 ? Form1->EditedRecord() : nullptr;
    if (!record)
        return;
    record->Title = Edit1->text();
    Form1->RefreshNodeCaption(record);
}

void TfrLink::Edit1KeyDown(QObject *control, int key)
{
    if (Form1)
        Form1->Saved = 0;
    if (control == Edit1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
        Edit2->setFocus();
}

void TfrLink::LoadLinkTree()
{
    // A checked box disables both text fields; an unchecked one enables them.
    const bool internal = CheckBox1->isChecked();
    Edit1->setEnabled(!internal);
    Edit2->setEnabled(!internal);
    // The clear comes before the early return, so a site with no pages leaves the tree empty.
    TreeView1->clear();
    if (!Form1 || Form1->Tree1->topLevelItemCount() == 0)
        return;
    // Only the first top-level item of Tree1 and what lies below it are copied.
    QTreeWidgetItem *root = Form1->Tree1->topLevelItem(0);
    auto *top = new QTreeWidgetItem(TreeView1, QStringList {root->text(0)});
    AddChildNodes(root, top);
    const TNData *record = Form1->CurrentNode ? NodeData(Form1->CurrentNode) : nullptr;
    // Without a link target only the top level is expanded and nothing is selected.
    if (!record || !record->LinkTarget) {
        top->setExpanded(true);
        return;
    }
    TreeView1->expandAll();
    // Walks every item in tree order and selects the first match; with no match the tree stays
    // fully expanded with nothing selected.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, kRecordRole).value<quintptr>() == quintptr(record->LinkTarget)) {
            TreeView1->setCurrentItem(*it);
            break;
        }
    }
}

void TfrLink::AddChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item)
{
    // Every copied item, the top one included, gets its record's address before its children are
    // added.
    item->setData(0, kRecordRole, QVariant::fromValue(quintptr(Form1->GetNodeData(siteNode))));
    for (int i = 0; i < siteNode->childCount(); ++i) {
        QTreeWidgetItem *child = siteNode->child(i);
        // Records that IsLeaf accepts get no item of their own, and neither does anything below
        // them.
        if (IsLeaf(*Form1->GetNodeData(child)))
            continue;
        auto *added = new QTreeWidgetItem(item, QStringList {child->text(0)});
        AddChildNodes(child, added);
    }
}

bool TfrLink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { Edit1KeyDown(watched, key); });
    }
    return QFrame::eventFilter(watched, event);
}
