#include "calibrationsheet.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CalibrationSheet", text);
}

constexpr double inset = 20; // mm from the paper's edges to the corner crosses
constexpr double arm = 8; // mm from a cross's centre to the end of an arm
constexpr double bar = 100; // mm, the length of the scale bars

QString mm(double value)
{
    return QLocale(QLocale::Czech).toString(value, 'g', 4);
}

}

QSizeF CalibrationSheet::paperMm()
{
    return { 210, 297 };
}

QList<QPointF> CalibrationSheet::crossesMm()
{
    const QSizeF paper = paperMm();
    return { { inset, inset }, { paper.width() - inset, inset },
        { paper.width() / 2, paper.height() / 2 }, { inset, paper.height() - inset },
        { paper.width() - inset, paper.height() - inset } };
}

void CalibrationSheet::paint(QPainter &painter, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0.2 * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(3 * dotsPerMm)));
    painter.setFont(font);
    const auto at = [dotsPerMm](double x, double y) { return QPointF(x, y) * dotsPerMm; };

    for (const QPointF &c : crossesMm()) {
        painter.drawLine(at(c.x() - arm, c.y()), at(c.x() + arm, c.y()));
        painter.drawLine(at(c.x(), c.y() - arm), at(c.x(), c.y() + arm));
        // The text stands towards the middle of the paper, so it is never cut off.
        const bool right = c.x() < paperMm().width() / 2 + 1;
        const QString where = tr("%1 mm zleva, %2 mm shora").arg(mm(c.x()), mm(c.y()));
        const QPointF textAt = at(c.x() + (right ? 2 : -2), c.y() - 2);
        if (right) {
            painter.drawText(textAt, where);
        } else {
            const double width = painter.fontMetrics().horizontalAdvance(where);
            painter.drawText(textAt - QPointF(width, 0), where);
        }
    }

    // The bars start at the middle cross, so that a scale error shows at their far ends.
    const QPointF middle = crossesMm().at(2);
    const double barY = middle.y() + 30;
    painter.drawLine(at(middle.x() - bar / 2, barY), at(middle.x() + bar / 2, barY));
    for (double x : { middle.x() - bar / 2, middle.x() + bar / 2 })
        painter.drawLine(at(x, barY - 3), at(x, barY + 3));
    painter.drawText(at(middle.x() - bar / 2, barY + 8), tr("Vodorovná úsečka: %1 mm").arg(bar));
    const double barX = middle.x() - 60;
    painter.drawLine(at(barX, middle.y() - bar / 2), at(barX, middle.y() + bar / 2));
    for (double y : { middle.y() - bar / 2, middle.y() + bar / 2 })
        painter.drawLine(at(barX - 3, y), at(barX + 3, y));
    painter.drawText(at(barX + 3, middle.y() - bar / 2 - 3), tr("Svislá úsečka: %1 mm").arg(bar));

    // Which sign to enter, in words: the sheet is what the user has in hand while measuring.
    const QRectF hintArea(at(inset, inset + 22), at(paperMm().width() - inset, inset + 60));
    painter.drawText(hintArea, Qt::TextWordWrap,
        tr("Změřte, kde kříže leží. Leží-li kříž dál vpravo nebo níž, než je u něj napsáno, "
           "zadejte rozdíl do kalibrace tiskárny se znaménkem minus (leží o 1,5 mm vpravo: "
           "posun vpravo −1,5 mm); leží-li dál vlevo nebo výš, zadejte rozdíl kladný (leží o 2 mm "
           "výš: posun dolů 2 mm). Rozdíl přičtěte k posunu, který už v kalibraci je."));
    painter.restore();
}
