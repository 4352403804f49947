// What the publish and retrieve dialogs share: the login frame, the status
// line, the keys (Enter starts, Esc closes), Cancel, and the way a command
// runs while its requests wait: the frame is busy, Esc and closing the window
// take effect when the command returns, and a command that reached its end
// closes the dialog with OK.
#pragma once

#include "keypreviewdialog.h"

#include <QScopeGuard>
#include <functional>

class QLabel;
class ServiceFrame;
struct ServiceSession;

class ServiceDialog : public KeyPreviewDialog
{
    Q_OBJECT
public:
    ServiceFrame &frame() const { return *m_frame; }
    QString statusText() const;

protected:
    ServiceDialog(ServiceSession &session, QWidget *parent);
    // Lays the dialog out once the subclass has named it.
    void finishLayout(const QSize &designed, int statusHeight);

    // The start button's command. It calls beginOperation() first and
    // succeeded() when it reached its end, which closes the dialog with OK
    // unless the user cancelled.
    virtual void startRequest() = 0;

    // Every operation starts with its status text, the proxy, a cleared
    // abort flag and the busy frame; the returned guard, on every way out,
    // leaves the busy state and clears the status line (unless keepStatus()).
    [[nodiscard]] QScopeGuard<std::function<void()>> beginOperation(const QString &status);
    void setStatus(const QString &text);
    // A failure's message stays in the status line when the command ends.
    void keepStatus() { m_keepStatus = true; }
    void succeeded() { m_succeeded = true; }
    // An error message box owned by the dialog.
    void showError(const QString &text);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void previewKey(QKeyEvent *event) override;

private:
    // On showing: an empty status line and the focus on the user name.
    void resetForm();
    void runCommand();
    void cancelRequest();

    ServiceFrame *m_frame = nullptr;
    QLabel *m_statusLine = nullptr;
    bool m_closePending = false; // Esc, Cancel or the close box while busy
    bool m_succeeded = false;
    bool m_keepStatus = false;
};
