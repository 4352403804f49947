#include "linkeditor.h"

#include "editortext.h"
#include "errorbox.h"
#include "sitetree.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <deque>
#include <functional>
#include <tuple>
#include <utility>

// The "Internal link" box, which also says when the mouse went down on it and
// when it went up again, after whatever click that made.
class LinkCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    void setMouseHandlers(std::function<void()> down, std::function<void()> up)
    {
        m_mouseDown = std::move(down);
        m_mouseUp = std::move(up);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_mouseDown)
            m_mouseDown();
        QCheckBox::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QCheckBox::mouseReleaseEvent(event);
        if (m_mouseUp)
            m_mouseUp();
    }

private:
    std::function<void()> m_mouseDown;
    std::function<void()> m_mouseUp;
};

namespace {

// An entry of the page list holds the persistent index of its site node.
constexpr int kNodeRole = Qt::UserRole + 1;

// The title's caption, on the format bar's line.
QString titleCaption()
{
    return QStringLiteral("Page title");
}
constexpr QPoint titleCaptionAt(2, 4);

} // namespace

int LinkEditor::widthForToolBarBeforeMade(const QToolBar *bar)
{
    const QLabel caption(titleCaption());
    return EditorFrame::widthForToolBar(titleCaptionAt.x() + caption.sizeHint().width(), bar);
}

LinkEditor::LinkEditor(const DeepTreeWidget *siteTree, QWidget *parent)
    : EditorFrame(QSize(310, 318), parent), m_siteTree(siteTree)
{
    setObjectName(QStringLiteral("frLink1"));
    m_titleLabel = new QLabel(titleCaption(), this);
    m_titleLabel->setObjectName(QStringLiteral("Label1"));
    m_titleEdit = new TitleEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("Edit1"));
    holdSiteText(m_titleEdit);
    m_addressLabel = new QLabel(QStringLiteral("URL"), this);
    m_addressLabel->setObjectName(QStringLiteral("Label2"));
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("Edit2"));
    holdSiteText(m_addressEdit);
    m_internalCheck = new LinkCheckBox(QStringLiteral("Internal link"), this);
    m_internalCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_pageTree = new DeepTreeWidget(this);
    m_pageTree->setObjectName(QStringLiteral("TreeView1"));
    m_pageTree->setHeaderHidden(true);
    m_pageTree->setIndentation(19);
    m_pageTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pageTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The target stays highlighted when the list loses the focus.
    QPalette palette = m_pageTree->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_pageTree->setPalette(palette);
    m_pageTree->setEnabled(false);

    const Qt::Edges spanning = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    place(m_titleLabel, QRect(titleCaptionAt, m_titleLabel->sizeHint()), Qt::LeftEdge | Qt::TopEdge);
    place(m_titleEdit, QRect(0, 24, 310, 24), spanning);
    place(m_addressLabel, QRect(QPoint(2, 54), m_addressLabel->sizeHint()), Qt::LeftEdge | Qt::TopEdge);
    place(m_addressEdit, QRect(0, 74, 310, 24), spanning);
    const QSize boxSize = m_internalCheck->sizeHint();
    place(m_internalCheck, QRect(0, 104, std::max(97, boxSize.width()), boxSize.height()), Qt::LeftEdge | Qt::TopEdge);
    // The page list takes the rest of the frame down to its bottom edge.
    place(m_pageTree, QRect(0, 128, 310, 190), spanning | Qt::BottomEdge);
    setToolBarAnchor(m_titleEdit, m_titleLabel);

    connect(m_titleEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { storeTitle(); }); });
    connect(m_titleEdit, &QLineEdit::textEdited, this, &LinkEditor::siteModified);
    connect(m_addressEdit, &QLineEdit::textEdited, this, &LinkEditor::siteModified);
    m_titleEdit->installEventFilter(this);
    m_addressEdit->installEventFilter(this);

    m_internalCheck->setMouseHandlers([this] { m_userClicked = true; }, [this] { m_userClicked = false; });
    connect(m_internalCheck, &QCheckBox::toggled, this, [this] { guarded([this] { internalLinkToggled(); }); });
    connect(m_pageTree, &QTreeWidget::itemClicked, this, [this] { guarded([this] { choosePage(); }); });
    // Nodes come and go under the list: while they go, the site tree may
    // already have shown a link whose list still named them.
    const QAbstractItemModel *site = siteTree->model();
    connect(site, &QAbstractItemModel::rowsInserted, this, [this] { guarded([this] { followSiteTree(); }); });
    connect(site, &QAbstractItemModel::rowsRemoved, this, [this] { guarded([this] { followSiteTree(); }); });
}

void LinkEditor::showRecord(NodeRecord *record)
{
    // Shown again (a format button, a target chosen): the caret stays, and
    // so does what the link was before it was made internal.
    const bool again = record && record == m_record;
    if (!again)
        m_externalBefore.reset();
    m_record = record;
    if (!record) {
        removeAllNodes(m_pageTree);
        return;
    }
    const auto show = [again](QLineEdit *edit, const QString &text) {
        if (again)
            showInEdit(edit, text);
        else
            edit->setText(text);
    };
    if (record->linkTarget) {
        show(m_titleEdit, record->linkTarget->title);
        show(m_addressEdit, QStringLiteral("(Link to internal page)"));
        m_internalCheck->setChecked(true);
    } else {
        show(m_titleEdit, record->title);
        show(m_addressEdit, record->text);
        m_internalCheck->setChecked(false);
    }
    m_titleEdit->setEnabled(!record->linkTarget);
    m_addressEdit->setEnabled(!record->linkTarget);
}

void LinkEditor::releaseRecord()
{
    m_record = nullptr;
    removeAllNodes(m_pageTree);
}

void LinkEditor::saveTo(NodeRecord &record) const
{
    record.title = m_titleEdit->text();
    record.text = m_addressEdit->text();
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

void LinkEditor::storeTitle()
{
    if (!m_record)
        return;
    m_record->title = m_titleEdit->text();
    emit captionChanged(m_record);
}

void LinkEditor::editKeyPressed(QObject *control, int key)
{
    emit siteModified();
    if (control == m_titleEdit && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_addressEdit->setFocus();
}

void LinkEditor::toolBarAttached()
{
    loadLinkTree();
}

void LinkEditor::loadLinkTree()
{
    const bool internal = m_internalCheck->isChecked();
    m_titleEdit->setEnabled(!internal);
    m_addressEdit->setEnabled(!internal);
    m_pageTree->setEnabled(internal);
    if (m_keepTree)
        return;
    fillPageList();
}

void LinkEditor::fillPageList()
{
    removeAllNodes(m_pageTree);
    if (!m_siteTree || m_siteTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *root = m_siteTree->topLevelItem(0);
    // Made whole before the list takes it, so no item is laid out one by one.
    auto *top = new QTreeWidgetItem(QStringList {root->text(0)});
    addChildNodes(root, top);
    m_pageTree->addTopLevelItem(top);
    if (!m_record || !m_record->linkTarget) {
        top->setExpanded(true);
        return;
    }
    expandTree(m_pageTree, true);
    for (QTreeWidgetItemIterator it(m_pageTree); *it; ++it) {
        QTreeWidgetItem *page = pageNode(*it);
        if (page && nodeData(page) == m_record->linkTarget) {
            m_pageTree->setCurrentItem(*it);
            break;
        }
    }
}

void LinkEditor::addChildNodes(QTreeWidgetItem *siteNode, QTreeWidgetItem *item)
{
    // Level by level, so no depth of nesting deepens the stack.
    std::deque<std::pair<QTreeWidgetItem *, QTreeWidgetItem *>> pending {{siteNode, item}};
    while (!pending.empty()) {
        const auto [node, copy] = pending.front();
        pending.pop_front();
        copy->setData(0, kNodeRole, QVariant::fromValue(QPersistentModelIndex(m_siteTree->nodeIndex(node))));
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            if (!isLeaf(ensureNodeData(child)))
                pending.emplace_back(child, new QTreeWidgetItem(copy, QStringList {child->text(0)}));
        }
    }
}

void LinkEditor::followSiteTree()
{
    if (m_record)
        fillPageList();
    else
        removeAllNodes(m_pageTree);
}

QTreeWidgetItem *LinkEditor::pageNode(const QTreeWidgetItem *item) const
{
    const auto index = item->data(0, kNodeRole).value<QPersistentModelIndex>();
    return m_siteTree && index.isValid() ? m_siteTree->nodeAt(index) : nullptr;
}

void LinkEditor::internalLinkToggled()
{
    if (!m_userClicked)
        return;
    m_userClicked = false;
    if (!m_record)
        return;
    if (m_internalCheck->isChecked()) {
        // What an external link was is given back if the box is unchecked
        // again.
        if (!m_record->linkTarget)
            m_externalBefore = std::pair(m_titleEdit->text(), m_addressEdit->text());
    } else if (!m_record->linkTarget) {
        // No page was chosen: the edits still hold the external link.
        m_record->title = m_titleEdit->text();
        m_record->text = m_addressEdit->text();
    } else if (m_externalBefore) {
        std::tie(m_record->title, m_record->text) = *m_externalBefore;
        m_externalBefore.reset();
    } else {
        // A link that was internal when it was shown has no address to go
        // back to.
        m_record->text = QStringLiteral("http://");
        m_record->title = QStringLiteral("Enter title here...");
    }
    storeLinkTarget(true);
}

void LinkEditor::choosePage()
{
    storeLinkTarget(false);
}

void LinkEditor::storeLinkTarget(bool fromCheckBox)
{
    if (!m_record)
        return;
    if (m_internalCheck->isChecked()) {
        m_pageTree->setEnabled(true);
        const QList<QTreeWidgetItem *> selected = m_pageTree->selectedItems();
        if (selected.isEmpty())
            return; // a page is still to be clicked
        QTreeWidgetItem *page = pageNode(selected.constFirst());
        if (!page) {
            // The page has left the site: the list shows the site as it is
            // now, and the link keeps what it had.
            fillPageList();
            return;
        }
        m_record->linkTarget = &ensureNodeData(page);
    } else {
        m_record->linkTarget = nullptr;
    }
    emit siteModified();
    const QScopedValueRollback keepTree(m_keepTree, !fromCheckBox);
    emit targetChanged();
}

bool LinkEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_titleEdit || watched == m_addressEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!isModifierKey(key))
            guarded([&] { editKeyPressed(watched, key); });
    }
    return EditorFrame::eventFilter(watched, event);
}
