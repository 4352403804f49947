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

// One piece of a WHERE text.
struct Token
{
    enum Kind { Blank, Name, QuotedName, Number, Text, Parameter, Mark };
    Kind kind = Mark;
    QString text; // as written; Parameter: its value
    QString name; // Name, QuotedName: the name without its quotes
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Words of a condition besides the bound table's fields and the functions
// below: operators written as words, literals, and the parts of CASE, CAST
// and COLLATE.
const QSet<QString> &conditionKeywords()
{
    static const QSet<QString> words = {
        QStringLiteral("AND"),
        QStringLiteral("OR"),
        QStringLiteral("NOT"),
        QStringLiteral("IS"),
        QStringLiteral("NULL"),
        QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"),
        QStringLiteral("IN"),
        QStringLiteral("LIKE"),
        QStringLiteral("GLOB"),
        QStringLiteral("ESCAPE"),
        QStringLiteral("BETWEEN"),
        QStringLiteral("CASE"),
        QStringLiteral("WHEN"),
        QStringLiteral("THEN"),
        QStringLiteral("ELSE"),
        QStringLiteral("END"),
        QStringLiteral("TRUE"),
        QStringLiteral("FALSE"),
        QStringLiteral("CAST"),
        QStringLiteral("AS"),
        QStringLiteral("INTEGER"),
        QStringLiteral("REAL"),
        QStringLiteral("TEXT"),
        QStringLiteral("NUMERIC"),
        QStringLiteral("COLLATE"),
        QStringLiteral("CURRENT_DATE"),
        QStringLiteral("CURRENT_TIME"),
        QStringLiteral("CURRENT_TIMESTAMP"),
    };
    return words;
}

const QSet<QString> &collations()
{
    static const QSet<QString> names = {QStringLiteral("NOCASE"), QStringLiteral("BINARY"), QStringLiteral("RTRIM")};
    return names;
}

// Words that start a statement inside the condition: it would read more
// than the bound table, and could run without end.
const QSet<QString> &subSelectWords()
{
    static const QSet<QString> words = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES")};
    return words;
}

// The functions a condition may call, lower case: they compare, filter and
// reshape one value, and none makes a value much larger than its arguments
// (so no "replace", "printf", "randomblob" or "zeroblob").
const QSet<QString> &conditionFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("lower"),
        QStringLiteral("upper"),
        QStringLiteral("length"),
        QStringLiteral("abs"),
        QStringLiteral("round"),
        QStringLiteral("substr"),
        QStringLiteral("instr"),
        QStringLiteral("trim"),
        QStringLiteral("ltrim"),
        QStringLiteral("rtrim"),
        QStringLiteral("coalesce"),
        QStringLiteral("ifnull"),
        QStringLiteral("nullif"),
        QStringLiteral("like"),
        QStringLiteral("glob"),
        QStringLiteral("date"),
        QStringLiteral("time"),
        QStringLiteral("datetime"),
    };
    return names;
}

// Marks a condition may hold outside quotes: parentheses, commas, the
// qualifying dot and the operators.
bool isConditionMark(QChar c)
{
    return QStringView(u"(),.+-*/%=<>!|&~").contains(c);
}

// A number as SQL writes it: digits with a fraction and an exponent, or
// "0x" and hex digits. Returns its end, or -1 when a name character follows
// (some servers would read "1abc" as a name).
qsizetype numberEnd(const QString &w, qsizetype i)
{
    auto digits = [&](qsizetype p) {
        while (p < w.size() && w[p].isDigit() && w[p].unicode() < 0x80)
            ++p;
        return p;
    };
    qsizetype e = i;
    if (w[e] == u'0' && e + 1 < w.size() && (w[e + 1] == u'x' || w[e + 1] == u'X')) {
        e += 2;
        while (e < w.size() && QStringView(u"0123456789abcdefABCDEF").contains(w[e]))
            ++e;
    } else {
        e = digits(e);
        if (e < w.size() && w[e] == u'.')
            e = digits(e + 1);
        if (e < w.size() && (w[e] == u'e' || w[e] == u'E')) {
            qsizetype x = e + 1;
            if (x < w.size() && (w[x] == u'+' || w[x] == u'-'))
                ++x;
            if (x < w.size() && w[x].isDigit())
                e = digits(x);
        }
    }
    return e < w.size() && (isWordChar(w[e]) || w[e] == u'.') ? -1 : e;
}

// The WHERE text cut into tokens; placeholders become parameters.
bool lexWhere(const SelectRequest &r, std::vector<Token> &tokens, QString *error)
{
    const QString &w = r.where;
    for (qsizetype i = 0; i < w.size();) {
        const QChar c = w[i];
        const QChar next = i + 1 < w.size() ? w[i + 1] : QChar();
        Token t;
        qsizetype end = i + 1; // where the token ends
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return fail(error, QStringLiteral("control character in WHERE"));
        if (c == u'\\')
            return fail(error, QStringLiteral("backslash in WHERE"));
        if (c.isSpace()) {
            t.kind = Token::Blank;
            while (end < w.size() && w[end].isSpace())
                ++end;
        } else if (c == u'\'') {
            const qsizetype close = quotedEnd(w, i, u'\'');
            if (close < 0)
                return fail(error, QStringLiteral("unterminated text in WHERE"));
            end = close + 1;
            t.kind = Token::Text;
            const QString inner = w.mid(i + 1, close - i - 1);
            // Some servers read a backslash in text as an escape, so the
            // text would end elsewhere than it seems to here.
            if (inner.contains(u'\\'))
                return fail(error, QStringLiteral("backslash in WHERE"));
            // '#name#' as a whole literal: the value becomes a parameter.
            if (inner.size() > 2 && inner.startsWith(u'#') && placeholderAt(inner, 0) == inner.size() - 2) {
                if (std::optional<QString> v
                    = r.placeholder ? r.placeholder(inner.mid(1, inner.size() - 2)) : std::nullopt) {
                    t.kind = Token::Parameter;
                    t.text = *v;
                }
            }
            // A placeholder inside longer text cannot become a parameter.
            for (qsizetype h = inner.indexOf(u'#'); t.kind == Token::Text && h >= 0; h = inner.indexOf(u'#', h + 1)) {
                const qsizetype n = placeholderAt(inner, h);
                if (n > 0 && r.placeholder && r.placeholder(inner.mid(h + 1, n)))
                    return fail(error, QStringLiteral("placeholder inside text in WHERE"));
            }
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype e = quotedEnd(w, i, close);
            if (e < 0)
                return fail(error, QStringLiteral("unterminated name in WHERE"));
            end = e + 1;
            t.kind = Token::QuotedName;
            t.name = w.mid(i + 1, e - i - 1);
            if (c != u'[')
                t.name.replace(QString(2, c), QString(c));
        } else if (c == u'#') {
            const qsizetype n = placeholderAt(w, i);
            std::optional<QString> v;
            if (n > 0 && r.placeholder)
                v = r.placeholder(w.mid(i + 1, n));
            if (!v)
                return fail(error, QStringLiteral("unknown placeholder in WHERE"));
            t.kind = Token::Parameter;
            t.text = *v;
            end = i + n + 2;
        } else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*') || (c == u'*' && next == u'/')) {
            return fail(error, QStringLiteral("comment in WHERE"));
        } else if (c == u';') {
            // Whatever follows it would be another statement.
            return fail(error, QStringLiteral("';' ends the statement in WHERE"));
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            end = numberEnd(w, i);
            if (end < 0)
                return fail(error, QStringLiteral("malformed number in WHERE"));
            t.kind = Token::Number;
        } else if (isNameStart(c)) {
            while (end < w.size() && isWordChar(w[end]))
                ++end;
            t.kind = Token::Name;
            t.name = w.mid(i, end - i);
        } else if (!isConditionMark(c)) {
            return fail(error, QStringLiteral("'%1' in WHERE").arg(c));
        }
        if (t.kind != Token::Parameter)
            t.text = w.mid(i, end - i);
        tokens.push_back(std::move(t));
        i = end;
    }
    return true;
}

// Every name of the condition is a field of the bound table (bare, quoted,
// or after the table's own name and a dot), a word of the condition
// language, or a function of the short list called with "(".
bool checkNames(const SelectRequest &r, const std::vector<Token> &tokens, QString *error)
{
    const size_t n = tokens.size();
    auto following = [&](size_t i) {
        for (++i; i < n && tokens[i].kind == Token::Blank; ++i) { }
        return i;
    };
    auto isMark = [&](size_t i, char16_t mark) {
        return i < n && tokens[i].kind == Token::Mark && tokens[i].text == QStringView(&mark, 1);
    };
    auto isName
        = [&](size_t i) { return i < n && (tokens[i].kind == Token::Name || tokens[i].kind == Token::QuotedName); };
    int depth = 0;
    for (size_t i = 0; i < n; ++i) {
        const Token &t = tokens[i];
        if (isMark(i, u'('))
            ++depth;
        if (isMark(i, u')') && --depth < 0)
            return fail(error, QStringLiteral("unbalanced parentheses in WHERE"));
        if (!isName(i))
            continue;
        const size_t j = following(i);
        const bool call = isMark(j, u'(');
        if (t.kind == Token::Name) {
            const QString word = t.name.toUpper();
            if (subSelectWords().contains(word))
                return fail(error, QStringLiteral("sub-select in WHERE"));
            if (forbiddenWords().contains(word))
                return fail(error, QStringLiteral("'%1' in WHERE").arg(t.name));
            if (conditionKeywords().contains(word)) {
                // "IN table" would read another table: only a list.
                if (word == u"IN" && !call)
                    return fail(error, QStringLiteral("IN without a list in WHERE"));
                if (word == u"COLLATE") {
                    if (j >= n || tokens[j].kind != Token::Name || !collations().contains(tokens[j].name.toUpper()))
                        return fail(error, QStringLiteral("unknown collation in WHERE"));
                    i = j;
                }
                continue;
            }
        }
        if (call) {
            if (!conditionFunctions().contains(t.name.toLower()))
                return fail(error, QStringLiteral("function '%1' in WHERE").arg(t.name));
            continue;
        }
        QString field = t.name;
        if (isMark(j, u'.')) {
            const size_t k = following(j);
            if (t.name.compare(r.table, Qt::CaseInsensitive) != 0 || !isName(k) || isMark(following(k), u'('))
                return fail(error, QStringLiteral("'%1' is not the bound table in WHERE").arg(t.name));
            field = tokens[k].name;
            i = k;
        }
        if (findField(r, field).isEmpty())
            return fail(error, QStringLiteral("'%1' is not a field of the table in WHERE").arg(field));
    }
    if (depth != 0)
        return fail(error, QStringLiteral("unbalanced parentheses in WHERE"));
    return true;
}

bool rewriteWhere(const SelectRequest &r, QString &out, std::vector<std::string> &parameters, QString *error)
{
    std::vector<Token> tokens;
    if (!lexWhere(r, tokens, error) || !checkNames(r, tokens, error))
        return false;
    for (const Token &t : tokens) {
        if (t.kind == Token::Parameter) {
            out += u'?';
            parameters.push_back(t.text.toStdString());
        } else {
            out += t.text;
        }
    }
    return true;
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

std::optional<PreparedSelect> prepareSelect(const SelectRequest &r, QString *error)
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
