// The settings store's INI reader and writer: setting a value changes one
// line of the text (a new section adds its header line too, and may add a
// blank line before it), the value reads
// back as written, and every other path reads as before.
#include "fuzz_support.h"
#include "rejestr.h"

#include <QList>
#include <QStringDecoder>

namespace {

// The lines of a text without their line ends (CR LF, LF or CR); the end
// after the last line gives no empty line.
QList<QByteArray> Lines(const QByteArray &text)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines << line;
        line.clear();
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// A key path from fuzzed bytes: letters, digits, "_" and the two separators,
// as the program's own paths are made.
QString keyPath(const QByteArray &bytes)
{
    static const char alphabet[] = "abcXYZ019_/\\";
    QString key;
    for (char c : bytes)
        key += QLatin1Char(alphabet[static_cast<uchar>(c) % (sizeof alphabet - 1)]);
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input: key bytes, a zero byte, value bytes, a zero byte, another
    // key's bytes, a zero byte, then the INI text.
    QByteArray rest = fuzz::Bytes(data, size);
    const QString key = keyPath(fuzz::takeUntil(rest, '\0'));
    // Decoded with a leading byte-order mark kept, so that a value may start
    // with U+FEFF.
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString value = utf8.decode(fuzz::takeUntil(rest, '\0'));
    const QString other = keyPath(fuzz::takeUntil(rest, '\0'));
    const QByteArray ini = rest;
    const QString path = normalizujKlucz(key), otherPath = normalizujKlucz(other);
    if (path.isEmpty())
        return 0;

    const QByteArray changed = iniZWartoscia(ini, path, value);
    fuzz::Check(wartoscZIni(changed, path) == value, "a value written reads back as another",
        QStringLiteral("[") + wartoscZIni(changed, path) + QStringLiteral("] for [") + value + u']');
    if (!otherPath.isEmpty() && otherPath != path)
        fuzz::Check(wartoscZIni(changed, otherPath) == wartoscZIni(ini, otherPath),
            "writing one path changed the value of another", otherPath);

    // One line replaced, or one added (with its section header when the
    // section is new); every other line stays byte for byte.
    const QList<QByteArray> before = Lines(ini), after = Lines(changed);
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
        && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const qsizetype removed = before.size() - head - tail, added = after.size() - head - tail;
    const bool oneLine = removed <= 1 && added <= 1;
    // A new section may be set apart from the text before it by a blank line.
    const qsizetype blank = added == 3 && after[head].trimmed().isEmpty() ? 1 : 0;
    const bool newSection = removed == 0 && added == 2 + blank && after[head + blank].startsWith('[');
    fuzz::Check(oneLine || newSection, "writing a value changed more than its line",
        QString::fromUtf8(ini.toHex()) + QStringLiteral(" -> ") + QString::fromUtf8(changed.toHex()));

    // Setting the same value again changes nothing.
    fuzz::Check(iniZWartoscia(changed, path, value) == changed, "writing the same value twice changed the text");
    return 0;
}
