// The announcement window: a message from the Pindrel service about a newer
// program version, shown once per run without blocking the program, with a
// button that opens the announcement's web page.
#pragma once

#include "keypreviewdialog.h"

class QPlainTextEdit;
class QPushButton;

class AnnouncementWindow : public KeyPreviewDialog
{
    Q_OBJECT
public:
    explicit AnnouncementWindow(QWidget *parent = nullptr);

    // Shows the service's text (as plain text) and keeps its address; "Go!"
    // is enabled only for an http or https address.
    void showAnnouncement(const QString &text, const QString &address);
    QString announceUrl() const { return m_announceUrl; }

protected:
    void previewKey(QKeyEvent *event) override;

private:
    void openAnnouncementPage();
    void closeAnnouncement();

    QPlainTextEdit *m_textView = nullptr;
    QPushButton *m_goButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QString m_announceUrl;
};
