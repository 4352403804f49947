#include "announcementwindow.h"

AnnouncementWindow::AnnouncementWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Announcement"));
    resize(283, 119);
}
