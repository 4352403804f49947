// The database source dialog: the data source, user and password of the project.
#pragma once

#include <QDialog>

class DataSourceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DataSourceDialog(QWidget *parent = nullptr);
};
