#pragma once

#include "expression.h"
#include "objectpainter.h"

#include <QGraphicsScene>
#include <QHash>
#include <memory>

class BandItem;
class DataSource;
class DesignerSelection;
class ObjectItem;
class PageItem;
class TemplateDocument;

// One page of the template as graphics items: the paper, its bands and their objects, in
// template pixels with the paper's top-left corner at the origin. The items are rebuilt from the
// model whenever the document changes; items are kept by component name, so a change repaints
// only the objects it touched. Bands stand where they print on a page with one record: stacked
// in print order from the top margin, the page footer at the foot of the page (a band's Top in the
// file only orders bands). Objects outside every band stand relative to the top-left margin
// corner.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    DesignerScene(
        TemplateDocument &document, DesignerSelection &selection, QObject *parent = nullptr);
    ~DesignerScene() override;

    int pageCount() const;
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    // The page shown, or nullptr when the template has no page.
    const ReportPage *page() const;

    ObjectItem *objectItem(const QString &name) const;
    BandItem *bandItem(const QString &name) const;
    const QList<ObjectItem *> &objectItems() const { return m_objectList; }
    const QList<BandItem *> &bandItems() const { return m_bandList; }
    PageItem *pageItem() const { return m_page; }
    // The topmost object whose shape holds the point (scene coordinates).
    ObjectItem *objectAt(const QPointF &point) const;
    BandItem *bandAt(const QPointF &point) const; // by its body
    BandItem *bandCaptionAt(const QPointF &point) const;

    // Grid: its step in millimetres (0: none) and whether it is drawn.
    void setGridStep(double mm);
    void setGridVisible(bool visible);
    double gridStepMm() const { return m_gridStepMm; }
    double gridStepPixels() const;
    bool gridVisible() const { return m_gridVisible; }

    // Show the values of row of data instead of the expressions; nullptr shows expressions.
    void setSampleData(const DataSource *data, int row);
    const ExpressionContext *sampleContext() const;
    const ObjectPainter &objectPainter() const { return m_painter; }

    // Every item back to where the model has it (a gesture was cancelled).
    void resetGeometry();

public slots:
    void rebuild();

signals:
    void rebuilt();

private:
    void clearItems();
    void showSelection();
    void repaintGrid();

    TemplateDocument &m_document;
    DesignerSelection &m_selection;
    int m_pageIndex = 0;
    PageItem *m_page = nullptr;
    QHash<QString, ObjectItem *> m_objects;
    QList<ObjectItem *> m_objectList; // in the template's order, bottom to top
    QHash<QString, BandItem *> m_bands;
    QList<BandItem *> m_bandList;
    ObjectPainter m_painter;
    double m_gridStepMm = 1;
    bool m_gridVisible = true;
    const DataSource *m_sample = nullptr;
    int m_sampleRow = 0;
    std::unique_ptr<ExpressionContext> m_sampleContext;
    // What objects inherit from, as last shown: a change there repaints them.
    QList<QPair<QString, QString>> m_pageAttributes;
    Fr3Element m_styles;
    QHash<QString, QList<QPair<QString, QString>>> m_bandAttributes;
};
