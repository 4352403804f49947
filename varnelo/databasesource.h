// The project's data source through the toolkit library: its lists (data
// sources, tables, fields) as the program keeps them, and the texts the
// field list and the database controls are made of. Nothing here needs a
// window.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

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
