#include "sitetext.h"

#include "codepage.h"
#include "imagename.h"
#include "secret.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

SiteTextError::SiteTextError(const QString &message) : std::runtime_error(message.toStdString()) { }

namespace {

const QLatin1String CrLf("\r\n");

SiteTextError outOfBounds(qsizetype index)
{
    return SiteTextError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// The position of the first c in line from 'from' on, or -1. Lines are
// short: a plain loop beats a library call here.
qsizetype findChar(QStringView line, qsizetype from, char16_t c)
{
    const char16_t *const s = line.utf16();
    const qsizetype n = line.size();
    for (qsizetype i = from; i < n; ++i) {
        if (s[i] == c)
            return i;
    }
    return -1;
}

// Walks the KEY=value pairs of a line in order. A key counts only at the
// start of the line or right after a separator, so "ID=" never matches inside
// "HID=" nor inside a value. A value that starts with a quote runs to the
// next same quote (separators inside it belong to the value); anything
// between that closing quote and the next separator is passed over. visit
// returns true to stop the walk.
template<class Visit>
void scanPairs(QStringView line, QChar separator, Visit visit)
{
    const char16_t *const s = line.utf16();
    const char16_t sep = separator.unicode();
    const qsizetype n = line.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype k = pos;
        while (k < n && s[k] != u'=' && s[k] != sep)
            ++k;
        if (k == n)
            return; // trailing text without "=" holds no pair
        if (s[k] == sep) {
            pos = k + 1;
            continue;
        }
        const QStringView key = line.sliced(pos, k - pos);
        const qsizetype start = k + 1;
        QStringView value;
        qsizetype end; // position of the separator after the pair, or -1
        if (start < n && isQuote(s[start])) {
            const qsizetype close = findChar(line, start + 1, s[start]);
            if (close < 0) {
                value = line.sliced(start + 1);
                end = -1;
            } else {
                value = line.sliced(start + 1, close - start - 1);
                end = findChar(line, close + 1, sep);
            }
        } else {
            end = findChar(line, start, sep);
            value = line.sliced(start, (end < 0 ? n : end) - start);
        }
        if (visit(key, value))
            return;
        if (end < 0)
            return;
        pos = end + 1;
    }
}

// key == name for the ASCII names of the format, without a library call.
bool isKey(QStringView key, QLatin1String name)
{
    if (key.size() != name.size())
        return false;
    const char16_t *const s = key.utf16();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (s[i] != char16_t(uchar(name.data()[i])))
            return false;
    }
    return true;
}

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

qint32 safeStrToIntView(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return 0;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        v = v * 10 + (c - u'0');
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(v);
}

qint32 intValue(QStringView value)
{
    return value.isEmpty() ? 0 : safeStrToIntView(trimBlanks(value));
}

// The values of a fixed set of keys in one line, read in one walk over its
// pairs; the first occurrence of a key counts, a missing key reads as empty.
template<size_t N>
class KeyValues
{
public:
    KeyValues(QStringView line, QChar separator, const std::array<QLatin1String, N> &keys)
    {
        static_assert(N < 32);
        constexpr quint32 all = (quint32(1) << N) - 1;
        quint32 found = 0;
        scanPairs(line, separator, [&](QStringView key, QStringView value) {
            for (size_t i = 0; i < N; ++i) {
                if (!(found & (quint32(1) << i)) && isKey(key, keys[i])) {
                    values[i] = value;
                    found |= quint32(1) << i;
                    break;
                }
            }
            return found == all;
        });
    }
    QStringView operator[](size_t i) const { return values[i]; }
    // An empty value gives a null string, which costs no allocation.
    QString text(size_t i) const { return values[i].isEmpty() ? QString() : values[i].toString(); }
    qint32 number(size_t i) const { return intValue(values[i]); }

private:
    std::array<QStringView, N> values {};
};

enum AttributeKey : size_t { aTable, aWhere, aDBRows, aOrder, aId, aHid, aType, aFst, aAlg, aFsi, AttributeKeyCount };
const std::array<QLatin1String, AttributeKeyCount> AttributeKeys = {QLatin1String("TABLE"), QLatin1String("WHERE"),
    QLatin1String("DBROWS"), QLatin1String("ORDER"), QLatin1String("ID"), QLatin1String("HID"), QLatin1String("TYPE"),
    QLatin1String("FST"), QLatin1String("ALG"), QLatin1String("FSI")};

enum HeaderKey : size_t { hDatabase, hUsername, hPassword, hMaxPageSize, hCutType, hEncoding, hFlags, HeaderKeyCount };
const std::array<QLatin1String, HeaderKeyCount> HeaderKeys
    = {QLatin1String("DATABASE"), QLatin1String("USERNAME"), QLatin1String("PASSWORD"), QLatin1String("MAXPAGESIZE"),
        QLatin1String("CUTTYPE"), QLatin1String("ENCODING"), QLatin1String("FLAGS")};

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The position of the first CR or LF in text from 'from' on, or text.size().
// Eight characters at a time where the processor offers it: this scan passes
// over every character of a site text.
qsizetype findLineEnd(QStringView text, qsizetype from)
{
    const char16_t *const s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (mask)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    while (i < n && s[i] != u'\r' && s[i] != u'\n')
        ++i;
    return i;
}

bool holdsLineBreak(QStringView text)
{
    return findLineEnd(text, 0) < text.size();
}

// A line of the service's reply that a retrieved project file keeps after
// its last node group (the list of its images, a version notice).
bool isReplyLine(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return false;
    const QStringView key = line.left(eq);
    for (const char *reply : {"IMAGESLIST", "Error", "Version", "VerInfo", "VerURL"}) {
        if (key.compare(QLatin1String(reply), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The lines of a site text, read front to back in one pass. CR LF, CR and LF
// all end a line, and a line end after the last line adds no empty line.
// Lines are views into the text; a run of lines is cut from it in one piece.
class TextLines
{
public:
    explicit TextLines(QStringView text) : text(text) { findEnd(); }

    // Whether line i exists; moves forward to it (i never goes back).
    bool has(qsizetype i)
    {
        while (current < i && exists())
            next();
        return current == i && exists();
    }

    QStringView line(qsizetype i)
    {
        has(i);
        return text.sliced(start, end - start);
    }

    // Lines i .. i + count - 1 (line i exists) joined with CR LF; throws the
    // out-of-bounds error for the first missing line before building any.
    QString run(qsizetype i, qsizetype count)
    {
        has(i);
        const qsizetype first = start;
        bool onlyCrLf = true;
        for (qsizetype k = 1; k < count; ++k) {
            onlyCrLf = onlyCrLf && end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
            next();
            if (!exists())
                throw outOfBounds(current); // current is now the number of lines
        }
        const QStringView block = text.sliced(first, end - first);
        if (onlyCrLf)
            return block.toString();
        QString joined;
        joined.reserve(block.size() + count);
        const qsizetype n = block.size();
        for (qsizetype k = 0; k < n; ++k) {
            if (!isLineEnd(block[k])) {
                joined += block[k];
                continue;
            }
            joined += CrLf;
            if (block[k] == u'\r' && k + 1 < n && block[k + 1] == u'\n')
                ++k;
        }
        return joined;
    }

private:
    bool exists() const { return start < text.size(); }
    void findEnd() { end = findLineEnd(text, start); }
    void next()
    {
        start = end;
        if (start < text.size())
            start += (text[start] == u'\r' && start + 1 < text.size() && text[start + 1] == u'\n') ? 2 : 1;
        ++current;
        findEnd();
    }

    QStringView text;
    qsizetype current = 0; // the line that start and end delimit
    qsizetype start = 0;
    qsizetype end = 0;
};

// The lines of a list, for loadNode.
class ListLines
{
public:
    explicit ListLines(const QStringList &lines) : lines(lines) { }
    bool has(qsizetype i) const { return i >= 0 && i < lines.size(); }
    QStringView line(qsizetype i) const { return lines[i]; }
    QString run(qsizetype i, qsizetype count) const
    {
        if (qint64(i) + count > lines.size())
            throw outOfBounds(lines.size());
        if (count == 1)
            return lines[i];
        qsizetype size = 0;
        for (qsizetype k = i; k < i + count; ++k)
            size += lines[k].size() + 2;
        QString text;
        text.reserve(size);
        for (qsizetype k = i; k < i + count; ++k) {
            if (k > i)
                text += CrLf;
            text += lines[k];
        }
        return text;
    }

private:
    const QStringList &lines;
};

// A number in decimal, without a temporary string.
QLatin1String decimal(qint64 value, char (&buffer)[24])
{
    char *end = buffer + sizeof buffer;
    char *p = end;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return QLatin1String(p, end - p);
}

void prefetchLine(const void *address)
{
    __builtin_prefetch(address);
}

// The last cache line of a string's characters (the first is asked for
// separately).
void prefetchLast(const QString &s)
{
    if (!s.isEmpty())
        __builtin_prefetch(s.constData() + s.size() - 1);
}

// Every cache line of a record: the writer reads fields from all of them.
void prefetchRecord(const NodeRecord *data)
{
    const char *const p = reinterpret_cast<const char *>(data);
    for (size_t at = 0; at < sizeof(NodeRecord); at += 64)
        __builtin_prefetch(p + at);
    __builtin_prefetch(p + sizeof(NodeRecord) - 1);
}

bool needsNoQuotes(QStringView value, QChar separator)
{
    return value.isEmpty() || (!isQuote(value.front()) && !value.contains(separator));
}

// The site text as it is written: one buffer filled through a plain pointer.
// Before each piece the writer makes room for the most that piece can take
// (room()), so the appends themselves never check or reallocate.
class TextWriter
{
public:
    explicit TextWriter(qsizetype expected) { grow(expected); }

    void room(qsizetype n)
    {
        if (limit - at < n)
            grow(n);
    }
    void put(QChar c) { *at++ = c.unicode(); }
    void put(QLatin1String s)
    {
        for (char c : s)
            *at++ = char16_t(uchar(c));
    }
    void put(QStringView s)
    {
        if (!s.isEmpty())
            std::memcpy(at, s.data(), size_t(s.size()) * sizeof(char16_t));
        at += s.size();
    }
    void number(qint64 value)
    {
        char buffer[24];
        put(decimal(value, buffer));
    }
    void crLf() { put(CrLf); }

    // A value as it goes into a line: quoted when it holds the separator or
    // starts with a quote, with a quote character it does not hold. Takes at
    // most value.size() + 2.
    void value(QStringView value, QChar separator, QLatin1String key)
    {
        if (holdsLineBreak(value))
            throw SiteTextError(QStringLiteral("The value of %1 cannot be saved: it holds a line break.").arg(key));
        if (needsNoQuotes(value, separator)) {
            put(value);
            return;
        }
        for (QChar quote : {QChar(u'"'), QChar(u'\'')}) {
            if (!value.contains(quote)) {
                put(quote);
                put(value);
                put(quote);
                return;
            }
        }
        // No way to write this value so that it reads back whole and leaves
        // the keys after it intact: refuse rather than save a damaged site.
        throw SiteTextError(QStringLiteral(
            "The value of %1 cannot be saved: it needs quotes but holds both quote characters (' and \").")
                                .arg(key));
    }

    // KEY=value; takes at most key.size() + value.size() + 3.
    void pair(QLatin1String key, QStringView v, QChar separator)
    {
        put(key);
        put(QChar(u'='));
        value(v, separator, key);
    }

    // The count line and the text lines of a node text. Every line break
    // (CR LF, a lone CR, a lone LF) ends one text line, so the count always
    // matches the lines a reader finds; each line is written with CR LF.
    // Takes at most 2 * text.size() + 24.
    void textLines(QStringView text)
    {
        if (text.isEmpty()) {
            put(QLatin1String("0\r\n"));
            return;
        }
        const char16_t *const s = text.utf16();
        const qsizetype n = text.size();
        qsizetype count = 1;
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == u'\n' || (s[i] == u'\r' && (i + 1 == n || s[i + 1] != u'\n')))
                ++count;
        }
        number(count);
        crLf();
        if (count == 1) {
            put(text);
            crLf();
            return;
        }
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            if (c != u'\r' && c != u'\n') {
                *at++ = c;
                continue;
            }
            crLf();
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
        }
        crLf();
    }

    QString take()
    {
        buffer.truncate(at - reinterpret_cast<char16_t *>(buffer.data()));
        return std::move(buffer);
    }

private:
    void grow(qsizetype n)
    {
        const qsizetype used = at ? at - reinterpret_cast<char16_t *>(buffer.data()) : 0;
        buffer.resize(std::max(used + n, buffer.size() + buffer.size() / 2));
        char16_t *const begin = reinterpret_cast<char16_t *>(buffer.data());
        at = begin + used;
        limit = begin + buffer.size();
    }

    QString buffer;
    char16_t *at = nullptr;
    char16_t *limit = nullptr;
};

// The file name part of a title that may come from a Windows file.
QString fileNamePart(const QString &title)
{
    qsizetype cut = -1;
    for (QChar sep : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
        cut = std::max(cut, title.lastIndexOf(sep));
    return title.mid(cut + 1);
}

// The title of an image with its folder completed as the writer completes
// it (see composeSiteText).
QString completedImagePath(const NodeRecord &rec, const QString &projectFolder)
{
    if (!imagePathIsRelative(rec.title))
        return rec.title;
    return projectFolder + rec.title;
}

struct PublishedImages
{
    std::vector<QString> names; // per node of the order; set for images
    QSet<QString> converted; // names whose converted file is in the temporary folder
};

// Names every image of a publish and converts it under that name. The name
// is the picture's base name (letter case kept) and ".wbmp". Pictures are
// told apart by their path: a second picture of the same name in another
// folder gets "_2" (then "_3", ...) before ".wbmp", compared without regard
// to letter case, so that neither overwrites the other in the temporary
// folder or at the service. Characters that cannot stand in the quoted file
// name of an upload become "_".
PublishedImages publishImages(const SiteOrder &order, const SiteTextOptions &options)
{
    PublishedImages result;
    result.names.resize(order.size());
    ImageNamer namer([](const QString &path) {
        QString base = fileNamePart(path);
        const qsizetype dot = base.lastIndexOf(u'.');
        if (dot >= 0)
            base.truncate(dot);
        for (QChar &c : base) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'"')
                c = u'_';
        }
        return base + QLatin1String(".wbmp");
    });
    QSet<QString> done; // names converted already
    for (size_t i = 0; i < order.size(); ++i) {
        const NodeRecord *rec = order[i].data;
        if (!rec || !rec->isImage)
            continue;
        const QString path = completedImagePath(*rec, options.projectFolder);
        const QString name = namer.name(path);
        result.names[i] = name;
        if (done.contains(name))
            continue;
        done.insert(name);

        if (options.convertImage && !options.tempFolder.isEmpty()) {
            // A file left from an earlier publish is never taken for this one.
            const QString target = options.tempFolder + name;
            QFile::remove(target);
            options.convertImage(path, target);
            if (QFileInfo::exists(target))
                result.converted.insert(name);
        }
    }
    return result;
}

SiteTextError titleWithLineBreak(QStringView title)
{
    QString shown = title.left(60).toString();
    for (QChar &c : shown) {
        if (isLineEnd(c))
            c = u' ';
    }
    if (title.size() > 60)
        shown += QChar(0x2026);
    return SiteTextError(
        QStringLiteral("The title \"%1\" cannot be saved: a title cannot hold a line break.").arg(shown));
}

bool hasHeaderKey(QStringView line)
{
    bool found = false;
    scanPairs(line, u',', [&](QStringView key, QStringView) {
        for (QLatin1String name : HeaderKeys)
            found = found || isKey(key, name);
        return found;
    });
    return found;
}

} // namespace

CharacterOutsideCodePage findCharacterOutsideCodePage(const SiteHeader &header, const SiteOrder &order, int codePage)
{
    CharacterOutsideCodePage found;
    const auto lacks = [&](const QString &text) {
        found.character = characterOutsideCodePage(text, codePage);
        return !found.character.isEmpty();
    };
    if (lacks(header.dbName) || lacks(header.dbUser) || lacks(header.dbPassword) || lacks(header.maxPageSize))
        return found;
    for (size_t i = 0; i < order.size(); ++i) {
        const NodeRecord *rec = order[i].data;
        if (!rec)
            continue;
        found.node = int(i);
        if (lacks(rec->isImage ? fileNamePart(rec->title) : rec->title) || (!rec->linkTarget && lacks(rec->text))
            || lacks(rec->table) || lacks(rec->where) || lacks(rec->order) || lacks(rec->idField) || lacks(rec->dbRows))
            return found;
    }
    return {};
}

QString composeSiteText(const SiteHeader &header, const SiteOrder &order, const SiteTextOptions &options)
{
    // Publish mode: every image is converted first, under the name it is
    // uploaded by and that its title line carries.
    const PublishedImages published = options.publish ? publishImages(order, options) : PublishedImages();

    const QString &password = header.dbPassword;
    // About 100 characters a node in a typical site; the writer grows the
    // buffer when a site needs more.
    TextWriter out(qsizetype(order.size()) * 112 + 256);
    const QChar comma(u',');
    out.room(header.dbName.size() + header.dbUser.size() + password.size() + header.maxPageSize.size() + 128);
    out.pair(QLatin1String("DATABASE"), header.dbName, comma);
    out.put(comma);
    out.pair(QLatin1String("USERNAME"), header.dbUser, comma);
    out.put(comma);
    out.pair(QLatin1String("PASSWORD"), password, comma);
    out.put(comma);
    out.pair(QLatin1String("MAXPAGESIZE"), header.maxPageSize, comma);
    out.put(QLatin1String(",CUTTYPE="));
    out.number(2 - qint64(header.navigationIndex));
    out.put(QLatin1String(",ENCODING="));
    out.number(header.encodingIndex);
    out.put(QLatin1String(",FLAGS="));
    out.put(QChar(header.convertToWbmp ? u'1' : u'0'));
    out.crLf();

    const NodeIndex index(order);
    const QChar slash(u'/');
    NodeRecord scratch; // a node without a record is written as an empty one
    QSet<QString> uploaded;
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        // The records and their texts lie anywhere in memory: ask for the
        // ones a few nodes ahead while this one is written.
        if (i + 16 < count && order[i + 16].data)
            prefetchRecord(order[i + 16].data);
        if (i + 8 < count && order[i + 8].data) {
            const NodeRecord &ahead = *order[i + 8].data;
            prefetchLine(ahead.title.constData());
            prefetchLast(ahead.title);
            prefetchLine(ahead.text.constData());
            prefetchLast(ahead.text);
            if (ahead.linkTarget)
                index.prefetch(ahead.linkTarget);
        }

        const SiteNodeRef &ref = order[i];
        if (!ref.data)
            scratch = NodeRecord();
        NodeRecord &rec = ref.data ? *ref.data : scratch;

        // Image path completion: a relative path (a file name without a
        // folder, or "sub/x.jpg") gets the project's folder, not the one the
        // program was started in; the record keeps the completed path.
        if (rec.isImage && imagePathIsRelative(rec.title))
            rec.title.prepend(options.projectFolder);

        QStringView titlePart = rec.title;
        if (options.publish && rec.isImage) {
            const QString &name = published.names[i];
            titlePart = name;
            // An image shown twice is uploaded once, at its first node.
            if (published.converted.contains(name) && !uploaded.contains(name)) {
                const QString path = options.tempFolder + name;
                if (!options.uploadImage || !options.uploadImage(path))
                    return {};
                QFile::remove(path);
                uploaded.insert(name);
            }
        }

        // A line break would end the title line early and lose this node and
        // every one after it when the file is read again.
        if (holdsLineBreak(titlePart))
            throw titleWithLineBreak(titlePart);

        // The most the title and attribute lines can take (see TextWriter).
        out.room(titlePart.size() + rec.table.size() + rec.where.size() + rec.order.size() + rec.idField.size()
            + rec.dbRows.size() + 256);

        out.put(QChar(u'#'));
        out.number(ref.level);
        out.put(QChar(u' '));
        out.put(titlePart);
        out.crLf();

        out.pair(QLatin1String("TABLE"), rec.table, slash);
        if (!rec.table.isEmpty()) {
            out.put(slash);
            out.pair(QLatin1String("WHERE"), rec.where, slash);
            out.put(slash);
            out.pair(QLatin1String("ORDER"), rec.order, slash);
            out.put(slash);
            out.pair(QLatin1String("ID"), rec.idField, slash);
            out.put(slash);
            out.pair(QLatin1String("DBROWS"), rec.dbRows, slash);
        }
        out.put(QLatin1String("/HID="));
        out.put(QChar(rec.hidden ? u'1' : u'0'));
        out.put(QLatin1String("/TYPE="));
        out.number(nodeTypeNumber(rec));
        out.put(QLatin1String("/FST="));
        out.number(rec.fontStyle);
        out.put(QLatin1String("/ALG="));
        out.number(rec.align);
        out.put(QLatin1String("/FSI="));
        out.number(rec.fontSize);
        out.crLf();

        if (rec.linkTarget) {
            const int target = index.find(rec.linkTarget);
            if (target >= 0) {
                // Set only when it changes: saving again leaves the text as it is.
                char buffer[24];
                const QLatin1String number = decimal(target, buffer);
                const QStringView text(rec.text);
                if (!(text.startsWith(QLatin1String("NODE:")) && text.sliced(5) == number))
                    rec.text = QLatin1String("NODE:") + number;
            } else {
                // The target is not part of this site: written as the tree
                // leaves a link whose target was deleted, an external link
                // with an empty address, never as a "NODE:" index that
                // would point elsewhere or make the file unreadable.
                rec.linkTarget = nullptr;
                rec.text.clear();
            }
        }

        out.room(2 * rec.text.size() + 32);
        out.textLines(rec.text);
    }
    return out.take();
}

SiteOrder LoadedSite::order() const
{
    SiteOrder result;
    result.reserve(nodes.size());
    for (const Node &node : nodes)
        result.push_back({node.level, node.data.get()});
    return result;
}

namespace {

// Reads the node group that begins at index (see loadNode).
template<class Lines>
bool readNodeGroup(Lines &lines, qsizetype &index, LoadedSite &site)
{
    if (index < 0 || !lines.has(index))
        return false;
    const QStringView titleLine = lines.line(index);
    if (titleLine.isEmpty() || titleLine.front() != u'#')
        return false;
    const qsizetype blank = titleLine.indexOf(u' ');
    if (blank <= 1)
        return false; // no blank, or nothing between "#" and the blank

    const qint32 level = safeStrToIntView(titleLine.sliced(1, blank - 1));
    std::unique_ptr<NodeRecord> data(new NodeRecord); // as newNodeRecord, without zeroing it first
    if (blank + 1 < titleLine.size())
        data->title = titleLine.sliced(blank + 1).toString();

    qsizetype i = index + 1;
    if (!lines.has(i))
        throw outOfBounds(i);
    {
        const KeyValues attributes(lines.line(i), u'/', AttributeKeys);
        data->table = attributes.text(aTable);
        data->where = attributes.text(aWhere);
        data->dbRows = attributes.text(aDBRows);
        data->order = attributes.text(aOrder);
        data->idField = attributes.text(aId);
        data->hidden = attributes[aHid] == u"1";
        const QStringView type = attributes[aType];
        data->isParagraph = type == u"1";
        data->isLink = type == u"2";
        data->isImage = type == u"3";
        data->nodeType = safeStrToIntView(type);
        data->fontStyle = attributes.number(aFst);
        data->align = attributes.number(aAlg);
        data->fontSize = attributes.number(aFsi);
    }

    ++i;
    if (!lines.has(i))
        throw outOfBounds(i);
    const qint32 count = safeStrToIntView(lines.line(i));
    ++i;
    if (count > 0) {
        // run() checks the count against the lines present before it
        // builds anything: a count beyond them is an error, never an
        // allocation.
        if (!lines.has(i))
            throw outOfBounds(i);
        data->text = lines.run(i, count);
        i += count;
    }

    // Parent: the nearest node up from the last one read whose depth is one
    // less than level. Level 0 (or less), or a walk that runs out, makes a
    // new top-level node, so several top-level pages survive a save and load.
    int parent = -1;
    int depth = 0;
    if (level > 0 && !site.nodes.empty()) {
        int w = int(site.nodes.size()) - 1;
        while (w >= 0 && site.nodes[size_t(w)].level > level - 1)
            w = site.nodes[size_t(w)].parent;
        if (w >= 0 && site.nodes[size_t(w)].level == level - 1) {
            parent = w;
            depth = level;
        }
    }
    site.nodes.push_back({std::move(data), parent, depth});
    index = i;
    return true;
}

} // namespace

bool loadNode(const QStringList &lines, int &index, LoadedSite &site)
{
    qsizetype at = index;
    ListLines list(lines);
    const bool read = readNodeGroup(list, at, site);
    index = int(at);
    return read;
}

LoadedSite parseSiteText(const QString &text, bool keepWhatReads)
{
    TextLines lines(text);
    if (!lines.has(0))
        throw outOfBounds(0);

    LoadedSite site;
    // A node group takes some 60 characters or more: room for the usual
    // site at once, more when it needs it.
    site.nodes.reserve(size_t(text.size() / 64));
    const KeyValues header(lines.line(0), u',', HeaderKeys);
    site.header.dbName = header.text(hDatabase);
    site.header.dbUser = header.text(hUsername);
    site.header.dbPassword = revealSecret(header.text(hPassword));
    site.header.maxPageSize = header.text(hMaxPageSize);
    // Numbers that name no choice leave the choice unselected (-1).
    const qint64 navigation = 2 - qint64(header.number(hCutType));
    site.header.navigationIndex = navigation >= 0 && navigation <= 2 ? int(navigation) : -1;
    const qint32 encoding = header.number(hEncoding);
    site.header.encodingIndex = encoding >= 0 && encoding <= 5 ? int(encoding) : -1;
    site.header.convertToWbmp = (header.number(hFlags) & 1) != 0;

    qsizetype index = 1;
    // Internal links: "NODE:" and the index of the target node. A link to a
    // node read before it is bound at once, while its record is at hand; the
    // others once every node is known. The result is the same as binding
    // them all at the end: an index outside the site fails the whole read.
    struct Pending
    {
        size_t node;
        qint32 target;
        qsizetype line; // 0-based line of the group's title
    };
    std::vector<Pending> pending;
    for (;;) {
        const qsizetype groupLine = index;
        try {
            if (!lines.has(index) || !readNodeGroup(lines, index, site))
                break;
        } catch (const SiteTextError &e) {
            // The group is cut short: what came before it opens, and the
            // group is among the lines left unread below.
            if (!keepWhatReads)
                throw;
            const QString problem = QStringLiteral("The node group that begins on line %1 ends early (%2).")
                                        .arg(groupLine + 1)
                                        .arg(e.message());
            // Nothing before it to open: the reading fails, naming the line.
            if (site.nodes.empty())
                throw SiteTextError(problem);
            site.problems.push_back({groupLine + 1, problem});
            // The lines only move forward, and the failed read went past the
            // group's start: walk to the unread lines afresh.
            lines = TextLines(text);
            break;
        }
        NodeRecord &data = *site.nodes.back().data;
        if (!data.isLink || !isKey(QStringView(data.text).left(5), QLatin1String("NODE:")))
            continue;
        const qint32 k = safeStrToIntView(QStringView(data.text).mid(5, 100));
        if (k >= 0 && size_t(k) < site.nodes.size())
            data.linkTarget = site.nodes[size_t(k)].data.get();
        else
            pending.push_back({site.nodes.size() - 1, k, groupLine});
    }
    // What follows the last node group. Blank lines and the service's reply
    // lines lose nothing; any other line is where the reader had to stop, and
    // the nodes from there on are missing.
    qsizetype firstUnread = -1;
    qsizetype lastUnread = -1;
    for (qsizetype i = index; lines.has(i); ++i) {
        const QStringView line = lines.line(i);
        site.extraLines.append(line.toString());
        if (trimBlanks(line).isEmpty() || isReplyLine(line))
            continue;
        if (firstUnread < 0)
            firstUnread = i;
        lastUnread = i;
    }
    if (firstUnread >= 0) {
        site.unreadFromLine = firstUnread + 1;
        site.unreadLineCount = lastUnread - firstUnread + 1;
    }

    for (const Pending &link : pending) {
        NodeRecord &data = *site.nodes[link.node].data;
        if (link.target >= 0 && size_t(link.target) < site.nodes.size()) {
            data.linkTarget = site.nodes[size_t(link.target)].data.get();
            continue;
        }
        if (!keepWhatReads)
            throw SiteTextError(QStringLiteral("Invalid index"));
        // The link's text line is the fourth of its group.
        const qsizetype line = link.line + 4;
        site.problems.push_back({line,
            QStringLiteral("The link on line %1 names node %2, which the file does not hold (Invalid index); "
                           "it is left without a target.")
                .arg(line)
                .arg(link.target)});
        data.text.clear();
    }
    return site;
}

LoadedSite loadProjectFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok)
        throw SiteTextError(QStringLiteral("Cannot open file %1").arg(path));

    // Anything can be given as a project: a file that does not begin with
    // a site header, or holds no node, is refused before it replaces the
    // open site (and before a later save could replace it).
    const QString text = decodeTextFile(bytes);
    TextLines lines(text);
    if (lines.has(0) && !hasHeaderKey(lines.line(0)))
        throw SiteTextError(QStringLiteral("%1 is not a project file: its first line is not a site header.").arg(path));
    LoadedSite site;
    try {
        site = parseSiteText(text, true);
    } catch (const SiteTextError &e) {
        if (!lines.has(0))
            throw; // an empty file: the reader's own words
        // A damaged file that holds nothing to open (its first node group
        // is cut short) is named with the line, as one that opens in part.
        throw SiteTextError(QStringLiteral("%1 could not be opened. %2").arg(path, e.message()));
    }
    if (site.nodes.empty())
        throw SiteTextError(QStringLiteral("%1 is not a project file: it holds no pages.").arg(path));
    return site;
}

bool imagePathIsRelative(const QString &title)
{
    if (title.startsWith(u'/') || title.startsWith(u'\\'))
        return false;
    const bool drive = title.size() >= 3 && title[0].isLetter() && title[0].unicode() < 0x80 && title[1] == u':'
        && (title[2] == u'\\' || title[2] == u'/');
    return !drive;
}

QString getParam(const QString &key, const QString &line, QChar separator)
{
    QString result;
    scanPairs(line, separator, [&](QStringView k, QStringView value) {
        if (k != key)
            return false;
        result = value.toString();
        return true;
    });
    return result;
}

qint32 getIntParam(const QString &key, const QString &line, QChar separator)
{
    return intValue(getParam(key, line, separator));
}

qint32 safeStrToInt(const QString &text)
{
    return safeStrToIntView(text);
}
