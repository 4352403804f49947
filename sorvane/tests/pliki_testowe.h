// Reading and writing a test's files whole.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace testy {

// The file's bytes; empty when it cannot be read.
inline QByteArray Zawartosc(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void Zapisz(const QString &sciezka, const QByteArray &bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bajty), bajty.size());
}

} // namespace testy
