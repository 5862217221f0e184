/*
 * Gathers the label stock offered to the user: a built-in list of common sheets and rolls,
 * followed by the products read from the glabels template folder. Reading is lazy. The first call
 * to products() or warnings() runs load once, which reads the paper sizes file and then every
 * other template file in name order through LabelStockReader. One table of known products is
 * shared across those files, so equiv references resolve from one file to the next. search filters
 * the loaded products by the sizes and words found in a query.
 */
#include "labelstockcatalogue.h"

#include "labelstockreader.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QtDebug>
#include <cmath>

namespace {

// A sheet of nx × ny labels of w × h mm, without gaps, centred on the paper.
LabelStock sheet(
    const QString &part, double paperWidth, double paperHeight, int nx, int ny, double w, double h)
{
    LabelStock s;
    s.brand = QStringLiteral("Běžný arch");
    s.part = part;
    s.description
        = QStringLiteral("%1 × %2 = %3 etiket %4 × %5 mm")
              .arg(nx)
              .arg(ny)
              .arg(nx * ny)
              .arg(QLocale(QLocale::Czech).toString(w), QLocale(QLocale::Czech).toString(h));
    s.paperWidthMm = paperWidth;
    s.paperHeightMm = paperHeight;
    s.labelWidthMm = w;
    s.labelHeightMm = h;
    s.nx = nx;
    s.ny = ny;
    s.dxMm = w;
    s.dyMm = h;
    // Centring trace: 4 × 10 labels of 48.5 × 25.4 on A4 give x0 = (210 − 194) / 2 = 8 and y0 =
    // (297 − 254) / 2 = 21.5. The pitch equals the label size, so the labels touch.
    s.x0Mm = (paperWidth - nx * w) / 2;
    s.y0Mm = (paperHeight - ny * h) / 2;
    return s;
}

LabelStock whole(LabelStock s)
{
    s.description = QStringLiteral("Celý arch jako jedna etiketa");
    return s;
}

// A thermal roll: the printer's page is one label.
LabelStock roll(double w, double h)
{
    // The paper is the label itself with zero offsets, so one label fills the printer's page; part
    // reads like "50 × 30".
    LabelStock s = sheet(QString(), w, h, 1, 1, w, h);
    s.brand = QStringLiteral("Termo role");
    s.part = QStringLiteral("%1 × %2").arg(
        QLocale(QLocale::Czech).toString(w), QLocale(QLocale::Czech).toString(h));
    s.description = QStringLiteral("Role termoetiket %1 mm").arg(s.part);
    s.roll = true;
    return s;
}

} // namespace

QString LabelStockCatalogue::defaultFolder()
{
    return QStringLiteral("/usr/share/libglabels-3.0/templates");
}

LabelStockCatalogue::LabelStockCatalogue(const QString &folder)
    : m_folder(folder)
{ }

QList<LabelStock> LabelStockCatalogue::builtIn()
{
    return {
        sheet(QStringLiteral("A4 70 × 37"), 210, 297, 3, 8, 70, 37),
        sheet(QStringLiteral("A4 70 × 42,3"), 210, 297, 3, 7, 70, 42.3),
        sheet(QStringLiteral("A4 105 × 37"), 210, 297, 2, 8, 105, 37),
        // Ten rows: twelve rows of 25.4 mm (304.8 mm) are longer than an A4 sheet.
        sheet(QStringLiteral("A4 48,5 × 25,4"), 210, 297, 4, 10, 48.5, 25.4),
        sheet(QStringLiteral("A4 105 × 57"), 210, 297, 2, 5, 105, 57),
        whole(sheet(QStringLiteral("A4 210 × 297"), 210, 297, 1, 1, 210, 297)),
        roll(50, 30),
        roll(40, 25),
        roll(58, 40),
        roll(100, 150),
        roll(38, 25),
    };
}

void LabelStockCatalogue::load()
{
    // Set first, so a missing folder still counts as loaded and later calls do not try again. The
    // catalogue then holds only the built-in list, with no warning.
    m_loaded = true;
    m_products = builtIn();
    const QDir folder(m_folder);
    if (m_folder.isEmpty() || !folder.exists())
        return;
    QFile paperFile(folder.filePath(QStringLiteral("paper-sizes.xml")));
    // When paper-sizes.xml cannot be opened, the reader gets empty bytes and keeps its own table
    // of standard sizes.
    const QHash<QString, QSizeF> papers = LabelStockReader::paperSizes(
        paperFile.open(QIODevice::ReadOnly) ? paperFile.readAll() : QByteArray());
    // The reader fills this with every product read so far, keyed by brand and part, across all
    // files.
    QHash<QString, LabelStock> known;
    // Files in name order, so that "equiv" finds what the package lists before it.
    for (const QString &name :
        folder.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name)) {
        // These files describe paper, categories and vendors rather than products.
        if (name == u"paper-sizes.xml" || name == u"categories.xml" || name == u"vendors.xml")
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file is reported and skipped, and the remaining files are still read.
            m_warnings.append(QStringLiteral("%1: %2").arg(name, file.errorString()));
            continue;
        }
        const LabelStockReader::Result read
            = LabelStockReader::read(file.readAll(), name, papers, known);
        m_products += read.products;
        m_warnings += read.warnings;
    }
    // Each warning is logged once, at the end of the load.
    for (const QString &warning : std::as_const(m_warnings))
        qWarning().noquote() << warning;
}

const QList<LabelStock> &LabelStockCatalogue::products()
{
    if (!m_loaded)
        load();
    return m_products;
}

const QStringList &LabelStockCatalogue::warnings()
{
    if (!m_loaded)
        load();
    return m_warnings;
}

QList<LabelStock> LabelStockCatalogue::search(const QString &query)
{
    // "70x37", "70 × 37", "70*37,5": a label size.
    static const QRegularExpression sizePattern(
        QStringLiteral(R"((\d+(?:[.,]\d+)?)\s*[x×X*]\s*(\d+(?:[.,]\d+)?))"));
    // Example: "Brand 70x37,5" gives sizes [(70, 37.5)] and, once the size text is cut out, the
    // terms ["Brand"].
    QString words = query;
    QList<QPair<double, double>> sizes;
    for (auto it = sizePattern.globalMatch(query); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append({ m.captured(1).replace(u',', u'.').toDouble(),
            m.captured(2).replace(u',', u'.').toDouble() });
    }
    words.replace(sizePattern, QString());
    const QStringList terms = words.simplified().split(u' ', Qt::SkipEmptyParts);

    // Half a millimetre either way, so 37.5 matches labels from 37 to 38 mm.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
    QList<LabelStock> found;
    for (const LabelStock &s : products()) {
        bool match = true;
        // A product is kept only when it matches every size (either way round) and contains every
        // word. With neither sizes nor words, match stays true and every product is returned.
        for (const auto &size : sizes)
            match = match
                && ((near(s.labelWidthMm, size.first) && near(s.labelHeightMm, size.second))
                    || (near(s.labelWidthMm, size.second) && near(s.labelHeightMm, size.first)));
        for (const QString &term : terms)
            match = match
                && (s.brand.contains(term, Qt::CaseInsensitive)
                    || s.part.contains(term, Qt::CaseInsensitive)
                    || s.description.contains(term, Qt::CaseInsensitive));
        if (match)
            found.append(s);
    }
    return found;
}
