// The retrieve dialog: fetches a published site from the Pindrel service.
#pragma once

#include <QDialog>

class TForm6 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
};

// The single instance, created at start-up.
extern TForm6 *Form6;
