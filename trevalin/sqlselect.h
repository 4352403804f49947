// The one SELECT behind a page bound to a table. The table and the key come
// from the schema and are quoted; the WHERE text may only filter and the ORDER
// text only sort that one statement. A condition names only fields of the
// bound table, calls only a short list of functions that compare and filter,
// and holds no statement of its own (no sub-select, no ";", no comment);
// "#name#" placeholders become parameters, never text inside the statement.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trevalin {

struct SelectRequest
{
    QString table; // the table as the source writes it
    std::vector<QString> fields; // its fields as the source writes them
    QString where; // as typed; may hold "#name#" placeholders
    QString order; // as typed: fields, each optionally ASC or DESC
    QString idField; // key field; sorts when order is empty
    // The value of a placeholder name ("field" or "Table.field") from the
    // rows the bound node is shown in; nullopt when none has it.
    std::function<std::optional<QString>(const QString &name)> placeholder;
    // Quotes an identifier for the source; empty when it cannot.
    std::function<std::string(const QString &name)> quote;
};

struct PreparedSelect
{
    std::string sql;
    std::vector<std::string> parameters;
};

// The statement, or nullopt with the reason in *error.
std::optional<PreparedSelect> prepareSelect(const SelectRequest &request, QString *error = nullptr);

} // namespace trevalin
