/*
 * A modal dialog that asks for the data source name, user and password. It fills the name list
 * from the toolkit on first use, and selectDataSource exchanges the three values through its
 * reference arguments, changing them only when the user accepts.
 */
#include "datasourcedialog.h"

#include "databasesource.h"
#include "desktop.h"

#include <QComboBox>
#include <QLineEdit>

DataSourceDialog::DataSourceDialog(qint32 toolkitHandle, QWidget *parent)
    : OkCancelDialog(parent), m_toolkitHandle(toolkitHandle)
{
    setObjectName(QStringLiteral("Form3"));
    m_databaseCombo = new QComboBox(this);
    m_databaseCombo->setObjectName(QStringLiteral("ComboDB"));
    m_databaseCombo->setEditable(true);
    m_databaseCombo->setInsertPolicy(QComboBox::NoInsert);
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("Edit1"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("Edit2"));
    maskAsPassword(m_passwordEdit);
    m_databaseLabel = addField("Label1", QStringLiteral("Database"), m_databaseCombo);
    m_userLabel = addField("Label2", QStringLiteral("Username"), m_userEdit);
    m_passwordLabel = addField("Label3", QStringLiteral("Password"), m_passwordEdit);
    finishLayout(QSize(246, 143));
    setWindowTitle(QStringLiteral("Varnelo 2.0"));
}

void DataSourceDialog::listDataSources()
{
    // Filled once per dialog, so showing it again does not append the names a second time.
    if (m_sourcesListed)
        return;
    m_sourcesListed = true;
    m_databaseCombo->addItems(dataSourceNames(m_toolkitHandle));
    // "None" goes before the toolkit's names and is chosen. The name passed to selectDataSource
    // then replaces the shown text.
    m_databaseCombo->insertItem(0, QStringLiteral("None"));
    m_databaseCombo->setCurrentIndex(0);
}

bool DataSourceDialog::selectDataSource(QString &name, QString &user, QString &password)
{
    listDataSources();
    m_userEdit->setText(user);
    m_passwordEdit->setText(password);
    // The editable combo shows the given name even when the list lacks it, and NoInsert keeps
    // typed names out of the list.
    m_databaseCombo->setEditText(name);
    if (desktop().execDialog(this) != QDialog::Accepted)
        return false;
    // On an editable combo, currentText is the edit text, so a typed name is returned as typed.
    name = m_databaseCombo->currentText();
    user = m_userEdit->text();
    password = m_passwordEdit->text();
    return true;
}
