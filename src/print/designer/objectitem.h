#pragma once

#include "report.h"

#include <QGraphicsItem>

// One object of the template on the canvas, painted by the engine's ObjectPainter exactly as it
// prints, at the zoom of the view. Keyed by component name; keeps a copy of the model's object,
// because the model is rebuilt after every change. The item's position is the object's top-left
// corner (Left, Top) on the page; during a drag or a resize it shows a geometry of its own until
// the change is applied to the template, which rebuilds it from the model.
class ObjectItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };

    ObjectItem();
    int type() const override { return Type; }

    // The object as the model now has it, and the scene position of its band's (or for an
    // object outside bands, the page's printable area's) top-left corner.
    void setObject(const ReportObject &object, const QPointF &origin, const QString &container,
        const ElementPath &containerPath);
    const ReportObject &object() const { return m_object; }
    // The element the object was read from, and whether its band or page changed in a way that
    // may change its look (an inherited font): the scene compares them to know what to repaint.
    const Fr3Element &element() const { return m_element; }
    void setElement(const Fr3Element &element) { m_element = element; }
    const QString &name() const { return m_object.name; }
    const QString &container() const { return m_container; }
    const ElementPath &containerPath() const { return m_containerPath; }
    QPointF origin() const { return m_origin; }

    bool isLine() const { return m_object.kind == ObjectKind::Line; }
    // Left, Top, Width, Height as the template has them (lines may be negative).
    QRectF modelRect() const;
    // What is shown now, relative to the origin: the model's, or a live drag's or resize's.
    QRectF shownRect() const;
    // The shown box on the scene, normalized.
    QRectF sceneBox() const;
    // A line's two end points on the scene, as shown.
    QLineF sceneLine() const;

    // Shows rect (relative to the origin, signs kept for lines) until resetGeometry().
    void showRect(const QRectF &rect);
    void resetGeometry();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF box() const; // shown size at (0, 0), signs kept

    ReportObject m_object;
    Fr3Element m_element;
    QString m_container;
    ElementPath m_containerPath;
    QPointF m_origin;
    QSizeF m_size; // shown width and height
    double m_overhang = 0; // how far painting may reach beyond the box (frames, auto sizes)
};
