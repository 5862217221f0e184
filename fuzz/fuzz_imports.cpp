// One harness per import reader, chosen at build time: the bytes are an export file of that
// kind, read into a real list database. Any message is fine; a crash, a hang or unbounded memory
// is a finding.

#include "fuzzimport.h"
#include "listfile.h"
#include "moneys3.h"
#include "sizematrix.h"
#include "storeerror.h"
#include "vkt.h"

#include <QCoreApplication>

namespace {
FuzzImport *import = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    import = new FuzzImport;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = import->write(QStringLiteral("export.txt"), data, size);
    ReaderContext cx = import->context();
    try {
#if defined(FUZZ_LISTFILE)
        importListFile(cx, file);
#elif defined(FUZZ_MONEYS3)
        importMoneyS3(cx, file, import->path(QStringLiteral("moneys3_prijem")));
#elif defined(FUZZ_VKT)
        importVkt(cx, file, import->path(QStringLiteral("vkt4")), true);
#elif defined(FUZZ_SIZEMATRIX)
        importSizeMatrix(cx, file);
#endif
    } catch (const StoreError &) {
        // a value the database refuses is reported to the user: an expected outcome
    }
    import->reset();
    return 0;
}
