#pragma once

#include "report.h"

#include <QGraphicsItem>

// The paper of one page at its true size: white with a shadow, the printable area inside the
// margins as a thin line, page columns as guides, and the grid from the printable area's corner
// wherever no band lies. The item's position is the paper's top-left corner, the scene's origin.
class PageItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };

    PageItem();
    int type() const override { return Type; }

    // bandBodies: where the bands lie (scene), which draw their own grid.
    void setPage(const ReportPage &page, const QList<QRectF> &bandBodies);
    QRectF paper() const { return m_paper; }
    QRectF printable() const { return m_printable; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_paper, m_printable;
    QList<double> m_columnEdges; // x of page column edges
    QList<QRectF> m_bandBodies;
};
