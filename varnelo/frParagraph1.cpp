/*
 * Builds the paragraph editor, a single plain-text memo. Each text change stores
 * MemoRecordText(Memo1) in the edited record's Text and refreshes that node's caption. Each key
 * press in the memo clears Form1's Saved flag.
 */
#include "frParagraph1.h"

#include "Unit1.h"
#include "apperror.h"
#include "editortext.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

TfrParagraph::TfrParagraph(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frParagraph1"));
    Label1 = new QLabel(QStringLiteral("Text"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);

    // QTextEdit emits textChanged for text set by the program as well as typed text.
    connect(Memo1, &QTextEdit::textChanged, this, [this] { Guarded([this] { Memo1Change(); }); });
    Memo1->installEventFilter(this);
}

void TfrParagraph::Memo1Change()
{
    // Without a Form1 or an edited record the change is ignored.
    TNData *record = Form1 ? Form1->EditedRecord() : nullptr;
    if (!record)
        return;
    record->Text = MemoRecordText(Memo1);
    Form1->RefreshNodeCaption(record);
}

void TfrParagraph::Memo1KeyDown()
{
    if (Form1)
        Form1->Saved = 0;
}

bool TfrParagraph::eventFilter(QObject *watched, QEvent *event)
{
    // Only Memo1 is watched, and the event always passes on to the memo.
    if (event->type() == QEvent::KeyPress && watched == Memo1)
        Guarded([this] { Memo1KeyDown(); });
    return QFrame::eventFilter(watched, event);
}
