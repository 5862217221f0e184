// A template from someone else: read, laid out over three labels, its first page painted.

#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {
MemoryTable *table = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    table = new MemoryTable(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 1; i <= 3; ++i)
        table->appendRow({ i, "8590000000001", "*8590000000001*", "Káva zrnková", 249.9, "1 kg",
            QVariant(), "", "x", "a\r\nb" });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const Report report = TemplateReader::read(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
            QStringLiteral("fuzz.fr3"));
        const PreparedReport prepared
            = Preparer::prepare(report, *table, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        if (prepared.pages.empty())
            return 0;
        // A small picture is enough to run every painting path of the page.
        QImage image(200, 280, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        const PagePainter pages(prepared);
        const QSizeF paper = pages.paperSizeMm(0);
        if (paper.width() > 0 && paper.height() > 0)
            painter.scale(200 / (paper.width() * 96 / 25.4), 280 / (paper.height() * 96 / 25.4));
        pages.paint(painter, 0, 1.0, true);
    } catch (const TemplateError &) {
        // refused with a message: expected
    }
    return 0;
}
