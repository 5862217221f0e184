#include "listgrid.h"

#include "item.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent)
{ }

QList<int> ListGrid::defaultWidths() const
{
    const QFontMetrics metrics(font());
    // The cell's own margins and a little air, so the text is not cut by an ellipsis.
    const auto fit = [&](const QString &sample) { return metrics.horizontalAdvance(sample) + 16; };
    QList<int> widths;
    for (int column = 0; column < ItemField::Count; ++column) {
        switch (column) {
        case ItemField::Id:
            widths << fit(QStringLiteral("999999"));
            break;
        case ItemField::Kod:
            widths << fit(QStringLiteral("8590001000017"));
            break;
        case ItemField::Kods:
            widths << fit(QStringLiteral("*8590001000017*"));
            break;
        case ItemField::Nazev:
            widths << fit(QStringLiteral("Čokoláda mléčná s lískovými oříšky 100 g"));
            break;
        case ItemField::Cena:
            // The largest price the list holds, written as the grid writes prices.
            widths << fit(QLocale(QLocale::Czech).toString(99999999.99, 'f', 2));
            break;
        case ItemField::Text5:
            widths << fit(QStringLiteral("první řádek druhý řádek"));
            break;
        default:
            widths << fit(QStringLiteral("text a kousek"));
            break;
        }
    }
    return widths;
}

void ListGrid::mousePressEvent(QMouseEvent *event)
{
    // A right-click on a row that is part of the selection opens the context menu over that
    // selection instead of replacing it with the clicked row.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && selectionModel()
            && selectionModel()->isRowSelected(index.row(), index.parent())) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit gridDoubleClicked();
}
