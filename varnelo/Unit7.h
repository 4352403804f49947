// The announcement window: a message from the Pindrel service, shown once per run.
#pragma once

#include <QDialog>

class TForm7 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};

// The single instance, created at start-up.
extern TForm7 *Form7;
