#include "propdata.h"

#include "codepage.h"

#include <QtEndian>

namespace PropData {

QByteArray fromHex(const QString &hex)
{
    return QByteArray::fromHex(hex.trimmed().toLatin1());
}

namespace {

// The value kinds of the stream (the numbering is the stream's own).
enum Kind : unsigned char {
    KindNull = 0,
    KindList = 1,
    KindInt8 = 2,
    KindInt16 = 3,
    KindInt32 = 4,
    KindExtended = 5,
    KindShortString = 6,
    KindIdent = 7,
    KindFalse = 8,
    KindTrue = 9,
    KindBinary = 10,
    KindSet = 11,
    KindLongString = 12,
    KindNil = 13,
    KindCollection = 14,
    KindSingle = 15,
    KindCurrency = 16,
    KindDate = 17,
    KindWideString = 18,
    KindInt64 = 19,
    KindUtf8String = 20,
    KindDouble = 21,
};

// Lists inside lists go no deeper than this; real streams nest two or three levels.
constexpr int maxNesting = 32;

// A string of the stream: ANSI strings keep their bytes until the code page is known.
struct StreamString
{
    QByteArray bytes;
    bool ansi = false;
    QString text; // for the Unicode kinds
};

// One entry of a list: a string of attribute text (' DataSet="x" DataSetName="y"') or, in the
// collection form, the properties of an item by name.
struct Entry
{
    StreamString attributes;
    QList<QPair<QByteArray, StreamString>> properties;
};

// Reads values of the stream from a position; every read is checked against its end, and a
// stream that breaks off or holds an unknown kind stops the reading where it is.
class Reader
{
public:
    Reader(const QByteArray &bytes, qsizetype at)
        : m_bytes(bytes)
        , m_pos(at)
    {
    }

    // Reads the value at the position; strings found in it (in nested lists too) and the items
    // of a collection become entries.
    bool value(QList<Entry> *entries, int depth = 0)
    {
        if (depth > maxNesting || !has(1))
            return false;
        const auto kind = static_cast<unsigned char>(m_bytes[m_pos++]);
        StreamString string;
        switch (kind) {
        case KindList:
            while (has(1) && m_bytes[m_pos] != KindNull)
                if (!value(entries, depth + 1))
                    return false;
            return skip(1);
        case KindCollection:
            return collection(entries, depth);
        case KindShortString:
        case KindIdent:
        case KindLongString:
        case KindWideString:
        case KindUtf8String:
            if (!stringOf(kind, &string))
                return false;
            if (kind != KindIdent && entries)
                entries->append({ string, {} });
            return true;
        case KindSet:
            for (qint64 length = 0; has(1); m_pos += length) {
                length = static_cast<unsigned char>(m_bytes[m_pos++]);
                if (length == 0)
                    return true;
                if (!has(length))
                    return false;
            }
            return false;
        case KindBinary:
            return sized(1);
        case KindNull:
        case KindFalse:
        case KindTrue:
        case KindNil:
            return true;
        case KindInt8:
            return skip(1);
        case KindInt16:
            return skip(2);
        case KindInt32:
        case KindSingle:
            return skip(4);
        case KindCurrency:
        case KindDate:
        case KindInt64:
        case KindDouble:
            return skip(8);
        case KindExtended:
            return skip(10);
        default:
            return false;
        }
    }

private:
    bool has(qint64 n) const { return n >= 0 && m_pos + n <= m_bytes.size(); }
    bool skip(qint64 n)
    {
        if (!has(n))
            return false;
        m_pos += n;
        return true;
    }
    // An int32 count of units of unitSize bytes, then the units.
    bool sized(qint64 unitSize, QByteArray *out = nullptr)
    {
        if (!has(4))
            return false;
        const qint64 count = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        if (count < 0 || !has(count * unitSize))
            return false;
        if (out)
            *out = m_bytes.mid(m_pos, count * unitSize);
        m_pos += count * unitSize;
        return true;
    }

    bool stringOf(unsigned char kind, StreamString *out)
    {
        if (kind == KindShortString || kind == KindIdent) {
            if (!has(1))
                return false;
            const int length = static_cast<unsigned char>(m_bytes[m_pos++]);
            if (!has(length))
                return false;
            out->bytes = m_bytes.mid(m_pos, length);
            out->ansi = true;
            m_pos += length;
            return true;
        }
        if (kind == KindWideString) {
            QByteArray units;
            if (!sized(2, &units))
                return false;
            out->text = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(units.constData()), units.size() / 2);
            return true;
        }
        if (!sized(1, &out->bytes))
            return false;
        out->ansi = kind == KindLongString;
        if (kind == KindUtf8String)
            out->text = QString::fromUtf8(out->bytes);
        return true;
    }

    // Items, each a list of properties (name, value) and perhaps an order number before it.
    bool collection(QList<Entry> *entries, int depth)
    {
        while (has(1) && m_bytes[m_pos] != KindNull) {
            const auto kind = static_cast<unsigned char>(m_bytes[m_pos]);
            if (kind == KindInt8 || kind == KindInt16 || kind == KindInt32)
                if (!value(nullptr, depth + 1))
                    return false;
            if (!has(1) || m_bytes[m_pos] != KindList)
                return false;
            ++m_pos;
            Entry item;
            while (has(1) && m_bytes[m_pos] != KindNull) {
                const int length = static_cast<unsigned char>(m_bytes[m_pos++]);
                if (!has(length))
                    return false;
                const QByteArray name = m_bytes.mid(m_pos, length);
                m_pos += length;
                QList<Entry> inner;
                if (!value(&inner, depth + 1))
                    return false;
                item.properties.append(
                    { name, inner.size() == 1 ? inner.first().attributes : StreamString() });
            }
            if (!skip(1))
                return false;
            if (entries)
                entries->append(item);
        }
        return skip(1);
    }

    const QByteArray &m_bytes;
    qsizetype m_pos;
};

// The entries of the list a property of this name holds, read from just after its name; the
// entries read before a broken stream ends are kept.
QList<Entry> entriesOf(const QByteArray &bytes, const QByteArray &property)
{
    QList<Entry> entries;
    const QByteArray lower = bytes.toLower();
    QByteArray marker(1, char(property.size()));
    marker += property.toLower();
    for (qsizetype at = lower.indexOf(marker); at >= 0; at = lower.indexOf(marker, at + 1)) {
        Reader reader(bytes, at + marker.size());
        reader.value(&entries);
        if (!entries.isEmpty())
            break;
    }
    return entries;
}

// The value of name="…" in attribute text such as ' DataSet="oDM." DataSetName="Etiq"'.
QString attributeValue(const QString &item, const QString &name)
{
    const QString opening = name + QLatin1String("=\"");
    for (qsizetype at = item.indexOf(opening, 0, Qt::CaseInsensitive); at >= 0;
         at = item.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && !item.at(at - 1).isSpace())
            continue;
        const qsizetype start = at + opening.size();
        const qsizetype end = item.indexOf(u'"', start);
        return end < 0 ? QString() : item.mid(start, end - start);
    }
    return {};
}

// The text of a string, ANSI ones in the code page that the stream's ANSI text fits.
QString textOf(const StreamString &s, const QByteArray &codePage)
{
    return s.ansi ? CodePage::decode(s.bytes, codePage) : s.text;
}

// The named property of an entry: an attribute of its text or a property of a collection item.
QString propertyOf(const Entry &entry, const QString &name, const QByteArray &codePage)
{
    for (const auto &p : entry.properties)
        if (QString::fromLatin1(p.first).compare(name, Qt::CaseInsensitive) == 0)
            return textOf(p.second, codePage);
    return attributeValue(textOf(entry.attributes, codePage), name);
}

// Streams of old converters that name a data set outside any list: 'DataSetName' and a short
// string, wherever they stand.
QList<Entry> looseDataSetNames(const QByteArray &bytes)
{
    QList<Entry> entries;
    const QByteArray marker("\x0B"
                            "DataSetName\x06");
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        const int length = start < bytes.size() ? static_cast<unsigned char>(bytes[start]) : -1;
        if (length >= 0 && start + 1 + length <= bytes.size())
            entries.append({ {}, { { "DataSetName", { bytes.mid(start + 1, length), true, {} } } } });
    }
    return entries;
}

void collectAnsi(const QList<Entry> &entries, QByteArray *ansi)
{
    for (const Entry &e : entries) {
        if (e.attributes.ansi)
            *ansi += e.attributes.bytes + ' ';
        for (const auto &p : e.properties)
            if (p.second.ansi)
                *ansi += p.second.bytes + ' ';
    }
}

} // namespace

Lists readReportLists(const QString &hex)
{
    Lists lists;
    const QByteArray bytes = fromHex(hex);
    // Each list is written after its name: the items are strings of attribute text (in any of
    // the stream's string kinds, perhaps in nested lists) or, from old converters, a collection
    // whose items hold DataSetName, Name and Value as properties.
    QList<Entry> dataSets = entriesOf(bytes, "Datasets");
    if (dataSets.isEmpty())
        dataSets = looseDataSetNames(bytes);
    const QList<Entry> variables = entriesOf(bytes, "Variables");
    QByteArray ansi;
    collectAnsi(dataSets, &ansi);
    collectAnsi(variables, &ansi);
    const QByteArray codePage = CodePage::guess(ansi);
    for (const Entry &e : dataSets) {
        const QString name = propertyOf(e, QStringLiteral("DataSetName"), codePage);
        if (!name.isEmpty())
            lists.dataSetNames.append(name);
    }
    for (const Entry &e : variables) {
        const QString name = propertyOf(e, QStringLiteral("Name"), codePage);
        if (!name.isEmpty())
            lists.variables.append({ name, propertyOf(e, QStringLiteral("Value"), codePage) });
    }
    lists.dataSetNames.removeDuplicates();
    return lists;
}

QByteArray readPicture(const QString &hex)
{
    const QByteArray bytes = fromHex(hex);
    // <len>'Data' (or 'PNG') 0x0A <int32 length> <payload>
    for (const QByteArray &property : { QByteArray("\x04"
                                                   "Data\x0A"),
             QByteArray("\x03"
                        "PNG\x0A") }) {
        const qsizetype at = bytes.indexOf(property);
        if (at < 0 || at + property.size() + 4 > bytes.size())
            continue;
        const qsizetype start = at + property.size();
        const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + start);
        QByteArray payload = bytes.mid(start + 4, length);
        if (payload.startsWith("\x89PNG"))
            return payload;
        // A ShortString class name (TBitmap, TJPEGImage, TPngImage) precedes the data.
        const int nameLength = payload.isEmpty() ? 0 : static_cast<unsigned char>(payload[0]);
        QByteArray data = payload.mid(1 + nameLength);
        if (data.startsWith("\x89PNG") || data.startsWith("BM") || data.startsWith("\xFF\xD8"))
            return data;
        return data.mid(4); // int32 size, then the file
    }
    return {};
}

}
