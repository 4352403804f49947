// Reading printed PDF files back with poppler's tools (poppler-utils): the
// pages as pictures at a known resolution, with the black marks found on
// them, and the pages' text.
#pragma once

#include "wydruk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace testy_wydruku {

// Runs a poppler tool; a missing tool fails the test that needs it.
inline bool uruchom(const QString &program, const QStringList &argumenty, QByteArray *wyjscie = nullptr)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << qPrintable(program) << " nie działa (pakiet poppler-utils, setup.sh)";
        return false;
    }
    p.waitForFinished(120000);
    if (wyjscie)
        *wyjscie = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << ": " << p.readAllStandardError().constData();
        return false;
    }
    return true;
}

// The dark areas of a page picture (grey below half), each as the rectangle
// around its connected pixels.
inline std::vector<QRect> ciemnePola(const QImage &obraz)
{
    const QImage szary = obraz.convertToFormat(QImage::Format_Grayscale8);
    const int w = szary.width(), h = szary.height();
    std::vector<quint8> odwiedzone(size_t(w) * h, 0);
    const auto ciemny = [&](int x, int y) { return szary.constScanLine(y)[x] < 128; };
    std::vector<QRect> pola;
    std::vector<QPoint> stos;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (odwiedzone[size_t(y) * w + x] || !ciemny(x, y))
                continue;
            QRect r(x, y, 1, 1);
            stos.push_back({x, y});
            odwiedzone[size_t(y) * w + x] = 1;
            while (!stos.empty()) {
                const QPoint p = stos.back();
                stos.pop_back();
                r = r.united(QRect(p, QSize(1, 1)));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    quint8 &o = odwiedzone[size_t(q.y()) * w + q.x()];
                    if (!o && ciemny(q.x(), q.y())) {
                        o = 1;
                        stos.push_back(q);
                    }
                }
            }
            pola.push_back(r);
        }
    return pola;
}

// The dark areas of every page of a PDF file rendered at `dpi`.
inline std::vector<std::vector<QRect>> znakiZPdf(const QString &pdf, int dpi)
{
    std::vector<std::vector<QRect>> strony;
    QTemporaryDir folder;
    if (!uruchom(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                folder.filePath(QStringLiteral("strona"))}))
        return strony;
    const QFileInfoList pliki
        = QDir(folder.path()).entryInfoList({QStringLiteral("strona-*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : pliki)
        strony.push_back(ciemnePola(QImage(f.filePath())));
    return strony;
}

// The text of each page of a PDF file, its lines without the blanks that
// poppler adds at the end.
inline std::vector<QStringList> tekstZPdf(const QString &pdf)
{
    QByteArray wyjscie;
    std::vector<QStringList> strony;
    if (!uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &wyjscie))
        return strony;
    QStringList kartki = QString::fromUtf8(wyjscie).split(QLatin1Char('\f'));
    if (!kartki.isEmpty() && kartki.last().trimmed().isEmpty())
        kartki.removeLast();
    for (const QString &k : kartki) {
        QStringList linie;
        for (QString l : k.split(QLatin1Char('\n'))) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            if (!l.isEmpty())
                linie << l;
        }
        strony.push_back(linie);
    }
    return strony;
}

// Printouts into `pdf` that fail, each in its own way: a failure injected
// into the printer's temporary file (cut as on a full disk, left empty,
// removed), a real write past a file size limit, and a file without write
// permission bits, from the start or from while the printer writes. `tekst` is what the failure's message holds;
// `przygotuj` and `posprzataj` set up and take back what a case needs around the click.
struct AwariaWydruku
{
    const char *opis;
    std::function<void()> przygotuj;
    std::function<void(const QString &)> przerwanie; // the injected write failure
    QString tekst;
    std::function<void()> posprzataj;
};

inline std::vector<AwariaWydruku> awarieWydruku(const QString &pdf)
{
    const auto utnij = [](qint64 ile) {
        return [ile](const QString &plik) { QFile::resize(plik, ile < 0 ? QFileInfo(plik).size() / 2 : ile); };
    };
    struct Limit
    {
        rlimit poprzedni {};
        void (*sygnal)(int) = SIG_DFL;
    };
    const auto limit = std::make_shared<Limit>();
    const QString bladZapisu = QStringLiteral("Nastąpił błąd zapisu. Wydruk nie został zapisany");
    return {
        {"pełny dysk ucina plik", nullptr, utnij(-1), bladZapisu, nullptr},
        {"wydruk nic nie dał", nullptr, utnij(0), bladZapisu, nullptr},
        {"plik wydruku zniknął", nullptr, [](const QString &plik) { QFile::remove(plik); }, bladZapisu, nullptr},
        {"limit rozmiaru pliku",
            [limit] {
                ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit->poprzedni), 0);
                limit->sygnal = std::signal(SIGXFSZ, SIG_IGN);
                rlimit maly = limit->poprzedni;
                maly.rlim_cur = 600;
                setrlimit(RLIMIT_FSIZE, &maly);
            },
            nullptr, bladZapisu,
            [limit] {
                setrlimit(RLIMIT_FSIZE, &limit->poprzedni);
                std::signal(SIGXFSZ, limit->sygnal);
            }},
        // Never replaced, whoever prints.
        {"plik tylko do odczytu",
            [pdf] { QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); }, nullptr,
            QStringLiteral("jest tylko do odczytu"),
            [pdf] { QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner); }},
        // Made read-only while the printer writes: still not replaced.
        {"plik tylko do odczytu w trakcie wydruku", nullptr,
            [pdf](const QString &) {
                QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            },
            QStringLiteral("jest tylko do odczytu"),
            [pdf] { QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner); }},
    };
}

// Runs one printout (`drukuj`, a click or a command) with the failure `p`
// set up around it and taken back after it.
inline void wydrukujZAwaria(const AwariaWydruku &p, const std::function<void()> &drukuj)
{
    if (p.przygotuj)
        p.przygotuj();
    ustawPrzerwanieWydruku(p.przerwanie);
    drukuj();
    ustawPrzerwanieWydruku(nullptr);
    if (p.posprzataj)
        p.posprzataj();
}

} // namespace testy_wydruku
