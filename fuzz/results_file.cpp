// The results file reader and its date filter: the reader takes a file
// exactly when an independent reading of its bytes (text_lines.h) does, and
// shows each of its lines in the display form built here by hand, also with
// the bytes across the end of its first block; the filter keeps, in order,
// exactly the lines of the full read dated in the range, refuses a file with
// a line of no valid date, and never takes a file the full read refuses;
// a results file copied and read again gives the same table.
#include "fuzz_support.h"
#include "text_lines.h"
#include "wyniki.h"

#include <algorithm>
#include <optional>

namespace {

QDate dateOf(const QByteArray &bytes, qsizetype at)
{
    // Days from 1 January 1990, so that small inputs land on real draw dates.
    qint64 days = 0;
    for (qsizetype i = at; i < at + 2 && i < bytes.size(); ++i)
        days = days * 256 + static_cast<uchar>(bytes[i]);
    return QDate(1990, 1, 1).addDays(days);
}

// The display form, by its rule: the first "." becomes ")=>" (or ")=>"
// comes in front), every "," a blank, and a blank at the end.
QString displayLine(const QString &fileLine)
{
    QString line = fileLine;
    const qsizetype dot = line.indexOf(u'.');
    if (dot < 0)
        line.prepend(QStringLiteral(")=>"));
    else
        line.replace(dot, 1, QStringLiteral(")=>"));
    line.replace(u',', u' ');
    return line + u' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Four bytes choose the range, the rest is the file.
    if (size < 4)
        return 0;
    const QByteArray all = fuzz::Bytes(data, size);
    QDate from = dateOf(all, 0), to = dateOf(all, 2);
    const QByteArray file = all.mid(4);
    const QString input = fuzz::scratchPath(QStringLiteral("input.txt"));
    const QString copy = fuzz::scratchPath(QStringLiteral("copy.txt"));
    fuzz::WriteFile(input, file);

    const std::optional<OdczytWynikow> full = wczytajWyniki(input);
    const std::optional<TablicaWynikow> range = wczytajWynikiZPrzedzialu(input, from, to);
    const std::optional<QStringList> expected = fuzz::textFileLines(file);
    fuzz::Check(
        full.has_value() == expected.has_value(), "the reader and an independent reading disagree on taking the file");
    if (!full) {
        fuzz::Check(!range, "the date filter took a file the full read refuses");
        return 0;
    }
    // The same bytes across the end of the first block read.
    const QByteArray across = fuzz::acrossFirstBlock(file);
    const QString acrossPath = fuzz::scratchPath(QStringLiteral("across.txt"));
    fuzz::WriteFile(acrossPath, across);
    const std::optional<OdczytWynikow> acrossRead = wczytajWyniki(acrossPath);
    const std::optional<QStringList> acrossExpected = fuzz::textFileLines(across);
    fuzz::Check(acrossRead.has_value() == acrossExpected.has_value(),
        "across a block's end, the reader and an independent reading disagree on taking the file");
    if (acrossRead) {
        QStringList acrossShown;
        for (const QString &line : *acrossExpected)
            acrossShown << displayLine(line);
        fuzz::Check(acrossRead->tablica.linie() == acrossShown,
            "across a block's end, the table shows other lines than the file holds");
    }

    const TablicaWynikow &table = full->tablica;
    QStringList shown;
    for (const QString &line : *expected)
        shown << displayLine(line);
    fuzz::Check(table.linie() == shown, "the table shows other lines than the file holds",
        table.linie().join(u'|') + QStringLiteral(" / ") + shown.join(u'|'));
    const int lastSize = expected->isEmpty() ? 0 : std::min<int>(1 + expected->last().count(u','), 80);
    fuzz::Check(full->rozmiarOstatniego == lastSize, "the last result's size is not that of the file's last line");
    bool everyDateValid = true;
    QStringList inRange;
    for (qsizetype i = 0; i < table.rozmiar(); ++i) {
        const std::optional<QDate> date = dataLinii(liniaPlikuZWyswietlanej(table.linia(i)));
        if (!date) {
            everyDateValid = false;
            break;
        }
        if (from <= *date && *date <= to)
            inRange << table.linia(i);
    }
    if (everyDateValid) {
        fuzz::Check(range.has_value(), "the date filter refused a file whose dates are all valid");
        fuzz::Check(range->linie() == inRange, "the date filter kept other lines than those in its range",
            range->linie().join(u'|') + QStringLiteral(" / ") + inRange.join(u'|'));
        for (qsizetype i = 0; i < range->rozmiar(); ++i)
            fuzz::Check(range->liczby(i) == liczbyTekstu(range->linia(i)), "a filtered line holds other numbers");
    }

    // Read, write, read: the same table.
    fuzz::Check(kopiujPlikWynikow(input, copy), "a results file read could not be copied");
    const std::optional<OdczytWynikow> again = wczytajWyniki(copy);
    fuzz::Check(again.has_value(), "a results file written is refused");
    fuzz::Check(again->tablica.linie() == table.linie(), "a results file written reads as other lines");
    fuzz::Check(again->rozmiarOstatniego == full->rozmiarOstatniego, "a results file written has another last size");
    for (qsizetype i = 0; i < table.rozmiar(); ++i)
        fuzz::Check(table.liczby(i) == liczbyTekstu(table.linia(i)), "a line holds other numbers than its text");
    return 0;
}
