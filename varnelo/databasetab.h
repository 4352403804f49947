// The "Database" tab of the main window's page control: the project's data
// source and the binding of the current node to one of its tables (table,
// condition, order, key field, rows per page). It shows and stores a record
// on its owner's behalf and tells the owner what the user did through
// signals. What the controls hold follows the rules of BindingControls,
// which stands in for them until the tab is made.
#pragma once

#include <QWidget>

struct BindingControls;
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
    // Controls holding what shown holds.
    explicit DatabaseTab(const BindingControls &shown, QWidget *parent = nullptr);

    // The data source the project names.
    void setDataSourceName(const QString &name);
    // The tables of the data source that opened, after "None".
    void setTables(const QStringList &tables);
    bool hasTables() const;

    // As BindingControls has them; controls that are off are greyed.
    void showBinding(const NodeRecord &record);
    QString shownTable() const;
    void showFields(const QString &fieldsText, const QString &idField);
    void storeBinding(NodeRecord &record) const;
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
    // What the controls hold.
    BindingControls shown() const;
    void showEnabled(const BindingControls &shown);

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
