#include "paragrapheditor.h"

#include "apperror.h"
#include "editortext.h"
#include "tnode.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

ParagraphEditor::ParagraphEditor(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frParagraph1"));
    m_textLabel = new QLabel(QStringLiteral("Text"), this);
    m_textLabel->setObjectName(QStringLiteral("Label1"));
    m_textEdit = new QTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("Memo1"));
    m_textEdit->setAcceptRichText(false);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_textEdit, 1);

    connect(m_textEdit, &QTextEdit::textChanged, this, [this] { Guarded([this] { Memo1Change(); }); });
    m_textEdit->installEventFilter(this);
}

void ParagraphEditor::showRecord(TNData *record)
{
    m_record = record;
    if (record)
        m_textEdit->setPlainText(RecordTextToEditor(record->Text));
}

void ParagraphEditor::saveTo(TNData &record) const
{
    record.Text = MemoRecordText(m_textEdit);
}

void ParagraphEditor::focusText()
{
    m_textEdit->setFocus();
}

void ParagraphEditor::addTextLine(const QString &line)
{
    AddMemoLine(m_textEdit, line);
}

void ParagraphEditor::Memo1Change()
{
    if (!m_record)
        return;
    m_record->Text = MemoRecordText(m_textEdit);
    emit captionChanged(m_record);
}

void ParagraphEditor::Memo1KeyDown()
{
    emit siteModified();
}

bool ParagraphEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_textEdit)
        Guarded([this] { Memo1KeyDown(); });
    return QFrame::eventFilter(watched, event);
}
