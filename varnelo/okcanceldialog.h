// A small fixed dialog of labelled fields above the buttons OK ("Button1")
// and Cancel ("Button2"): Enter closes it with OK and Esc with Cancel, from
// whichever control has the focus.
#pragma once

#include "keypreviewdialog.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class OkCancelDialog : public KeyPreviewDialog
{
    Q_OBJECT

protected:
    explicit OkCancelDialog(QWidget *parent = nullptr);

    // The next row: a label of the given object name and text for control.
    QLabel *addField(const char *labelName, const QString &text, QWidget *control);
    // An edit that shows "*" for each character typed.
    static void maskAsPassword(QLineEdit *edit);
    // Puts the buttons below the fields, fixes the size at the designed
    // client area (or more where the desktop's font needs it) and lets the
    // dialog see every key first. Call once all fields are added.
    void finishLayout(const QSize &designSize);

    void previewKey(QKeyEvent *event) override;

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

private:
    QGridLayout *m_fields = nullptr;
    int m_fieldCount = 0;
};
