// The announcement window: a message from the Pindrel service, shown once per run.
#pragma once

#include <QDialog>

class AnnouncementWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AnnouncementWindow(QWidget *parent = nullptr);
};
