/*
 * Edits a page's title and text for whichever NodeRecord showRecord hands it. Every title change
 * is copied into that record at once and announced with captionChanged. The text reaches a record
 * only through saveTo. While showRecord fills the controls, m_showing is set, so the text it sets
 * is not reported as a modification. Key presses, seen by the event filter, emit siteModified.
 */
#include "pageeditor.h"

#include "editortext.h"
#include "errorbox.h"
#include "noderecord.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

// The text field's top of 70 plus its height of 133 reaches the designed height of 203 exactly.
PageEditor::PageEditor(QWidget *parent) : EditorFrame(QSize(324, 203), parent)
{
    setObjectName(QStringLiteral("frPage1"));
    m_titleLabel = new QLabel(QStringLiteral("Title"), this);
    m_titleLabel->setObjectName(QStringLiteral("Label1"));
    m_titleEdit = new TitleEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("Edit1"));
    holdSiteText(m_titleEdit);
    m_textLabel = new QLabel(QStringLiteral("Text"), this);
    m_textLabel->setObjectName(QStringLiteral("Label2"));
    m_textEdit = new MemoEdit(this);
    m_textEdit->setObjectName(QStringLiteral("Memo1"));

    const Qt::Edges spanning = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    place(m_titleLabel, QRect(QPoint(2, 0), m_titleLabel->sizeHint()), Qt::LeftEdge | Qt::TopEdge);
    place(m_titleEdit, QRect(0, 20, 324, 24), spanning);
    place(m_textLabel, QRect(QPoint(2, 50), m_textLabel->sizeHint()), Qt::LeftEdge | Qt::TopEdge);
    // The text takes the rest of the frame down to its bottom edge.
    place(m_textEdit, QRect(0, 70, 324, 133), spanning | Qt::BottomEdge);
    setToolBarAnchor(m_textEdit, m_textLabel);

    // This fires for changes showRecord makes too, so the record's title and caption always follow
    // the box.
    connect(m_titleEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { storeTitle(); }); });
    // textEdited fires only for typing, so filling the box from a record never marks the site
    // modified.
    connect(m_titleEdit, &QLineEdit::textEdited, this, &PageEditor::siteModified);
    connect(m_textEdit, &QTextEdit::textChanged, this, [this] {
        // setPlainText in showRecord also fires textChanged, hence the test.
        if (!m_showing)
            emit siteModified();
    });
    m_titleEdit->installEventFilter(this);
    m_textEdit->installEventFilter(this);
}

void PageEditor::showRecord(NodeRecord *record)
{
    // again is true only for the same non-null record shown twice.
    const bool again = record && record == m_record;
    // Stored even when null, so storeTitle stops writing to a record that is no longer shown.
    m_record = record;
    if (!record)
        return;
    // Sets m_showing for the rest of the method and restores its old value on return.
    const QScopedValueRollback showing(m_showing, true);
    applyTextStyle(m_textEdit, *record);
    // Shown again (a format button): the caret and the scroll position stay.
    if (again) {
        showInEdit(m_titleEdit, record->title);
        showInMemo(m_textEdit, recordTextToEditor(record->text));
    } else {
        m_titleEdit->setText(record->title);
        m_textEdit->setPlainText(recordTextToEditor(record->text));
    }
}

void PageEditor::saveTo(NodeRecord &record) const
{
    // Writes into any record given, not only the one shown.
    record.title = m_titleEdit->text();
    record.text = memoRecordText(m_textEdit);
}

void PageEditor::focusTitle(bool selectAll)
{
    m_titleEdit->setFocus();
    if (selectAll)
        m_titleEdit->selectAll();
}

void PageEditor::focusText()
{
    m_textEdit->setFocus();
}

void PageEditor::addTextLine(const QString &line)
{
    addMemoLine(m_textEdit, line);
}

void PageEditor::storeTitle()
{
    // No record after showRecord(nullptr) or before the first call: the title is not stored.
    if (!m_record)
        return;
    m_record->title = m_titleEdit->text();
    emit captionChanged(m_record);
}

void PageEditor::editKeyPressed(QObject *control, int key)
{
    // Any key that is not a modifier counts as a modification, arrows included.
    emit siteModified();
    // Enter in the title moves on to the text instead of reaching the dialog.
    if (control == m_titleEdit && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_textEdit->setFocus();
}

bool PageEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_titleEdit || watched == m_textEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!isModifierKey(key))
            guarded([&] { editKeyPressed(watched, key); });
    }
    // The key is never consumed here; the base class decides what happens to it.
    return EditorFrame::eventFilter(watched, event);
}
