// The "Database" tab of the main window's page control: the project's data
// source and the binding of the current node to one of its tables (table,
// condition, order, key field, rows per page). It shows and stores a record
// on its owner's behalf and tells the owner what the user did through
// signals.
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct NodeRecord;

class DatabaseTab : public QWidget
{
    Q_OBJECT
public:
    explicit DatabaseTab(QWidget *parent = nullptr);

    // The data source the project names.
    void setDataSourceName(const QString &name);
    // The tables of the data source that opened, after "None".
    void setTables(const QStringList &tables);
    bool hasTables() const;

    // A record's binding into the controls: its table selected when the list
    // holds it (letters compared without regard to case), else "None";
    // condition, order and rows as the record holds them.
    void showBinding(const NodeRecord &record);
    // The text the table list shows ("None", or empty with no list).
    QString shownTable() const;
    // The fields of the shown table as the key field choice, the record's key
    // field selected, or the first field when the list does not hold it.
    void showFields(const QString &fieldsText, const QString &idField);
    // The controls into a record, writing only what the user can have
    // changed: "None" picked by the user unbinds the node (its other values
    // stay); with "None" shown because the list does not hold the node's
    // table, the record stays as it is; the key field stays when there is no
    // field to choose from.
    void storeBinding(NodeRecord &record) const;
    // Table choice for a bindable node; condition, order, key field and rows
    // too unless "None" is chosen. Controls that are off are greyed.
    void enableBinding(bool bindable);

signals:
    // "Select": the data source dialog is wanted.
    void selectClicked();
    // The user picked an entry of the table list.
    void tableChosen();
    // The data source text or the rows text changed, or a key was pressed in
    // the condition or the order.
    void siteModified();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_dataSourceLabel = nullptr;
    QLineEdit *m_dataSourceEdit = nullptr; // shows the name; never read back
    QPushButton *m_selectButton = nullptr;
    QGroupBox *m_dataGroup = nullptr;
    QLabel *m_tableLabel = nullptr;
    QComboBox *m_tableCombo = nullptr;
    QLabel *m_whereLabel = nullptr;
    QLineEdit *m_whereEdit = nullptr;
    QLabel *m_orderLabel = nullptr;
    QLineEdit *m_orderEdit = nullptr;
    QLabel *m_idFieldLabel = nullptr;
    QComboBox *m_idFieldCombo = nullptr;
    QLabel *m_rowsLabel = nullptr;
    QLineEdit *m_rowsEdit = nullptr;
    // The user picked in the table list since the record was shown.
    bool m_tableChosen = false;
};
