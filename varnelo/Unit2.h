// The publish dialog: sends the open site, with its images, to the Pindrel service.
#pragma once

#include <QDialog>

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};

// The single instance, created at start-up.
extern TForm2 *Form2;
