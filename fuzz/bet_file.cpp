// The bet file reader and writer: the reader gives what the line parser
// makes of an independent reading of the bytes (text_lines.h), and takes a
// file exactly when that does, also with the bytes across the end of its
// first block; a file the reader refuses leaves the record it was given as
// it was; a file it takes is written and read back to the same record, and
// written again to the same bytes.
#include "fuzz_support.h"
#include "plik_zakladow.h"
#include "pliki_tekstowe.h"
#include "text_lines.h"

namespace {

bool sameRecord(const PlikZakladow &a, const PlikZakladow &b)
{
    if (a.data != b.data || a.rozmiar != b.rozmiar || a.liczbaZakladow != b.liczbaZakladow || a.zaklady != b.zaklady)
        return false;
    for (int n = 1; n <= 80; ++n)
        if (a.wagi[n] != b.wagi[n] || a.udzial[n] != b.udzial[n] || a.ulubione[n] != b.ulubione[n])
            return false;
    return true;
}

// A record unlike anything a small input gives, to see that a refused read
// leaves it alone.
PlikZakladow sentinel()
{
    PlikZakladow p;
    p.data = QStringLiteral("sentinel");
    p.rozmiar = -12345;
    p.liczbaZakladow = 777;
    for (int n = 1; n <= 80; ++n) {
        p.wagi[n] = -n;
        p.udzial[n] = 7;
        p.ulubione[n] = 9;
    }
    p.zaklady << QStringLiteral("a bet line");
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzz::scratchPath(QStringLiteral("input.dal"));
    const QString copy = fuzz::scratchPath(QStringLiteral("copy.dal"));
    fuzz::WriteFile(input, fuzz::Bytes(data, size));

    PlikZakladow read = sentinel();
    QString error;
    const bool taken = czytajPlikZakladow(input, read, &error);
    const std::optional<QStringList> lines = fuzz::textFileLines(fuzz::Bytes(data, size));
    PlikZakladow expected = sentinel();
    const bool parsed = lines && czytajLiniePlikuZakladow(*lines, expected);
    fuzz::Check(taken == parsed, "the reader and an independent reading disagree on taking the file");
    fuzz::Check(sameRecord(read, expected), "the reader gives another record than an independent reading",
        read.data + QStringLiteral(" / ") + expected.data);
    // The same bytes across the end of the first block read, as lines.
    const QByteArray across = fuzz::acrossFirstBlock(fuzz::Bytes(data, size));
    const QString acrossPath = fuzz::scratchPath(QStringLiteral("across.dal"));
    fuzz::WriteFile(acrossPath, across);
    QStringList acrossLines;
    const bool acrossRead = czytajLinie(acrossPath, acrossLines, NajwiecejBajtowPlikuZakladow);
    const std::optional<QStringList> acrossExpected = fuzz::textFileLines(across);
    fuzz::Check(acrossRead == acrossExpected.has_value(),
        "across a block's end, the reader and an independent reading disagree on taking the file");
    fuzz::Check(!acrossRead || acrossLines == *acrossExpected,
        "across a block's end, the reader gives other lines than an independent reading");

    if (!taken) {
        fuzz::Check(sameRecord(read, sentinel()), "a refused bet file changed the record");
        fuzz::Check(!error.isEmpty(), "a refused bet file gave no reason");
        return 0;
    }
    fuzz::Check(zapiszPlikZakladow(copy, read, &error), "a bet file read could not be written", error);
    PlikZakladow again = sentinel();
    fuzz::Check(czytajPlikZakladow(copy, again, &error), "a bet file written is refused", error);
    fuzz::Check(sameRecord(read, again), "a bet file written reads as another record",
        read.data + QStringLiteral(" / ") + again.data);
    const QByteArray written = fuzz::readFile(copy);
    fuzz::Check(zapiszPlikZakladow(copy, again, &error), "a bet file read back could not be written", error);
    fuzz::Check(fuzz::readFile(copy) == written, "a bet file written twice differs");
    return 0;
}
