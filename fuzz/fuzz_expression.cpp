// The expression language of templates, over one row of the label list.

#include "expression.h"
#include "memorytable.h"

#include <QCoreApplication>

namespace {
MemoryTable *table = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    table = new MemoryTable(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    table->appendRow({ 1, "8590000000001", "*8590000000001*", "Káva zrnková", 249.9, "1 kg",
        QVariant(), "", "x", "a\r\nb" });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ExpressionContext context;
    context.data = table;
    context.row = 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)Expression::evaluate(text, context);
    } catch (const ExpressionError &) {
        // what a template shows as its error marker
    }
    return 0;
}
