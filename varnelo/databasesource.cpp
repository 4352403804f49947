#include "databasesource.h"

#include "trevalin.h"

#include "textfile.h"

QStringList listLines(const QString &text)
{
    QStringList lines = splitLines(text);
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
    if (!WapReadDBSchema(toolkitHandle, connectionText(name, user, password).toUtf8().constData()))
        return {};
    return toolkitList(WapGetTables(toolkitHandle));
}

std::optional<QString> tableFieldsText(qint32 toolkitHandle, const QString &table)
{
    const char *fields = WapGetFields(toolkitHandle, table.toUtf8().constData());
    if (!fields)
        return std::nullopt;
    return QString::fromUtf8(fields);
}
