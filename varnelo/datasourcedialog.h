// The database source dialog: the data source, user and password of the
// project, chosen among the data sources the toolkit lists when the dialog
// is made (or typed).
#pragma once

#include "okcanceldialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class DataSourceDialog : public OkCancelDialog
{
    Q_OBJECT

public:
    // Asks the toolkit for its data sources, once for the program's run.
    explicit DataSourceDialog(qint32 toolkitHandle, QWidget *parent = nullptr);

    // Fills the dialog from the three values, runs it through
    // desktop().execDialog and, only when it closes with OK, copies the three
    // texts back as typed. True on OK.
    bool selectDataSource(QString &name, QString &user, QString &password);

private:
    // "None", then the data sources the toolkit lists; "None" chosen.
    void listDataSources(qint32 toolkitHandle);

    QLabel *m_databaseLabel = nullptr;
    QComboBox *m_databaseCombo = nullptr; // "None", then the sources; typing allowed
    QLabel *m_userLabel = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr; // masked
};
