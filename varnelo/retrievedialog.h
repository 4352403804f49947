// The retrieve dialog: fetches a published site from the Pindrel service.
#pragma once

#include <QDialog>

class RetrieveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RetrieveDialog(QWidget *parent = nullptr);
};
