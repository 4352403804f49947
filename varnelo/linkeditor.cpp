#include "linkeditor.h"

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
constexpr int kRecordRole = Qt::UserRole + 1;
}

LinkEditor::LinkEditor(const QTreeWidget *siteTree, QWidget *parent) : QFrame(parent), m_siteTree(siteTree)
{
    setObjectName(QStringLiteral("frLink1"));
    m_titleLabel = new QLabel(QStringLiteral("Page title"), this);
    m_titleLabel->setObjectName(QStringLiteral("Label1"));
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("Edit1"));
    m_addressLabel = new QLabel(QStringLiteral("URL"), this);
    m_addressLabel->setObjectName(QStringLiteral("Label2"));
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("Edit2"));
    m_internalCheck = new QCheckBox(QStringLiteral("Internal link"), this);
    m_internalCheck->setObjectName(QStringLiteral("CheckBox1"));
    // Choosing a target page is not offered yet: the box and the page tree
    // show the link as it is.
    m_internalCheck->setEnabled(false);
    m_pageTree = new QTreeWidget(this);
    m_pageTree->setObjectName(QStringLiteral("TreeView1"));
    m_pageTree->setHeaderHidden(true);
    m_pageTree->setIndentation(19);
    m_pageTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pageTree->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_titleEdit);
    layout->addSpacing(4);
    layout->addWidget(m_addressLabel);
    layout->addWidget(m_addressEdit);
    layout->addWidget(m_internalCheck);
    layout->addWidget(m_pageTree, 1);

    connect(m_titleEdit, &QLineEdit::textChanged, this, [this] { Guarded([this] { Edit1Change(); }); });
    m_titleEdit->installEventFilter(this);
    m_addressEdit->installEventFilter(this);
}

void LinkEditor::showRecord(TNData *record)
{
    m_record = record;
    if (!record)
        return;
    if (record->LinkTarget) {
        m_titleEdit->setText(record->LinkTarget->Title);
        m_addressEdit->setText(QStringLiteral("(Link to internal page)"));
        m_internalCheck->setChecked(true);
    } else {
        m_titleEdit->setText(record->Title);
        m_addressEdit->setText(record->Text);
        m_internalCheck->setChecked(false);
    }
    LoadLinkTree();
}

void LinkEditor::saveTo(TNData &record) const
{
    record.Title = m_titleEdit->text();
    record.Text = m_addressEdit->text();
}

void LinkEditor::focusTitle(bool selectAll)
{
    m_titleEdit->setFocus();
    if (selectAll)
        m_titleEdit->selectAll();
}

void LinkEditor::appendToTitle(const QString &text)
{
    m_titleEdit->setText(m_titleEdit->text() + text);
}

void LinkEditor::Edit1Change()
{
    if (!m_record)
        return;
    m_record->Title = m_titleEdit->text();
    emit captionChanged(m_record);
}

void LinkEditor::Edit1KeyDown(QObject *control, int key)
{
    emit siteModified();
    if (control == m_titleEdit && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_addressEdit->setFocus();
}

void LinkEditor::LoadLinkTree()
{
    const bool internal = m_internalCheck->isChecked();
    m_titleEdit->setEnabled(!internal);
    m_addressEdit->setEnabled(!internal);
    m_pageTree->clear();
    if (m_siteTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *root = m_siteTree->topLevelItem(0);
    auto *top = new QTreeWidgetItem(m_pageTree, QStringList {root->text(0)});
    AddChildNodes(root, top);
    if (!m_record || !m_record->LinkTarget) {
        top->setExpanded(true);
        return;
    }
    m_pageTree->expandAll();
    for (QTreeWidgetItemIterator it(m_pageTree); *it; ++it) {
        if ((*it)->data(0, kRecordRole).value<quintptr>() == quintptr(m_record->LinkTarget)) {
            m_pageTree->setCurrentItem(*it);
            break;
        }
    }
}

void LinkEditor::AddChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item)
{
    item->setData(0, kRecordRole, QVariant::fromValue(quintptr(&EnsureNodeData(siteNode))));
    for (int i = 0; i < siteNode->childCount(); ++i) {
        QTreeWidgetItem *child = siteNode->child(i);
        if (IsLeaf(EnsureNodeData(child)))
            continue;
        auto *added = new QTreeWidgetItem(item, QStringList {child->text(0)});
        AddChildNodes(child, added);
    }
}

bool LinkEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_titleEdit || watched == m_addressEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { Edit1KeyDown(watched, key); });
    }
    return QFrame::eventFilter(watched, event);
}
