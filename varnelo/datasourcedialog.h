// The database source dialog: the data source, user and password of the
// project, chosen among the data sources the toolkit lists when the dialog
// is first run (or typed).
#pragma once

#include "okcanceldialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class DataSourceDialog : public OkCancelDialog
{
    Q_OBJECT

public:
    // The data sources are asked of the toolkit on toolkitHandle when the
    // dialog is first run, not here: the driver manager reads its settings
    // files to list them, which the program's start-up need not wait for.
    explicit DataSourceDialog(qint32 toolkitHandle, QWidget *parent = nullptr);

    // Lists the data sources the first time (once for the program's run),
    // fills the dialog from the three values, runs it through
    // desktop().execDialog and, only when it closes with OK, copies the three
    // texts back as typed. True on OK.
    bool selectDataSource(QString &name, QString &user, QString &password);

private:
    // "None", then the data sources the toolkit lists; "None" chosen. Only
    // the first call asks the toolkit.
    void listDataSources();

    qint32 m_toolkitHandle = 0;
    bool m_sourcesListed = false;

    QLabel *m_databaseLabel = nullptr;
    QComboBox *m_databaseCombo = nullptr; // "None", then the sources; typing allowed
    QLabel *m_userLabel = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr; // masked
};
