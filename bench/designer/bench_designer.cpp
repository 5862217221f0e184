// Times what a user waits for in the designer, in CPU time: opening and saving a template of
// 500 objects, each mouse move of a drag of 100 of them, undo and redo over 1,000 steps, and
// looking up label stock in a catalogue as large as the glabels-data package.
#include "arrangeedits.h"
#include "bandedits.h"
#include "labelstockcatalogue.h"
#include "objectedits.h"
#include "templatedocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// std::clock gives CPU time of the process in clock ticks; dividing by CLOCKS_PER_SEC and scaling
// gives milliseconds.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Returns the CPU milliseconds spent inside work, for any callable.
template<typename Work> double timed(Work work)
{
    const double start = cpuMs();
    work();
    return cpuMs() - start;
}

// Takes the vector by value so that sorting leaves the caller's copy alone; for 7 values it
// returns the one at index 3, and for an even count the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Cleared by any report over its limit or by a slow-down of undo or redo; main then exits with 1.
bool within = true;

void report(const QString &what, double ms, double limit)
{
    // A limit of zero or below means no target: the line is printed without one and never clears
    // within.
    const bool ok = limit <= 0 || ms < limit;
    within = within && ok;
    if (limit > 0)
        std::printf("%-60s %9.3f ms   (target < %.0f ms)%s\n", qPrintable(what), ms, limit,
            ok ? "" : "   OVER TARGET");
    else
        std::printf("%-60s %9.3f ms\n", qPrintable(what), ms);
}

// A template of 500 objects: text, bar codes, lines and shapes in a page header and a data band.
QByteArray fiveHundredObjects()
{
    TemplateDocument document;
    document.apply(QStringLiteral("Objekty"), [](Fr3Document &d) {
        using namespace TemplateEdits;
        // The header band is added before the objects; the first 100 objects go to "PageHeader1"
        // and the other 400 to "MasterData1".
        addBand(d, QStringLiteral("Page1"), BandType::PageHeader, 200);
        for (int i = 0; i < 500; ++i) {
            const QString band
                = i < 100 ? QStringLiteral("PageHeader1") : QStringLiteral("MasterData1");
            // Lays objects on a 10 × 10 grid, 70 apart across and 18 down: i = 37 gives x = 5 + 7
            // × 70 = 495, y = 5 + 3 × 18 = 59, size 60 × 15; the grid repeats every 100 objects,
            // so positions in the data band repeat four times.
            const QRectF r(5 + (i % 10) * 70, 5 + (i / 10 % 10) * 18, 60, 15);
            // By i % 10 each hundred holds 10 bar codes, 10 lines, 10 rounded rectangles and 70
            // texts, so 500 objects make 50, 50, 50 and 350.
            switch (i % 10) {
            case 0:
                addBarcode(d, band, r, QStringLiteral("bcCodeEAN13"));
                break;
            case 1:
                addLine(d, band, QLineF(r.topLeft(), r.topRight()));
                break;
            case 2:
                addShape(d, band, r, ShapeKind::RoundRectangle);
                break;
            default:
                addText(d, band, r, QStringLiteral("[frxDBDataset1.\"nazev\"] %1").arg(i));
            }
        }
        return true;
    });
    return document.tree().serialize();
}

void designer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("500.fr3"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(fiveHundredObjects());
    }

    std::vector<double> opens;
    for (int i = 0; i < 7; ++i)
        opens.push_back(timed([&] { TemplateDocument d(path); }));
    report(QStringLiteral("open a template of 500 objects (median of 7)"), median(opens), 500);

    TemplateDocument document(path);
    int objects = 0;
    // Counts the objects of the first page's bands, as a check that the file holds what was
    // written.
    for (const Band &band : document.report().pages.front().bands)
        objects += int(band.objects.size());
    std::printf("  (%d objects, %lld bytes)\n", objects, QFile(path).size());

    std::vector<double> saves;
    for (int i = 0; i < 7; ++i)
        saves.push_back(timed([&] { (void)document.save(); }));
    report(QStringLiteral("save it (median of 7)"), median(saves), 200);

    // A drag of 100 selected objects: 60 mouse moves merged into one undo step.
    QStringList selected;
    // Takes up to 100 object names from the last band of the first page, in their stored order.
    for (const ReportObject &o : document.report().pages.front().bands.back().objects)
        if (selected.size() < 100)
            selected.append(o.name);
    // The stack size before the drag lets the line after the moves print how many undo steps the
    // 60 moves left.
    const int stepsBefore = document.undoStack()->count();
    std::vector<double> moves;
    for (int i = 0; i < 60; ++i)
        moves.push_back(timed([&] {
            // Every move uses the same label and the extra argument 1, shifting the selection by 1
            // across and 0.5 down.
            document.apply(
                QStringLiteral("Přesunout"),
                [&](Fr3Document &d) { return TemplateEdits::moveObjects(d, selected, 1, 0.5); }, 1);
        }));
    double total = 0;
    for (double m : moves)
        total += m;
    // A 16 ms target is about one frame at 60 frames per second; both the mean and the slowest
    // move are held to it.
    report(QStringLiteral("one mouse move of a drag of 100 objects (mean of 60)"), total / 60, 16);
    report(QStringLiteral("one mouse move of a drag of 100 objects (slowest)"),
        *std::max_element(moves.begin(), moves.end()), 16);
    std::printf("  (the drag is %d undo step)\n", document.undoStack()->count() - stepsBefore);

    // 1,000 steps, each moving one object, undone and redone: the last hundred as fast as the
    // first.
    const QStringList names = selected;
    // Cycles through the selected names with i % names.size(): with 100 names each object is moved
    // 10 times, one undo step each.
    for (int i = 0; i < 1000; ++i)
        document.apply(QStringLiteral("Přesunout"), [&](Fr3Document &d) {
            return TemplateEdits::moveObjects(d, { names[i % names.size()] }, 1, 0);
        });
    QUndoStack &stack = *document.undoStack();
    const auto hundred = [&](bool undo) {
        return timed([&] {
            for (int i = 0; i < 100; ++i)
                undo ? stack.undo() : stack.redo();
        });
    };
    std::vector<double> undos, redos;
    // Ten rounds of 100 undos walk back all 1,000 steps, newest first; the ten rounds of redos
    // then replay them in the same order.
    for (int i = 0; i < 10; ++i)
        undos.push_back(hundred(true));
    for (int i = 0; i < 10; ++i)
        redos.push_back(hundred(false));
    report(QStringLiteral("first 100 of 1,000 undo steps"), undos.front(), 0);
    report(QStringLiteral("last 100 of 1,000 undo steps"), undos.back(), 0);
    report(QStringLiteral("first 100 of 1,000 redo steps"), redos.front(), 0);
    report(QStringLiteral("last 100 of 1,000 redo steps"), redos.back(), 0);
    // Takes the worse of the two last-to-first ratios; a value of 2 or more marks the run as
    // failed.
    const double ratio = std::max(undos.back() / undos.front(), redos.back() / redos.front());
    std::printf("  (last / first hundred: %.2f; a slow-down would show above 2)\n", ratio);
    within = within && ratio < 2;
}

// A package folder of 1,750 products in 35 files, as many as glabels-data holds.
void catalogue()
{
    QTemporaryDir dir;
    // 35 files of 50 products each make the 1,750 products.
    for (int f = 0; f < 35; ++f) {
        QByteArray xml = "<?xml version=\"1.0\"?>\n<Glabels-templates "
                         "xmlns=\"http://glabels.org/xmlns/3.0/\">\n";
        for (int p = 0; p < 50; ++p) {
            // n runs from 0 to 1749; for n = 125, w = 30 + 5 = 35 and h = 15 + 5 = 20, with
            // pitches of 37 and 22 mm, and brand1 comes from the file index.
            const int n = f * 50 + p;
            const double w = 30 + n % 40, h = 15 + n % 20;
            xml += QStringLiteral(
                "  <Template brand=\"Brand%1\" part=\"P%2\" size=\"A4\" description=\"Labels %3 x "
                "%4\">\n"
                "    <Meta category=\"label\"/>\n"
                "    <Label-rectangle id=\"0\" width=\"%3mm\" height=\"%4mm\" round=\"1mm\">\n"
                "      <Markup-margin size=\"1mm\"/>\n"
                "      <Layout nx=\"2\" ny=\"3\" x0=\"5mm\" y0=\"5mm\" dx=\"%5mm\" dy=\"%6mm\"/>\n"
                "    </Label-rectangle>\n  </Template>\n")
                       .arg(f)
                       .arg(n)
                       .arg(w)
                       .arg(h)
                       .arg(w + 2)
                       .arg(h + 2)
                       .toUtf8();
        }
        xml += "</Glabels-templates>\n";
        QFile file(
            dir.filePath(QStringLiteral("brand%1-templates.xml").arg(f, 2, 10, QLatin1Char('0'))));
        file.open(QIODevice::WriteOnly);
        file.write(xml);
    }
    LabelStockCatalogue catalogue(dir.path());
    int found = 0;
    // The first search is timed together with reading the folder; found only holds the count and
    // is not printed.
    report(QStringLiteral("label stock: first search, reading 1,750 products"),
        timed([&] { found = int(catalogue.search(QStringLiteral("70x37")).size()); }), 200);
    report(QStringLiteral("label stock: next search by brand and size"),
        timed([&] { found = int(catalogue.search(QStringLiteral("brand3 45x20")).size()); }), 200);
    std::printf("  (%lld products)\n", qlonglong(catalogue.products().size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    designer();
    catalogue();
    return within ? 0 : 1;
}
