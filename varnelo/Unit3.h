// The database source dialog: the data source, user and password of the project.
#pragma once

#include <QDialog>

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

// The single instance, created at start-up.
extern TForm3 *Form3;
