#pragma once

#include "report.h"

#include <QGraphicsItem>

// A band on the canvas: its area as a dashed outline with the grid from its own top-left corner
// (objects' Left and Top count from there), a caption strip with its name and kind beside the
// paper's left edge (outside the paper, so the page shows what prints), and for a data band printed
// in columns the edges of the columns as guides (objects are designed in the first one). The
// item's position is the band's top-left corner.
class BandItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 2 };
    // Width of the caption strip and its distance from the paper, template pixels.
    static constexpr double captionWidth = 17;
    static constexpr double captionGap = 6;

    BandItem();
    int type() const override { return Type; }

    // paperLeft: the scene x of the paper's left edge, beside which the caption stands.
    void setBand(
        const Band &band, const QRectF &sceneBody, double paperLeft, const QString &caption);
    const QString &name() const { return m_name; }
    const ElementPath &path() const { return m_path; }
    QRectF sceneBody() const { return QRectF(pos(), m_size); }
    QRectF sceneCaption() const;
    // The area objects are designed in: the first column of a band with columns.
    QRectF sceneDesignArea() const;

    void setHighlighted(bool highlighted);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_name;
    ElementPath m_path;
    QString m_caption;
    QSizeF m_size;
    double m_captionX = 0; // relative to the band's left edge
    int m_columns = 1;
    double m_columnWidth = 0, m_columnGap = 0;
    bool m_highlighted = false;
};
