/*
 * Decides whether a custom label geometry can be printed and, on the first problem found, names
 * the value to correct with a message ready to show. LabelStockCheck::of runs its checks in a
 * fixed order. It first requires every length to be finite and non-negative, with paper and label
 * sizes positive, and at least one column and one row. It then compares the corner radius with the
 * label, the label with the paper, the pitch with the label and the first label with the paper.
 * Last, it compares the last column and row with the paper, using pitchX and pitchY. Every
 * comparison allows 0.01 mm, so labels that end exactly at the edge pass.
 */
#include "labelstock.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LabelStock", text);
}

QString mm(double value)
{
    // Czech decimal comma and up to six significant digits: 42.3 becomes "42,3 mm".
    return QLocale(QLocale::Czech).toString(value, 'g', 6) + QStringLiteral(" mm");
}

LabelStockCheck wrong(LabelStockCheck::Field field, const QString &message)
{
    return { field, message };
}

// Labels may touch the paper's edge; a hundredth of a millimetre is rounding.
constexpr double slack = 0.01;

} // namespace

LabelStockCheck LabelStockCheck::of(const LabelStock &s)
{
    using F = LabelStockCheck::Field;
    // The names go through tr when a message is built, so they are translated like the messages
    // around them.
    const struct
    {
        F field;
        double value;
        bool mayBeZero;
        const char *name;
    } lengths[] = {
        { F::PaperWidth, s.paperWidthMm, false, "Šířka papíru" },
        { F::PaperHeight, s.paperHeightMm, false, "Výška papíru" },
        { F::LabelWidth, s.labelWidthMm, false, "Šířka etikety" },
        { F::LabelHeight, s.labelHeightMm, false, "Výška etikety" },
        { F::CornerRadius, s.cornerRadiusMm, true, "Poloměr rohů" },
        { F::LeftOffset, s.x0Mm, true, "Levý okraj" },
        { F::TopOffset, s.y0Mm, true, "Horní okraj" },
        { F::HorizontalPitch, s.dxMm, true, "Vodorovná rozteč" },
        { F::VerticalPitch, s.dyMm, true, "Svislá rozteč" },
    };
    for (const auto &l : lengths) {
        // The first failing length ends the check, and NaN and infinities fail too. Lengths that
        // may be zero get the message about negative numbers; the others get the one about being
        // greater than 0.
        if (!std::isfinite(l.value) || l.value < 0 || (!l.mayBeZero && l.value == 0))
            return wrong(l.field,
                (l.mayBeZero ? tr("%1 nesmí být záporné číslo.") : tr("%1 musí být větší než 0."))
                    .arg(tr(l.name)));
    }
    if (s.nx < 1)
        return wrong(F::Columns, tr("Počet sloupců musí být alespoň 1."));
    if (s.ny < 1)
        return wrong(F::Rows, tr("Počet řad musí být alespoň 1."));
    // Example: a label of 30 × 20 mm allows a radius of up to 10.01 mm.
    if (s.cornerRadiusMm > std::min(s.labelWidthMm, s.labelHeightMm) / 2 + slack)
        return wrong(F::CornerRadius,
            tr("Poloměr rohů %1 je větší než polovina etikety.").arg(mm(s.cornerRadiusMm)));
    if (s.labelWidthMm > s.paperWidthMm + slack)
        return wrong(F::LabelWidth,
            tr("Etiketa široká %1 se nevejde na papír široký %2.")
                .arg(mm(s.labelWidthMm), mm(s.paperWidthMm)));
    if (s.labelHeightMm > s.paperHeightMm + slack)
        return wrong(F::LabelHeight,
            tr("Etiketa vysoká %1 se nevejde na papír vysoký %2.")
                .arg(mm(s.labelHeightMm), mm(s.paperHeightMm)));
    // With a single column the pitch is not checked; pitchX then puts the label width in place of
    // a short dx.
    if (s.nx > 1 && s.dxMm < s.labelWidthMm - slack)
        return wrong(F::HorizontalPitch,
            tr("Vodorovná rozteč %1 je menší než šířka etikety %2: etikety by se překrývaly.")
                .arg(mm(s.dxMm), mm(s.labelWidthMm)));
    if (s.ny > 1 && s.dyMm < s.labelHeightMm - slack)
        return wrong(F::VerticalPitch,
            tr("Svislá rozteč %1 je menší než výška etikety %2: etikety by se překrývaly.")
                .arg(mm(s.dyMm), mm(s.labelHeightMm)));
    if (s.x0Mm + s.labelWidthMm > s.paperWidthMm + slack)
        return wrong(F::LeftOffset,
            tr("Levý okraj %1 je příliš velký: první etiketa přesahuje papír.").arg(mm(s.x0Mm)));
    if (s.y0Mm + s.labelHeightMm > s.paperHeightMm + slack)
        return wrong(F::TopOffset,
            tr("Horní okraj %1 je příliš velký: první etiketa přesahuje papír.").arg(mm(s.y0Mm)));
    // Trace for the built-in A4 sheet of 3 × 8 labels of 70 × 37: x0 is 0 and right = 0 + 2 × 70 +
    // 70 = 210, within 210.01; y0 is 0.5 and bottom = 0.5 + 7 × 37 + 37 = 296.5, within 297.01.
    const double right = s.x0Mm + (s.nx - 1) * s.pitchX() + s.labelWidthMm;
    if (right > s.paperWidthMm + slack)
        return wrong(F::Columns,
            tr("Počet sloupců %1 je příliš velký: poslední sloupec končí %2 od levé hrany "
               "papíru, papír je široký %3.")
                .arg(s.nx)
                .arg(mm(right), mm(s.paperWidthMm)));
    const double bottom = s.y0Mm + (s.ny - 1) * s.pitchY() + s.labelHeightMm;
    if (bottom > s.paperHeightMm + slack)
        return wrong(F::Rows,
            tr("Počet řad %1 je příliš velký: poslední řada končí %2 od horní hrany papíru, "
               "papír je vysoký %3.")
                .arg(s.ny)
                .arg(mm(bottom), mm(s.paperHeightMm)));
    // An empty result has field None, which ok() reads as printable.
    return {};
}
