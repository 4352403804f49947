#include "sqlselect.h"

#include <QSet>

namespace trevalin {

namespace {

// Words that belong to statements that write, change the connection or run
// code, never to a filter or a sort order. Checked outside quotes, as whole
// words, without regard to letter case.
const QSet<QString> &forbiddenWords()
{
    static const QSet<QString> words = {
        QStringLiteral("ALTER"),
        QStringLiteral("ATTACH"),
        QStringLiteral("CALL"),
        QStringLiteral("COMMIT"),
        QStringLiteral("CREATE"),
        QStringLiteral("DELETE"),
        QStringLiteral("DETACH"),
        QStringLiteral("DROP"),
        QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),
        QStringLiteral("GRANT"),
        QStringLiteral("INSERT"),
        QStringLiteral("INTO"),
        QStringLiteral("LOAD_EXTENSION"),
        QStringLiteral("MERGE"),
        QStringLiteral("PRAGMA"),
        QStringLiteral("REVOKE"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("TRUNCATE"),
        QStringLiteral("UPDATE"),
        QStringLiteral("VACUUM"),
    };
    return words;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A placeholder name: "#", then up to 256 characters without "#" or a line
// break, then "#". Returns the name's length, or -1.
qsizetype placeholderAt(const QString &text, qsizetype hash)
{
    const qsizetype limit = std::min<qsizetype>(text.size(), hash + 1 + 257);
    for (qsizetype i = hash + 1; i < limit; ++i) {
        const QChar c = text[i];
        if (c == u'#')
            return i - hash - 1 > 0 ? i - hash - 1 : -1;
        if (c == u'\r' || c == u'\n')
            return -1;
    }
    return -1;
}

// The end (index of the closing character) of a quoted part that starts at
// open; a doubled closing character stands for itself. -1 when unterminated.
qsizetype quotedEnd(const QString &text, qsizetype open, QChar close)
{
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] != close)
            continue;
        if (close != u']' && i + 1 < text.size() && text[i + 1] == close) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

bool rewriteWhere(const SelectRequest &r, QString &out, std::vector<std::string> &parameters, QString *error)
{
    const QString &w = r.where;
    int depth = 0;
    for (qsizetype i = 0; i < w.size();) {
        const QChar c = w[i];
        const QChar next = i + 1 < w.size() ? w[i + 1] : QChar();
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return fail(error, QStringLiteral("control character in WHERE"));
        if (c == u'\\')
            return fail(error, QStringLiteral("backslash in WHERE"));
        if (c == u'\'') {
            const qsizetype end = quotedEnd(w, i, u'\'');
            if (end < 0)
                return fail(error, QStringLiteral("unterminated text in WHERE"));
            const QString inner = w.mid(i + 1, end - i - 1);
            // Some servers read a backslash in text as an escape, so the
            // text would end elsewhere than it seems to here.
            if (inner.contains(u'\\'))
                return fail(error, QStringLiteral("backslash in WHERE"));
            // '#name#' as a whole literal: the value becomes a parameter.
            if (inner.size() > 2 && inner.startsWith(u'#') && placeholderAt(inner, 0) == inner.size() - 2) {
                if (std::optional<QString> v
                    = r.placeholder ? r.placeholder(inner.mid(1, inner.size() - 2)) : std::nullopt) {
                    out += u'?';
                    parameters.push_back(v->toStdString());
                    i = end + 1;
                    continue;
                }
            }
            // A placeholder inside longer text cannot become a parameter.
            for (qsizetype h = inner.indexOf(u'#'); h >= 0; h = inner.indexOf(u'#', h + 1)) {
                const qsizetype n = placeholderAt(inner, h);
                if (n > 0 && r.placeholder && r.placeholder(inner.mid(h + 1, n)))
                    return fail(error, QStringLiteral("placeholder inside text in WHERE"));
            }
            out += w.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (c == u'"' || c == u'`' || c == u'[') {
            const qsizetype end = quotedEnd(w, i, c == u'[' ? QChar(u']') : c);
            if (end < 0)
                return fail(error, QStringLiteral("unterminated name in WHERE"));
            out += w.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (c == u'#') {
            const qsizetype n = placeholderAt(w, i);
            std::optional<QString> v;
            if (n > 0 && r.placeholder)
                v = r.placeholder(w.mid(i + 1, n));
            if (!v)
                return fail(error, QStringLiteral("unknown placeholder in WHERE"));
            out += u'?';
            parameters.push_back(v->toStdString());
            i += n + 2;
            continue;
        }
        if (c == u';' || c == u'{' || c == u'}' || c == u'?')
            return fail(error, QStringLiteral("'%1' in WHERE").arg(c));
        if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*') || (c == u'*' && next == u'/'))
            return fail(error, QStringLiteral("comment in WHERE"));
        if (c == u'(')
            ++depth;
        if (c == u')' && --depth < 0)
            return fail(error, QStringLiteral("unbalanced parentheses in WHERE"));
        if (isWordChar(c)) {
            qsizetype e = i;
            while (e < w.size() && isWordChar(w[e]))
                ++e;
            const QString word = w.mid(i, e - i);
            if (forbiddenWords().contains(word.toUpper()))
                return fail(error, QStringLiteral("'%1' in WHERE").arg(word));
            out += word;
            i = e;
            continue;
        }
        out += c;
        ++i;
    }
    if (depth != 0)
        return fail(error, QStringLiteral("unbalanced parentheses in WHERE"));
    return true;
}

// The schema's own spelling of a field, or empty.
QString findField(const SelectRequest &r, const QString &name)
{
    for (const QString &f : r.fields)
        if (f == name)
            return f;
    for (const QString &f : r.fields)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

bool rewriteOrder(const SelectRequest &r, QString &out, QString *error)
{
    // Items split at commas outside quotes.
    QStringList items;
    QString current;
    const QString &o = r.order;
    for (qsizetype i = 0; i < o.size(); ++i) {
        const QChar c = o[i];
        if (c == u'"' || c == u'`' || c == u'[') {
            const qsizetype end = quotedEnd(o, i, c == u'[' ? QChar(u']') : c);
            if (end < 0)
                return fail(error, QStringLiteral("unterminated name in ORDER"));
            current += o.mid(i, end - i + 1);
            i = end;
        } else if (c == u',') {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    items << current;

    QStringList written;
    for (QString item : items) {
        item = item.trimmed();
        QString direction;
        for (const QString &d : {QStringLiteral("ASC"), QStringLiteral("DESC")}) {
            if (item.size() > d.size() && item.endsWith(d, Qt::CaseInsensitive)
                && item[item.size() - d.size() - 1].isSpace()) {
                direction = d;
                item = item.left(item.size() - d.size()).trimmed();
                break;
            }
        }
        QString name = item;
        if (name.size() >= 2
            && ((name.front() == u'"' && name.back() == u'"') || (name.front() == u'`' && name.back() == u'`')
                || (name.front() == u'[' && name.back() == u']'))) {
            name = name.mid(1, name.size() - 2);
            if (item.front() != u'[')
                name.replace(QString(2, item.front()), QString(item.front()));
        } else {
            for (QChar c : name)
                if (!isWordChar(c))
                    return fail(error, QStringLiteral("ORDER holds more than field names"));
        }
        const QString field = findField(r, name);
        if (field.isEmpty())
            return fail(error, QStringLiteral("unknown field '%1' in ORDER").arg(name));
        const std::string quoted = r.quote(field);
        if (quoted.empty())
            return fail(error, QStringLiteral("field '%1' cannot be quoted").arg(field));
        written << QString::fromStdString(quoted) + (direction.isEmpty() ? QString() : QLatin1Char(' ') + direction);
    }
    out = written.join(QLatin1String(", "));
    return true;
}

} // namespace

std::optional<PreparedSelect> PrepareSelect(const SelectRequest &r, QString *error)
{
    if (!r.quote) {
        fail(error, QStringLiteral("no quoting"));
        return std::nullopt;
    }
    const std::string table = r.quote(r.table);
    if (r.table.isEmpty() || table.empty()) {
        fail(error, QStringLiteral("table '%1' cannot be quoted").arg(r.table));
        return std::nullopt;
    }
    QString columns;
    for (const QString &f : r.fields) {
        const std::string q = r.quote(f);
        if (q.empty()) {
            fail(error, QStringLiteral("field '%1' cannot be quoted").arg(f));
            return std::nullopt;
        }
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(q);
    }
    if (columns.isEmpty())
        columns = QStringLiteral("*");

    PreparedSelect s;
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + QString::fromStdString(table);
    if (!r.where.trimmed().isEmpty()) {
        QString where;
        if (!rewriteWhere(r, where, s.parameters, error))
            return std::nullopt;
        sql += QStringLiteral(" WHERE (") + where + QLatin1Char(')');
    }
    QString order;
    if (!r.order.trimmed().isEmpty()) {
        if (!rewriteOrder(r, order, error))
            return std::nullopt;
    } else if (!r.idField.trimmed().isEmpty()) {
        const QString key = findField(r, r.idField.trimmed());
        const std::string quoted = key.isEmpty() ? std::string() : r.quote(key);
        if (quoted.empty()) {
            fail(error, QStringLiteral("unknown key field '%1'").arg(r.idField));
            return std::nullopt;
        }
        order = QString::fromStdString(quoted);
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    s.sql = sql.toStdString();
    return s;
}

} // namespace trevalin
