// A temporary SQLite database behind the data source "shop", named to the
// ODBC driver manager through ODBCSYSINI and ODBCINI pointing at a
// temporary folder. Each test starts from the same fresh database.
#pragma once

#include "../../sitecore/tests/env_scope.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace test {

inline const char *const SqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class OdbcFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        write(QStringLiteral("odbcinst.ini"),
            QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\n").arg(QLatin1String(SqliteDriver)));
        write(QStringLiteral("odbc.ini"),
            QStringLiteral("[shop]\nDriver=SQLite3\nDatabase=%1\n\n[other]\nDriver=SQLite3\nDatabase=%2\n")
                .arg(databasePath(), missingDatabasePath()));
        setenv("ODBCSYSINI", folder->path().toLocal8Bit().constData(), 1);
        setenv("ODBCINI", folder->filePath(QStringLiteral("odbc.ini")).toLocal8Bit().constData(), 1);
        // The SQLite driver loads the driver manager's configuration library
        // for each connection and unloads it when the connection closes; the
        // settings that library keeps for the life of the process then look
        // leaked to the leak checker. Held loaded here, they stay reachable.
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        if (!QFile::exists(QLatin1String(SqliteDriver)))
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        QFile::remove(databasePath());
        sql(QStringLiteral(
            "CREATE TABLE categories(id INTEGER PRIMARY KEY, name TEXT);"
            "CREATE TABLE products(id INTEGER PRIMARY KEY, category_id INTEGER, name TEXT, price INTEGER);"
            "CREATE TABLE my_table(a TEXT);"
            "CREATE TABLE myXtable(b TEXT);"
            "INSERT INTO categories VALUES (1, 'Fruit'), (2, 'Tools & <Things>');"
            "INSERT INTO products VALUES (1, 1, 'Pear', 3), (2, 2, 'Hammer', 12),"
            " (3, 1, 'Apple', 2), (4, 2, 'A&B <x> $5', 5), (5, 1, 'Cherry', 4);"));
    }

    static QString databasePath() { return folder->filePath(QStringLiteral("shop.db")); }
    // The database file of the data source "other", which is not there.
    static QString missingDatabasePath() { return folder->filePath(QStringLiteral("other.db")); }

    // A table "big" of 3,000 rows and a view "slow" that counts the rows of
    // its cross join with itself three times: a query that runs for minutes.
    static void addSlowView()
    {
        sql(QStringLiteral("CREATE TABLE big(x INTEGER);"
                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000)"
                           " INSERT INTO big SELECT x FROM c;"
                           "CREATE VIEW slow AS SELECT count(*) AS n FROM big a, big b, big c;"));
    }

    // Runs SQL on the database with the sqlite3 program; its output.
    static QByteArray sql(const QString &statements)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {databasePath(), statements});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }

    static QByteArray databaseHash()
    {
        QFile f(databasePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private:
    static void write(const QString &name, const QString &text)
    {
        QFile f(folder->filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    static inline std::unique_ptr<QTemporaryDir> folder;
};

} // namespace test
