/*
 * Turns the toolkit library's answers (UTF-8 texts, one name per line, or null) into string lists
 * and optionals, and holds the rules of the Database tab's controls in BindingControls. The calls
 * go in order: setTables once a source opens, showBinding for each node shown, showFields when a
 * table's fields are known, then storeBinding and enableBinding. In tableEntries, tableIndex 0 is
 * "None" and -1 means there is no list at all.
 */
#include "databasesource.h"

#include "trevalin.h"

#include "noderecord.h"
#include "textfile.h"

QStringList listLines(const QString &text)
{
    QStringList lines = splitLines(text);
    // Drops the empty entry a final line break leaves, so "a\r\nb\r\n" gives two names.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList toolkitList(const char *text)
{
    return text ? listLines(QString::fromUtf8(text)) : QStringList();
}

QString decorateLines(const QString &text, const QString &prefix, const QString &suffix)
{
    QString decorated;
    for (const QString &line : listLines(text))
        decorated += prefix + line + suffix + QLatin1String("\r\n");
    return decorated;
}

int indexOfText(const QStringList &entries, const QString &text)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The first entry that matches wins, so duplicates that differ only in case resolve to the
        // earlier one.
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString connectionText(const QString &name, const QString &user, const QString &password)
{
    return name + QLatin1String(",USERNAME=") + user + QLatin1String(",PASSWORD=") + password;
}

QStringList dataSourceNames(qint32 toolkitHandle)
{
    return toolkitList(WapGetSources(toolkitHandle));
}

QStringList openSourceTables(qint32 toolkitHandle, const QString &name, const QString &user, const QString &password)
{
    // A source that fails to open gives the same empty list as one with no tables.
    if (!WapReadDBSchema(toolkitHandle, connectionText(name, user, password).toUtf8().constData()))
        return {};
    return toolkitList(WapGetTables(toolkitHandle));
}

std::optional<QString> tableFieldsText(qint32 toolkitHandle, const QString &table)
{
    const char *fields = WapGetFields(toolkitHandle, table.toUtf8().constData());
    // A null pointer becomes nullopt, which keeps "no such table" apart from a table whose field
    // text is empty.
    if (!fields)
        return std::nullopt;
    return QString::fromUtf8(fields);
}

namespace {

const QString kNone = QStringLiteral("None");
// A line edit's own limit, which the rows edit keeps: a longer text is cut
// as it is shown.
constexpr qsizetype kRowsMaxLength = 32767;

} // namespace

void BindingControls::setTables(const QStringList &tables)
{
    tableEntries = QStringList {kNone} + tables;
    tableIndex = 0;
}

void BindingControls::showBinding(const NodeRecord &record)
{
    tableChosen = false;
    const int found = indexOfText(tableEntries, record.table);
    // found >= 1 skips a match on "None" itself. With no list at all the index is -1, otherwise
    // "None". tableChosen is cleared so that storeBinding leaves the record alone until the user
    // picks.
    tableIndex = found >= 1 ? found : (tableEntries.isEmpty() ? -1 : 0);
    where = record.where;
    order = record.order;
    // Cut as the rows edit would cut it, so storing it back gives what the user saw.
    rows = record.dbRows.left(kRowsMaxLength);
}

QString BindingControls::shownTable() const
{
    return tableIndex >= 0 ? tableEntries.value(tableIndex) : QString();
}

void BindingControls::showFields(const QString &fieldsText, const QString &idField)
{
    fields = listLines(fieldsText);
    const int found = indexOfText(fields, idField);
    fieldIndex = fields.isEmpty() ? -1 : (found >= 0 ? found : 0);
}

void BindingControls::storeBinding(NodeRecord &record) const
{
    // Index 0 ("None") or -1: the table is cleared only when the user picked "None". where, order
    // and rows are never touched on this path.
    if (tableIndex <= 0) {
        if (tableChosen)
            record.table.clear();
        return;
    }
    record.table = shownTable();
    record.where = where;
    record.order = order;
    record.dbRows = rows;
    // With no field list the record's idField stays. A list with nothing chosen (-1) clears it.
    if (!fields.isEmpty())
        record.idField = fieldIndex >= 0 ? fields.value(fieldIndex) : QString();
}

void BindingControls::enableBinding(bool bindable)
{
    tableOn = bindable;
    // Details go off only when "None" is the entry chosen. With no list (index -1), shownTable is
    // empty, so details follow bindable.
    detailsOn = bindable && !(shownTable() == kNone && tableIndex <= 0);
    rowsOn = detailsOn;
}
