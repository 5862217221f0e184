/*
 * Writes references to fields of the label list into a template and makes sure the report names
 * the list's data set, since templates reach the list only through it. fieldText and
 * fieldExpression build the bracketed and angle-bracketed forms from listDataSet. addField and
 * bindToField place or retarget an object, give the field cena the price format, and then call
 * ensureDataSet. ensureDataSet looks for the data set both in the PropData list and in any
 * <Datasets> element. It extends PropData, through withDataSetItem's byte-level edit, only in
 * reports that have PropData but no <Datasets>; otherwise it adds a <Datasets> item.
 */
#include "fieldedits.h"

#include "listdataset.h"

#include "components.h"
#include "objectedits.h"
#include "propdata.h"

#include <QtEndian>

namespace TemplateEdits {

namespace {

// Refuses blank names and names holding a double quote, a closing bracket or a closing angle
// bracket: each would end the quoted name, the [..] of fieldText or the <..> of fieldExpression
// too early.
bool usableField(const QString &field)
{
    return !field.trimmed().isEmpty() && !field.contains(u'"') && !field.contains(u']')
        && !field.contains(u'>');
}

bool isPrice(const QString &field)
{
    // Only the field named cena, in any letter case, gets the price format.
    return field.compare(u"cena", Qt::CaseInsensitive) == 0;
}

// Adds an item to the Datasets list of an old report's PropData stream: after
// 'Datasets' vaList come items (vaList, a long string of attribute text, vaNull) and a vaNull
// that ends the list. Empty when the stream does not have that shape.
QString withDataSetItem(const QString &hex, const QString &dataSet)
{
    // Trace for data set X: the text is ` DataSet="X" DataSetName="X"` (28 bytes), so the item is
    // 0x01 0x0C, then 28 as four little-endian bytes, the text and 0x00, 35 bytes in all.
    QByteArray bytes = PropData::fromHex(hex);
    const QByteArray list = QByteArrayLiteral("\x08"
                                              "Datasets\x01");
    // Only the first occurrence of the marker is edited.
    const qsizetype at = bytes.indexOf(list);
    if (at < 0)
        return {};
    qsizetype pos = at + list.size();
    // Each existing item is skipped by its own length prefix; an item of another form, a negative
    // length, or a length that runs to or past the stream's end makes the whole edit give up.
    while (pos < bytes.size() && bytes[pos] == 0x01) {
        if (pos + 6 > bytes.size() || bytes[pos + 1] != 0x0C)
            return {};
        const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + pos + 2);
        const qsizetype end = pos + 6 + length;
        if (length < 0 || end >= bytes.size() || bytes[end] != 0x00)
            return {};
        pos = end + 1;
    }
    // After the last item there must be the 0x00 that ends the list; the new item is inserted in
    // front of it and becomes the last item.
    if (pos >= bytes.size() || bytes[pos] != 0x00)
        return {};
    const QByteArray text
        = QStringLiteral(" DataSet=\"%1\" DataSetName=\"%1\"").arg(dataSet).toLatin1();
    QByteArray item(6, '\0');
    item[0] = 0x01;
    item[1] = 0x0C;
    qToLittleEndian(qint32(text.size()), item.data() + 2);
    item += text;
    item += '\0';
    bytes.insert(pos, item);
    // Uppercase hex, the form that is written back into PropData.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

QString listDataSet()
{
    return listDataSetName;
}

QString fieldText(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(listDataSet(), field);
}

QString fieldExpression(const QString &field)
{
    return QStringLiteral("<%1.\"%2\">").arg(listDataSet(), field);
}

bool ensureDataSet(Fr3Document &document, const QString &dataSet)
{
    Fr3Element &root = document.root;
    const QString propData = root.value(u"PropData");
    if (!propData.isEmpty()) {
        // Returns false on the first match, checking PropData's names first and then every
        // <Datasets> element.
        for (const QString &name : PropData::readReportLists(propData).dataSetNames)
            if (Fr3Element::sameName(name, dataSet))
                return false;
    }
    int datasets = -1;
    for (int i = 0; i < root.children.size(); ++i) {
        if (!Fr3Element::sameName(root.children[i].name, u"Datasets"))
            continue;
        // Ends as the index of the last child named Datasets, or −1 when there is none.
        datasets = i;
        for (const Fr3Element &item : root.children[i].children)
            if (Fr3Element::sameName(item.value(u"DataSetName"), dataSet))
                return false;
    }
    // Old reports keep their list in PropData and have no <Datasets>.
    if (!propData.isEmpty() && datasets < 0) {
        // When the byte edit fails, control falls through and a <Datasets> element is added
        // instead, so the report still names the set.
        const QString extended = withDataSetItem(propData, dataSet);
        if (!extended.isEmpty()) {
            root.set(QStringLiteral("PropData"), extended); // keeps the file's spelling
            return true;
        }
    }
    Fr3Element item;
    item.name = QStringLiteral("item");
    item.attributes
        = { { QStringLiteral("DataSet"), dataSet }, { QStringLiteral("DataSetName"), dataSet } };
    if (datasets < 0) {
        Fr3Element list;
        list.name = QStringLiteral("Datasets");
        list.children.append(item);
        // A new list goes in front of all other children, which moves every existing child one
        // index on; callers holding element paths must look them up again.
        root.children.insert(0, list);
    } else {
        root.children[datasets].children.append(item);
    }
    return true;
}

void setPriceFormat(Fr3Element &memo)
{
    memo.set(QStringLiteral("DisplayFormat.DecimalSeparator"), QStringLiteral(","));
    // The currency format of the shipped templates, which the property panel lists as the price.
    memo.set(QStringLiteral("DisplayFormat.FormatStr"), QStringLiteral("%2.2m"));
    memo.set(QStringLiteral("DisplayFormat.Kind"), QStringLiteral("fkNumeric"));
}

bool addField(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &field, QString *name)
{
    if (!usableField(field))
        return false;
    QString added;
    // The text object is created first; the price format is then applied by finding it again under
    // the name addText returned.
    if (!addText(document, container, rect, fieldText(field), &added))
        return false;
    if (isPrice(field))
        setPriceFormat(*document.root.findByName(added));
    // The result is not needed here: false only means the set was already named.
    ensureDataSet(document);
    // name is written only on success.
    if (name)
        *name = added;
    return true;
}

bool bindToField(Fr3Document &document, const QString &object, const QString &field)
{
    const QList<Component> found = findObjects(document.root, { object });
    // Only the first object found is bound; a missing object or an unusable field changes nothing.
    if (found.isEmpty() || !usableField(field))
        return false;
    Fr3Element &e = *document.root.at(found.front().path);
    // A bar code gets its field, data set and expression all pointing at the same field.
    if (e.name == u"TfrxBarCodeView" || e.name == u"TfrxBarcode2DView") {
        e.set(QStringLiteral("DataField"), field);
        e.set(QStringLiteral("DataSet"), listDataSet());
        e.set(QStringLiteral("DataSetName"), listDataSet());
        e.set(QStringLiteral("Expression"), fieldExpression(field));
    } else if (e.name == u"TfrxMemoView") {
        // The text alone says what to show; a DataField would win over it.
        e.remove(u"DataField");
        // Writes whichever text attribute the element already uses, so the memo keeps its file's
        // spelling.
        e.set(e.has(u"Memo.Text") ? QStringLiteral("Memo.Text") : QStringLiteral("Text"),
            fieldText(field));
        if (isPrice(field))
            setPriceFormat(e);
    } else {
        return false;
    }
    ensureDataSet(document);
    return true;
}

}
