/*
 * Builds the page editor: a title field above a plain-text memo with a permanent vertical scroll
 * bar. Title edits are copied into the edited record's Title, and the node's caption is refreshed.
 * A key press in the title or the memo clears Form1's Saved flag, and Enter in the title moves
 * focus to the memo. Each handler runs inside Guarded.
 */
#include "frPage1.h"

#include "Unit1.h"
#include "apperror.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

TfrPage::TfrPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frPage1"));
    Label1 = new QLabel(QStringLiteral("Title"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("Text"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Pasted or dropped rich text arrives as plain text.
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addSpacing(4);
    layout->addWidget(Label2);
    layout->addWidget(Memo1, 1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Guarded([this] { Edit1Change(); }); });
    Edit1->installEventFilter(this);
    Memo1->installEventFilter(this);
}

void TfrPage::Edit1Change()
{
    // Without a Form1 or an edited record the change is ignored.
    TNData *record = Form1 ? Form1->EditedRecord() : nullptr;
    if (!record)
        return;
    record->Title = Edit1->text();
    Form1->RefreshNodeCaption(record);
}

void TfrPage::Edit1KeyDown(QObject *control, int key)
{
    if (Form1)
        Form1->Saved = 0;
    // Enter in the memo is not redirected; the key still reaches the title field because the
    // filter never consumes it.
    if (control == Edit1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
        Memo1->setFocus();
}

bool TfrPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Memo1)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { Edit1KeyDown(watched, key); });
    }
    return QFrame::eventFilter(watched, event);
}
