/*
 * Checks that splitLines ends a line at every CR LF, lone LF and lone CR, and keeps the empty
 * lines between them. For each case it also checks that the result equals QString::split on the
 * same line-end pattern, so the two can be swapped for each other.
 */
#include "textfile.h"

#include "qstring_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(splitLines, EachOfCrLfLfAndCrEndsALine)
{
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {QString()}},
        {"one", {QStringLiteral("one")}},
        {"one\r\ntwo", {QStringLiteral("one"), QStringLiteral("two")}},
        {"one\ntwo\rthree", {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}},
        {"one\r\n", {QStringLiteral("one"), QString()}},
        {"one\r", {QStringLiteral("one"), QString()}},
        // LF then CR are two line ends; CR then CR LF too.
        {"a\n\rb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\r\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"\r\n\r\n", {QString(), QString(), QString()}},
        {"x=1\r\n\r\ny=2=3", {QStringLiteral("x=1"), QString(), QStringLiteral("y=2=3")}},
    };
    // The same lines as splitting at the pattern of line ends.
    const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // An empty text gives one empty line, and a text ending in a line end gives a trailing empty
    // line, just as split does.
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(splitLines(text), c.lines) << c.text;
        // CR LF comes first in the pattern, so the alternation takes it as one line end before a
        // lone CR can match.
        EXPECT_EQ(splitLines(text), text.split(lineEnd)) << c.text;
    }
}
