/*
 * Writes and reads files of prepared labels. Each file is a fixed first line followed by one CBOR
 * map holding the template bytes, the template name, the moment of preparing, the field names and
 * every row's values. save builds that map and writes it through QSaveFile. load checks the first
 * line and the map's shape, rebuilds the rows as an in-memory table and lays the template out over
 * them again with the saved moment. Every failure becomes a TemplateError naming the file.
 */
#include "preparedfile.h"

#include "memorytable.h"
#include "templateerror.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The first line of every file: tells our files from anything else before the data is parsed.
const QByteArray magic = QByteArrayLiteral("LEMMIK-PRIPRAVENE-STITKY 1\n");

QString tr(const char *text)
{
    return QCoreApplication::translate("PreparedFile", text);
}

TemplateError notOurFile(const QString &path)
{
    return TemplateError(
        tr("Soubor %1 není soubor připravených štítků.").arg(QDir::toNativeSeparators(path)));
}

// Values are read by field index and converted from QVariant to CBOR. fieldCount sets each row's
// width, so every row holds one value per saved field name.
QCborArray rowsOf(const DataSource &data, int fieldCount)
{
    QCborArray rows;
    for (int row = 0; row < data.rowCount(); ++row) {
        QCborArray values;
        for (int field = 0; field < fieldCount; ++field)
            values.append(QCborValue::fromVariant(data.value(row, field)));
        rows.append(values);
    }
    return rows;
}

}

void PreparedFile::save(const PreparedLabels &labels, const QString &path)
{
    const auto fail = [&](const QString &why) {
        return TemplateError(
            tr("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(path), why));
    };
    // Without data, the field and row lists are stored empty, and such a file still loads into
    // labels with no rows.
    const QStringList fields = labels.data ? labels.data->fieldNames() : QStringList();
    QCborMap root;
    root.insert(QStringLiteral("template"), QCborValue(labels.templateBytes));
    root.insert(
        QStringLiteral("templateName"), labels.report ? labels.report->fileName : QString());
    root.insert(
        QStringLiteral("preparedAt"), labels.prepared.preparedAt.toString(Qt::ISODateWithMs));
    root.insert(QStringLiteral("fields"), QCborArray::fromStringList(fields));
    root.insert(QStringLiteral("rows"),
        labels.data ? rowsOf(*labels.data, int(fields.size())) : QCborArray());

    // QSaveFile writes into a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    file.write(magic);
    file.write(QCborValue(root).toCbor());
    if (!file.commit())
        throw fail(file.errorString());
}

std::unique_ptr<PreparedLabels> PreparedFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(tr("Soubor %1 nelze otevřít: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The first line is compared before any parsing, and a mismatch gets the same message as a
    // damaged file.
    if (file.read(magic.size()) != magic)
        throw notOurFile(path);
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(file.readAll(), &error);
    // Parse details are not shown; any error or a value that is not a map counts as not being the
    // program's file.
    if (error.error != QCborError::NoError || !value.isMap())
        throw notOurFile(path);
    const QCborMap root = value.toMap();
    const QCborValue fields = root.value(QStringLiteral("fields"));
    const QCborValue rows = root.value(QStringLiteral("rows"));
    const QCborValue templateBytes = root.value(QStringLiteral("template"));
    // Only these three entries are required. A missing templateName reads as an empty name, and a
    // missing preparedAt falls back below.
    if (!fields.isArray() || !rows.isArray() || !templateBytes.isByteArray())
        throw notOurFile(path);

    QStringList fieldNames;
    for (const QCborValue &name : fields.toArray())
        fieldNames.append(name.toString());
    auto table = std::make_unique<MemoryTable>(fieldNames);
    for (const QCborValue &row : rows.toArray()) {
        if (!row.isArray())
            throw notOurFile(path);
        QVariantList values;
        for (const QCborValue &field : row.toArray())
            values.append(field.isNull() ? QVariant() : field.toVariant());
        table->appendRow(values);
    }
    QDateTime preparedAt = QDateTime::fromString(
        root.value(QStringLiteral("preparedAt")).toString(), Qt::ISODateWithMs);
    // A missing or unreadable moment becomes the present one, so expressions on the date still get
    // a value.
    if (!preparedAt.isValid())
        preparedAt = QDateTime::currentDateTime();
    return PreparedLabels::prepareOwned(templateBytes.toByteArray(),
        root.value(QStringLiteral("templateName")).toString(), std::move(table), preparedAt);
}
