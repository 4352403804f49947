// An independent reading of a Sorvane text file, to hold the program's block
// reader against: the bytes split into lines at CR LF, LF and CR first, then
// each line decoded on its own (UTF-8 when the whole file is valid UTF-8,
// else Windows-1250), with the byte-order mark that starts a UTF-8 file
// dropped and every other one kept. Nothing when the bytes are no text file
// (a NUL byte, or a UTF-16 byte-order mark at the start).
#pragma once

#include "kodowanie.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace fuzz {

inline std::optional<QStringList> textFileLines(QByteArray bytes)
{
    if (bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result is taken.
    const QString whole = check.decode(bytes);
    const bool utf8 = !check.hasError();
    Q_UNUSED(whole);
    if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QList<QByteArray> raw;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        raw << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        raw << bytes.mid(start);

    QStringList lines;
    for (const QByteArray &line : raw) {
        if (utf8) {
            QStringDecoder decoder(
                QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            lines << decoder.decode(line);
        } else {
            lines << zWindows1250(line);
        }
    }
    return lines;
}

// The bytes behind lines of filler, so that their middle lies at the end
// of the reader's first 64 KiB block: small inputs then try what a block's
// end cuts (a line, a CR LF pair, a character) too.
inline QByteArray acrossFirstBlock(const QByteArray &bytes)
{
    const qsizetype filler = 64 * 1024 - bytes.size() / 2;
    if (filler <= 0)
        return bytes;
    QByteArray padded(filler, 'a');
    for (qsizetype i = 99; i < filler; i += 100)
        padded[i] = '\n';
    padded[filler - 1] = '\n';
    return padded + bytes;
}

} // namespace fuzz
