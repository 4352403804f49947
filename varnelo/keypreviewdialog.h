// A dialog that sees every key before its controls do: previewKey gets each
// key press first; a key it accepts goes no further, any other reaches the
// control (or the dialog) as it came.
#pragma once

#include <QDialog>

class QKeyEvent;

class KeyPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // Call once all child widgets exist.
    void previewChildKeys();
    virtual void previewKey(QKeyEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
