/*
 * Provides the base for small OK/Cancel dialogs. The constructor makes the two buttons and an
 * empty grid. Subclasses add label and control rows with addField, then call finishLayout once
 * after the last row, which stacks the grid over the buttons and fixes the size. The OK and Cancel
 * buttons, Enter or Return, and Escape all end the dialog through QDialog's accept and reject.
 */
#include "okcanceldialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OkCancelDialog::OkCancelDialog(QWidget *parent) : KeyPreviewDialog(parent)
{
    // A fixed-size dialog window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_fields = new QGridLayout;
    // Only the control column takes extra width, so labels keep their natural width.
    m_fields->setColumnStretch(1, 1);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *OkCancelDialog::addField(const char *labelName, const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(labelName));
    label->setBuddy(control);
    // m_fieldCount is the next free grid row, so rows appear in the order addField is called.
    m_fields->addWidget(label, m_fieldCount, 0);
    m_fields->addWidget(control, m_fieldCount, 1);
    ++m_fieldCount;
    return label;
}

void OkCancelDialog::maskAsPassword(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
}

void OkCancelDialog::finishLayout(const QSize &designSize)
{
    // The stretch pushes OK and Cancel to the right end of their row.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    // This stretch takes any extra height, which keeps the buttons at the bottom.
    layout->addStretch();
    layout->addLayout(buttons);
    // For example, a hint of 240 by 170 against a design of 263 by 150 gives 263 by 170.
    setFixedSize(layout->sizeHint().expandedTo(designSize));
    // Comes last, once every control is in the dialog.
    previewChildKeys();
}

void OkCancelDialog::previewKey(QKeyEvent *event)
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
        // Other keys are left unaccepted, so the dialog does not claim them.
        event->ignore();
    }
}
