// The floor of the label export: what 10,000 shelf labels cost with nothing but the necessary
// calls. Draws the strings and bars of the benchmark's shelf-label sheet (A4, 3 x 8 labels: name,
// price, seller and an EAN-13 with its digits) straight onto QPdfWriter, with the export's
// writer settings and the list's generated items, no template, no expressions, no layout: every
// piece where the program's export puts it, so that both write the same page (the benchmark
// compares the text of the two files).
//   floor_labels OUTPUT.pdf COUNT
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

constexpr double unit = 1200.0 / 96.0; // device units per template pixel, as the export uses

QString ean13(qint64 number)
{
    QString digits = QStringLiteral("859%1").arg(number % 1000000000, 9, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// The 95 modules of an EAN-13 as a string of '1' (bar) and '0' (space).
QByteArray eanModules(const QString &code)
{
    static const char *const left[10] = { "0001101", "0011001", "0010011", "0111101", "0100011",
        "0110001", "0101111", "0111011", "0110111", "0001011" };
    static const char *const even[10] = { "0100111", "0110011", "0011011", "0100001", "0011101",
        "0111001", "0000101", "0010001", "0001001", "0010111" };
    static const char *const parity[10] = { "OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
        "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO" };
    const int first = code[0].digitValue();
    QByteArray m = "101";
    for (int i = 1; i <= 6; ++i) {
        // Indexing the conditional of the two arrays directly picked the wrong entry with g++ 12.
        const char *const *set = parity[first][i - 1] == 'O' ? left : even;
        m += set[code[i].digitValue()];
    }
    m += "01010";
    for (int i = 7; i <= 12; ++i) {
        QByteArray r = left[code[i].digitValue()];
        for (char &c : r)
            c = c == '1' ? '0' : '1';
        m += r;
    }
    m += "101";
    return m;
}

QFont font(int heightPx, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qRound(heightPx * unit));
    f.setBold(bold);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_labels OUTPUT.pdf COUNT\n");
        return 2;
    }
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    static const char *const names[] = { "Jogurt bílý 150 g", "Chléb kmínový 1,2 kg", "Máslo 250 g",
        "Mléko polotučné 1 l", "Sýr eidam 30 % plátky 100 g", "Káva zrnková 1 kg",
        "Čokoláda hořká 85 % 100 g", "Šunka dušená nejvyšší jakosti 100 g" };
    const QString seller = QStringLiteral("Potraviny U Lípy s.r.o.");

    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(1200);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&writer);
    const QFont nameFont = font(15, true), priceFont = font(21, true), sellerFont = font(9, false),
                digitFont = font(11, false);
    const QFontMetricsF priceMetrics(priceFont, &writer), digitMetrics(digitFont, &writer);
    const double bandHeight = 139.84252, columnWidth = 264.56693, top = 0.5 / 25.4 * 96;
    // Where the program's export puts each piece of a label, from the label's corner in device
    // units, as its PDF of this template shows them (baselines, the code's left edge, module and
    // bar heights; the price ends at its box's right edge less the gap): the floor draws the
    // same page, so that both write the same amount of page content.
    const double firstBandTop = top * unit;
    const double nameBaseline = 300.796875 - firstBandTop, priceBaseline = 699.40625 - firstBandTop,
                 sellerBaseline = 1697.46875 - firstBandTop,
                 digitBaseline = 1506.171875 - firstBandTop;
    const double wrappedLineStep = 235.03125; // from one line of the name to the next
    const double textLeft = 13.33858 * unit, priceRight = (139.84252 + 113.38582 - 2) * unit;
    const double barHeight = 601.733624, guardHeight = 678.819562;
    // Digits of one advance each, as in the font used: no measuring needed.
    const double digitAdvance = digitMetrics.horizontalAdvance(QStringLiteral("0"));
    // The leading digit stays inside the code's box: the bars narrow until the digit and its gap
    // of five modules fit beside them (the program settles it in three rounds, and so here).
    const double boxWidth = 151.1811 * unit;
    double module = boxWidth / 95, digitRoom = 5 * module + digitAdvance;
    for (int round = 0; round < 3; ++round) {
        module = (boxWidth - digitRoom) / 95;
        digitRoom = 5 * module + digitAdvance;
    }
    std::vector<QRectF> bars;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 24 == 0)
            writer.newPage();
        const double x = (i % 3) * columnWidth * unit, y = (top + (i % 24) / 3 * bandHeight) * unit;
        const QString code = ean13(100000 + i);
        const double price = 9.9 + (i * 37 % 1000) + (i % 4) * 0.25;

        painter.setFont(nameFont);
        if (i % 8 == 7) {
            // The longest name takes two lines in its box, as the program breaks it.
            painter.drawText(QPointF(x + textLeft, y + nameBaseline),
                QString::fromUtf8("Šunka dušená nejvyšší jakosti"));
            painter.drawText(QPointF(x + textLeft, y + nameBaseline + wrappedLineStep),
                QStringLiteral("100 g"));
        } else {
            painter.drawText(
                QPointF(x + textLeft, y + nameBaseline), QString::fromUtf8(names[i % 8]));
        }
        painter.setFont(priceFont);
        // The price as the list's value prints: a decimal comma, no trailing zeros.
        QString priceText = QString::number(price, 'f', 2);
        while (priceText.endsWith(u'0'))
            priceText.chop(1);
        if (priceText.endsWith(u'.'))
            priceText.chop(1);
        priceText.replace(u'.', u',');
        priceText += QStringLiteral(" Kč");
        painter.drawText(
            QPointF(x + priceRight - priceMetrics.horizontalAdvance(priceText), y + priceBaseline),
            priceText);
        painter.setFont(sellerFont);
        painter.drawText(QPointF(x + textLeft, y + sellerBaseline), seller);

        // The bars in one call, in page coordinates; guard bars reach below the others.
        const QByteArray modules = eanModules(code);
        const double left = x + 11.33858 * unit + digitRoom, barTop = y + 60.47244 * unit;
        bars.clear();
        for (int m = 0; m < modules.size();) {
            if (modules[m] != '1') {
                ++m;
                continue;
            }
            int end = m;
            while (end < modules.size() && modules[end] == '1')
                ++end;
            const bool guard = m < 3 || m >= 92 || (m >= 45 && m < 50);
            bars.emplace_back(left + m * module, barTop, (end - m) * module,
                guard ? guardHeight : barHeight);
            m = end;
        }
        painter.setPen(Qt::NoPen);
        painter.drawRects(bars.data(), int(bars.size()));
        painter.setPen(Qt::black);
        // The leading digit ends five modules before the bars; the two groups of six are centred
        // under their halves.
        painter.setFont(digitFont);
        const double textY = y + digitBaseline;
        painter.drawText(QPointF(left - 5 * module - digitAdvance, textY), code.left(1));
        painter.drawText(QPointF(left + 24 * module - 3 * digitAdvance, textY), code.mid(1, 6));
        painter.drawText(QPointF(left + 71 * module - 3 * digitAdvance, textY), code.mid(7));
    }
    return painter.end() ? 0 : 1;
}
