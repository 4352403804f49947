/*
 * Gives previewKey each key press before anyone else: child widgets are filtered here, and keys
 * sent to the dialog itself go through keyPressEvent.
 */
#include "keypreviewdialog.h"

#include <QKeyEvent>

void KeyPreviewDialog::previewChildKeys()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool KeyPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool accepted = key->isAccepted();
        previewKey(key);
        if (key->isAccepted())
            return true;
        // previewKey may clear the flag; restoring it keeps that from changing the control's
        // handling.
        key->setAccepted(accepted); // the control gets the key as it came
    }
    return CentredDialog::eventFilter(watched, event);
}

void KeyPreviewDialog::keyPressEvent(QKeyEvent *event)
{
    previewKey(event);
    if (!event->isAccepted())
        CentredDialog::keyPressEvent(event);
}
