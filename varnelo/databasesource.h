// The project's data source through the toolkit library: its lists (data
// sources, tables, fields) as the program keeps them, and the texts the
// field list and the database controls are made of. Nothing here needs a
// window.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct NodeRecord;

// A list as one text, one name per line: split at CR, LF or CR LF; a line
// break at the end gives no empty entry.
QStringList listLines(const QString &text);
// A list the toolkit returns (UTF-8); a null pointer is an empty list.
QStringList toolkitList(const char *text);

// Every line of text (split as listLines does) as prefix + line + suffix,
// each followed by CR LF, the last one too. An empty text stays empty.
QString decorateLines(const QString &text, const QString &prefix, const QString &suffix);

// The index of the entry equal to text, letters compared without regard to
// case; -1 when none is.
int indexOfText(const QStringList &entries, const QString &text);

// The text the toolkit opens a data source with.
QString connectionText(const QString &name, const QString &user, const QString &password);

// The toolkit calls, on the handle the main window took at start-up.
QStringList dataSourceNames(qint32 toolkitHandle);
// Opens a data source and reads its table names; empty when it does not open
// or has no table.
QStringList openSourceTables(qint32 toolkitHandle, const QString &name, const QString &user, const QString &password);
// The fields of a table of the source opened last, as one text with one name
// per line; nullopt when the toolkit knows no such table.
std::optional<QString> tableFieldsText(qint32 toolkitHandle, const QString &table);

// What the "Database" tab's controls hold, as the tab's own calls leave them:
// the data source shown, the table list and its choice, condition, order,
// rows, the key field choice and which controls are on. The window keeps it
// while the tab is not made yet, shows and stores the current node's binding
// through it as through the controls, and makes the tab from it.
struct BindingControls
{
    QString dataSourceName;
    // "None" then the tables of the source that opened; empty before one did.
    QStringList tableEntries;
    int tableIndex = -1;
    QString where;
    QString order;
    QString rows = QStringLiteral("10");
    QStringList fields;
    int fieldIndex = -1;
    bool tableOn = false;
    bool detailsOn = false;
    bool rowsOn = true;
    // The user picked in the table list since the record was shown.
    bool tableChosen = false;

    // The tables of the source that opened, after "None" (chosen).
    void setTables(const QStringList &tables);
    // A record's binding: its table chosen when the list holds it (letters
    // compared without regard to case), else "None"; condition, order and
    // rows as the record holds them.
    void showBinding(const NodeRecord &record);
    // The entry the table list shows ("None", or empty with no list).
    QString shownTable() const;
    // The fields of the shown table as the key field choice, the record's key
    // field chosen, or the first field when the list does not hold it.
    void showFields(const QString &fieldsText, const QString &idField);
    // The controls into a record, writing only what the user can have
    // changed: "None" picked by the user unbinds the node (its other values
    // stay); with "None" shown because the list does not hold the node's
    // table, the record stays as it is; the key field stays when there is no
    // field to choose from.
    void storeBinding(NodeRecord &record) const;
    // Table choice for a bindable node; condition, order, key field and rows
    // too unless "None" is chosen.
    void enableBinding(bool bindable);
};
