// A dialog that sees every key before its controls do: previewKey gets each
// key press first; a key it accepts goes no further, any other reaches the
// control (or the dialog) as it came.
#pragma once

#include "centreddialog.h"

class QKeyEvent;

class KeyPreviewDialog : public CentredDialog
{
    Q_OBJECT

public:
    using CentredDialog::CentredDialog;

protected:
    // Call once all child widgets exist.
    void previewChildKeys();
    virtual void previewKey(QKeyEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
