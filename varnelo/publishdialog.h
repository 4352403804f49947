// The publish dialog: sends the open site, with its images, to the Pindrel service.
#pragma once

#include <QDialog>

class PublishDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PublishDialog(QWidget *parent = nullptr);
};
