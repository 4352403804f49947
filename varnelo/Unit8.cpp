/*
 * Builds the proxy settings dialog, with four labelled line edits in a grid above OK and Cancel,
 * and runs it through EditProxySettings. The row lambda creates each edit before its label, so the
 * label can take the edit as buddy, and puts both in one grid row. FormKeyDown maps Return or
 * Enter to accept and Esc to reject. EditProxySettings loads the four strings into the edits and
 * writes them back only when the dialog is accepted, so the caller's values survive a cancel.
 */
#include "Unit8.h"

#include "Desktop.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent) : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Proxy Settings"));
    // A fixed-size dialog window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    // label and edit are references to the form's own pointer fields, so each call fills the named
    // members. The grid captured here is later added to the main layout, which takes ownership of
    // it.
    const auto row = [&](int r, const char *labelName, const QString &text, const char *editName, QLabel *&label,
                         QLineEdit *&edit) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(0, "Label1", QStringLiteral("Address"), "Edit1", Label1, Edit1);
    row(1, "Label2", QStringLiteral("Port"), "Edit2", Label2, Edit2);
    row(2, "Label3", QStringLiteral("Username"), "Edit3", Label3, Edit3);
    row(3, "Label4", QStringLiteral("Password"), "Edit4", Label4, Edit4);
    Edit4->setEchoMode(QLineEdit::Password);
    Edit4->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    // Only the edit column grows when the dialog is wider than the labels need.
    grid->setColumnStretch(1, 1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // The designed client area, or more where the desktop's font needs it.
    setFixedSize(layout->sizeHint().expandedTo(QSize(263, 150)));

    // The dialog sees every key before its controls do.
    previewChildKeys();
}

void TForm8::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    default:
        event->ignore();
    }
}

bool EditProxySettings(TForm8 &form, QString &address, QString &port, QString &username, QString &password)
{
    form.Edit1->setText(address);
    form.Edit2->setText(port);
    form.Edit3->setText(username);
    form.Edit4->setText(password);
    // Any result other than Accepted (Cancel, Esc, the close box) returns false before a single
    // argument is written.
    if (desktop().execDialog(&form) != QDialog::Accepted)
        return false;
    address = form.Edit1->text();
    port = form.Edit2->text();
    username = form.Edit3->text();
    password = form.Edit4->text();
    return true;
}
