#include "propdata.h"

#include <QStringDecoder>
#include <QtEndian>

namespace PropData {

QByteArray fromHex(const QString &hex)
{
    return QByteArray::fromHex(hex.trimmed().toLatin1());
}

namespace {

QString ansi(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1250");
    return decoder.isValid() ? decoder(bytes) : QString::fromLatin1(bytes);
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

} // namespace

Lists readReportLists(const QString &hex)
{
    Lists lists;
    const QByteArray bytes = fromHex(hex);
    // Items are long strings (type 0x0C, int32 length) holding attribute text, such as
    // ' DataSet="oDM." DataSetName="Etiq"'. Which list an item belongs to follows from the last
    // list name seen before it.
    enum { None, Datasets, Variables, Styles } current = None;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x0C && i + 5 <= bytes.size()) {
            const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + i + 1);
            if (length >= 0 && i + 5 + length <= bytes.size()) {
                const QString item = ansi(bytes.mid(i + 5, length));
                if (current == Datasets) {
                    const QString name = attributeValue(item, QStringLiteral("DataSetName"));
                    if (!name.isEmpty())
                        lists.dataSetNames.append(name);
                } else if (current == Variables) {
                    lists.variables.append({ attributeValue(item, QStringLiteral("Name")),
                        attributeValue(item, QStringLiteral("Value")) });
                }
                i += 5 + length;
                continue;
            }
        }
        if (b > 0 && b < 0x40 && i + 1 + b <= bytes.size()) {
            const QByteArray word = bytes.mid(i + 1, b);
            if (word.compare("Datasets", Qt::CaseInsensitive) == 0)
                current = Datasets;
            else if (word.compare("Variables", Qt::CaseInsensitive) == 0)
                current = Variables;
            else if (word.compare("Style", Qt::CaseInsensitive) == 0)
                current = Styles;
            else if (word == "DataSetName" && i + 1 + b + 2 <= bytes.size()
                && bytes[i + 1 + b] == 0x06) {
                // The collection form of old converters: 'DataSetName' vaString 'name'.
                const int length = static_cast<unsigned char>(bytes[i + 2 + b]);
                lists.dataSetNames.append(ansi(bytes.mid(i + 3 + b, length)));
            }
        }
        ++i;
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
