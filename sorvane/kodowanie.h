// Text of files that Sorvane reads: UTF-8, or Windows-1250 when the bytes are
// not valid UTF-8, so that files made by the earlier Windows version (Polish
// letters in the system's ANSI code page) still read as they were meant.
#pragma once

#include <QByteArrayView>
#include <QString>

// The characters of Windows-1250's bytes 0x80 to 0xFF; the five codes it
// leaves undefined stay the C1 control of the same value.
extern const char16_t Windows1250Gorne[128];

// Windows-1250 to text; the five codes it leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) become the C1 control of the same value.
QString zWindows1250(QByteArrayView bajty);

// UTF-8 when the bytes are valid UTF-8, else Windows-1250. A byte-order mark
// is kept as U+FEFF wherever it stands: only a file's reader drops one, and
// only at the start of the file, so no text loses a character it holds.
QString tekstZBajtow(QByteArrayView bajty);
// Bytes known to be valid UTF-8 as text, a byte-order mark kept as U+FEFF.
QString zUtf8(QByteArrayView bajty);
