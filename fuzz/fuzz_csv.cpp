// The CSV reader of the import dialog: load, then every value of every row.

#include "csvdocument.h"
#include "fuzzinput.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzInput(QStringLiteral("input.csv"), data, size);
    if (path.isEmpty())
        return 0;
    // The separator is the first byte's choice, so the fuzzer tries the ones users pick.
    const QChar separator = size > 0 && data[0] % 2 ? QLatin1Char(',') : QLatin1Char(';');
    CsvDocument document;
    QString error;
    if (!document.load(path, separator, size > 1 && data[1] % 2, &error))
        return 0;
    for (int row = 0; row < document.rowCount(); ++row)
        (void)document.values(row);
    return 0;
}
