/*
 * Builds a modeless, always-on-top window that shows a service message in a read-only text view
 * above Go! and Cancel. showAnnouncement fills the view, keeps the address and enables Go! only
 * when isWebAddress accepts it. openAnnouncementPage checks the address again before handing it to
 * the desktop. Both buttons run their work through guarded, and Esc, seen by previewKey before the
 * controls, closes the window.
 */
#include "announcementwindow.h"

#include "desktop.h"
#include "errorbox.h"
#include "serviceprotocol.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AnnouncementWindow::AnnouncementWindow(QWidget *parent) : KeyPreviewDialog(parent, CentreOn::Screen)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Announcement"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint);
    // Modeless, so show() in showAnnouncement returns at once and the rest of the program keeps
    // running.
    setModal(false);

    m_textView = new QPlainTextEdit(this);
    m_textView->setObjectName(QStringLiteral("Memo1"));
    m_textView->setReadOnly(true);
    m_textView->setFixedHeight(85);
    m_goButton = new QPushButton(QStringLiteral("&Go!"), this);
    m_goButton->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Return does not press Go! or Cancel.
    m_goButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    m_cancelButton->setAutoDefault(false);
    connect(m_goButton, &QPushButton::clicked, this, [this] { guarded([this] { openAnnouncementPage(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { guarded([this] { closeAnnouncement(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch();
    buttons->addWidget(m_goButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_textView);
    layout->addLayout(buttons);
    setFixedSize(layout->sizeHint().expandedTo(QSize(283, 119)));
    previewChildKeys();
}

void AnnouncementWindow::showAnnouncement(const QString &text, const QString &address)
{
    m_textView->setPlainText(text);
    m_announceUrl = address;
    // A later call replaces both text and address and tests the new address again.
    m_goButton->setEnabled(isWebAddress(address));
    show();
}

void AnnouncementWindow::openAnnouncementPage()
{
    // Nothing but a web address is ever handed to the desktop.
    if (isWebAddress(m_announceUrl))
        desktop().openUrl(QUrl(m_announceUrl));
}

void AnnouncementWindow::closeAnnouncement()
{
    close();
}

void AnnouncementWindow::previewKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    // Other keys are ignored and left to the normal handling.
    event->ignore();
}
