#pragma once

#include <QList>
#include <QTableView>

// The list grid DBGrid1: whole rows, several at once. A right-click on a selected row keeps the
// selection, so the context menu's "vymazat" deletes what the user selected; a double-click
// anywhere in the grid, on a row or on the empty space, asks for the current row to be loaded.
class ListGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    // Widths that show a whole EAN-13 code, a typical goods name and a price in the grid's font,
    // by column; the grid starts with them where no width was saved.
    QList<int> defaultWidths() const;

signals:
    void gridDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
