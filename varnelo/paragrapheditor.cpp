/*
 * Edits the text of a paragraph held in the NodeRecord that showRecord hands it. Every change to
 * the memo is copied into that record and announced with captionChanged. siteModified is emitted
 * when the user changes the text or presses a non-modifier key. It is not emitted while showRecord
 * itself fills the memo, which it marks with m_showing.
 */
#include "paragrapheditor.h"

#include "editortext.h"
#include "errorbox.h"
#include "noderecord.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTextEdit>

ParagraphEditor::ParagraphEditor(QWidget *parent) : EditorFrame(QSize(308, 174), parent)
{
    setObjectName(QStringLiteral("frParagraph1"));
    m_textLabel = new QLabel(QStringLiteral("Text"), this);
    m_textLabel->setObjectName(QStringLiteral("Label1"));
    m_textEdit = new MemoEdit(this);
    m_textEdit->setObjectName(QStringLiteral("Memo1"));

    place(m_textLabel, QRect(QPoint(2, 4), m_textLabel->sizeHint()), Qt::LeftEdge | Qt::TopEdge);
    place(m_textEdit, QRect(0, 24, 308, 150), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    setToolBarAnchor(m_textEdit, m_textLabel);

    connect(m_textEdit, &QTextEdit::textChanged, this, [this] {
        // This runs for changes showRecord makes too, so the record always matches the memo.
        guarded([this] { storeText(); });
        // setPlainText and showInMemo fire textChanged as well, and m_showing keeps those from
        // counting as edits.
        if (!m_showing)
            emit siteModified();
    });
    m_textEdit->installEventFilter(this);
}

void ParagraphEditor::showRecord(NodeRecord *record)
{
    // True only when the same non-null record is shown again.
    const bool again = record && record == m_record;
    m_record = record;
    if (!record)
        return;
    // m_showing goes back to its old value when the method returns.
    const QScopedValueRollback showing(m_showing, true);
    // Shown again (a format button): the caret and the scroll position stay.
    if (again)
        showInMemo(m_textEdit, recordTextToEditor(record->text));
    else
        m_textEdit->setPlainText(recordTextToEditor(record->text));
    applyTextStyle(m_textEdit, *record);
}

void ParagraphEditor::saveTo(NodeRecord &record) const
{
    // Writes into any record given, not only the one shown.
    record.text = memoRecordText(m_textEdit);
}

void ParagraphEditor::focusText()
{
    m_textEdit->setFocus();
}

void ParagraphEditor::addTextLine(const QString &line)
{
    addMemoLine(m_textEdit, line);
}

void ParagraphEditor::storeText()
{
    if (!m_record)
        return;
    // Skipped above when no record is shown, so a released node is never written.
    m_record->text = memoRecordText(m_textEdit);
    emit captionChanged(m_record);
}

void ParagraphEditor::textKeyPressed()
{
    emit siteModified();
}

bool ParagraphEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Modifier keys alone mark nothing. Every other key press in the memo counts as a
    // modification.
    if (event->type() == QEvent::KeyPress && watched == m_textEdit
        && !isModifierKey(static_cast<QKeyEvent *>(event)->key()))
        guarded([this] { textKeyPressed(); });
    return EditorFrame::eventFilter(watched, event);
}
