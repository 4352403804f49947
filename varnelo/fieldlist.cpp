/*
 * FieldList is a plain-boxed caption above a FieldListBox. A double click in the box runs the
 * handler set in the constructor, which reports the selected entry's text through
 * entryDoubleClicked. setEntries replaces the whole list; entries reads it back in order.
 */
#include "fieldlist.h"

#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

// The list box of the field list: a double click anywhere in it, also below
// the last entry, is reported once the list has taken the click; leaving it
// leaves no entry selected.
class FieldListBox : public QListWidget
{
public:
    using QListWidget::QListWidget;
    void setInsertHandler(std::function<void()> handler) { m_insertChosenEntry = std::move(handler); }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The base handler runs first, so the click has updated the selection before the handler
        // reads it.
        QListWidget::mouseDoubleClickEvent(event);
        // No handler set: the double click does only what the list itself does.
        if (m_insertChosenEntry)
            m_insertChosenEntry();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QListWidget::focusOutEvent(event);
        // Both the selection and the current row are cleared, so no entry stays marked either way.
        clearSelection();
        setCurrentRow(-1);
    }

private:
    std::function<void()> m_insertChosenEntry;
};

FieldList::FieldList(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_caption = new QLabel(QStringLiteral("Availible fields"), this);
    m_caption->setObjectName(QStringLiteral("Label6"));
    auto *list = new FieldListBox(this);
    m_list = list;
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The caption's buddy is the list, so focus through the label goes there.
    m_caption->setBuddy(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_list, 1);
    list->setInsertHandler([this] {
        // Single selection: at most one entry, and an empty string when none is selected.
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        emit entryDoubleClicked(selected.isEmpty() ? QString() : selected.first()->text());
    });
}

void FieldList::setEntries(const QStringList &entries)
{
    // Cleared first, so the new entries replace the old rather than being appended.
    m_list->clear();
    m_list->addItems(entries);
}

QStringList FieldList::entries() const
{
    QStringList all;
    for (int i = 0; i < m_list->count(); ++i)
        all << m_list->item(i)->text();
    return all;
}

QSize FieldList::sizeHint() const
{
    // Only the width is fixed; the height is the frame's own hint.
    return QSize(128, QFrame::sizeHint().height());
}
