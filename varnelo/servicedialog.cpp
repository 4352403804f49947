/*
 * Base of the service dialogs. The constructor builds the status line and the login frame and
 * wires the frame's buttons; a subclass calls finishLayout, and runCommand runs the subclass's
 * startRequest. While the frame is busy, Esc, Cancel and the close box only set m_closePending,
 * which runCommand acts on once startRequest returns; Cancel also aborts the running request. The
 * guard from beginOperation undoes the busy state on every way out.
 */
#include "servicedialog.h"

#include "desktop.h"
#include "errorbox.h"
#include "serviceframe.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

ServiceDialog::ServiceDialog(ServiceSession &session, QWidget *parent) : KeyPreviewDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("Panel1"));
    m_statusLine->setTextFormat(Qt::PlainText);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLine->setIndent(2);
    m_frame = new ServiceFrame(session, this);
    connect(m_frame, &ServiceFrame::startClicked, this, [this] { runCommand(); });
    connect(m_frame, &ServiceFrame::cancelClicked, this, [this] { guarded([this] { cancelRequest(); }); });
}

void ServiceDialog::finishLayout(const QSize &designed, int statusHeight)
{
    m_statusLine->setFixedHeight(statusHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_frame);
    layout->addStretch();
    layout->addWidget(m_statusLine);
    // The designed size, or more where the desktop's font needs it.
    setFixedSize(layout->sizeHint().expandedTo(designed));
    previewChildKeys();
}

QString ServiceDialog::statusText() const
{
    return m_statusLine->text();
}

void ServiceDialog::setStatus(const QString &text)
{
    m_statusLine->setText(text);
    // repaint paints the new text at once instead of on a later pass of the event loop; it is
    // skipped while the label is hidden.
    if (m_statusLine->isVisible())
        m_statusLine->repaint();
}

void ServiceDialog::showError(const QString &text)
{
    desktop().message(this, QStringLiteral("Varnelo 2.0"), text, QMessageBox::Critical, QMessageBox::Ok);
}

QScopeGuard<std::function<void()>> ServiceDialog::beginOperation(const QString &status)
{
    // Reset for each operation, so a keepStatus call from an earlier command does not carry over.
    m_keepStatus = false;
    setStatus(status);
    m_frame->applyProxy();
    m_frame->setAborted(false);
    m_frame->setBusy(true);
    return QScopeGuard<std::function<void()>>(std::function<void()>([this] {
        m_frame->setBusy(false);
        if (!m_keepStatus)
            setStatus(QString());
    }));
}

void ServiceDialog::runCommand()
{
    // Enter and the start button do nothing while a command runs.
    if (m_frame->isBusy())
        return;
    // Both flags are cleared so that the outcome of an earlier command is not acted on again.
    m_succeeded = false;
    m_closePending = false;
    guarded([this] { startRequest(); });
    // What the user asked for while the command ran takes effect now; a
    // command that reached its end closes with OK unless it was cancelled.
    if (m_succeeded && !m_frame->aborted())
        accept();
    else if (m_closePending)
        reject();
}

void ServiceDialog::cancelRequest()
{
    // While busy, Cancel aborts the request and leaves the closing to runCommand; otherwise it
    // closes the dialog at once.
    if (m_frame->isBusy()) {
        m_frame->abortRequest();
        m_closePending = true;
        return;
    }
    reject();
}

void ServiceDialog::resetForm()
{
    setStatus(QString());
    m_frame->focusUserName();
}

void ServiceDialog::showEvent(QShowEvent *event)
{
    KeyPreviewDialog::showEvent(event);
    // Only a show caused by the program resets the form; a spontaneous one from the window system,
    // such as restoring the window, does not.
    if (!event->spontaneous())
        guarded([this] { resetForm(); });
}

void ServiceDialog::closeEvent(QCloseEvent *event)
{
    if (m_frame->isBusy()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    KeyPreviewDialog::closeEvent(event);
}

void ServiceDialog::previewKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        runCommand();
        return;
    case Qt::Key_Escape:
        event->accept();
        // Unlike Cancel, Esc while busy does not abort the request; the dialog closes when the
        // command returns.
        if (m_frame->isBusy())
            m_closePending = true;
        else
            reject();
        return;
    default:
        event->ignore();
    }
}
