#pragma once

#include "canvascreation.h"

#include <QWidget>

class DataSource;
class DesignerScene;
class DesignerSelection;
class DesignerView;
class RulerWidget;
class TemplateDocument;

// The designer's canvas: one page of the template at its true size on the workspace, with rulers
// in millimetres along the top and the left that follow scrolling and zoom and mark the cursor.
// Shows the document and changes it only through TemplateDocument::apply; the selection is shared
// with the panels. Objects are created through the window's factory: the window chooses the kind
// (setCreateKind) and the canvas asks the factory when the user has drawn it or dropped a field
// of the data panel on a band; Delete asks the window (deleteRequested).
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    DesignerCanvas(
        TemplateDocument &document, DesignerSelection &selection, QWidget *parent = nullptr);
    ~DesignerCanvas() override;

    DesignerView *view() const { return m_view; }
    DesignerScene *scene() const { return m_scene; }

    int pageCount() const;
    int pageIndex() const;
    void setPageIndex(int index);

    // 1 is the paper's true size on the screen.
    double zoom() const;
    bool gridVisible() const;
    bool snapEnabled() const;
    double gridStepMm() const;

    void setObjectFactory(const ObjectFactory &factory);
    // The kind of object a drag on the paper creates, as the window names it; empty: select and
    // move. Goes back to empty after one object is made (createKindChanged).
    void setCreateKind(const QString &kind);
    QString createKind() const;

    // Shows the values of row of data instead of the expressions; nullptr shows the expressions.
    // The data must outlive the canvas or be taken back first.
    void setSampleData(const DataSource *data, int row = 0);

public slots:
    void zoomIn();
    void zoomOut();
    void setZoom(double zoom);
    void fitPage();
    void fitWidth();
    void setGridVisible(bool visible);
    void setSnap(bool snap);
    void setGuides(bool guides);
    void setGridStep(double mm);

signals:
    void cursorPositionMm(const QPointF &mm);
    // The size of the selection's bounding box; invalid when nothing on the page is selected.
    void selectionSizeMm(const QSizeF &mm);
    void zoomChanged(double zoom);
    void deleteRequested();
    void contextMenuRequested(const QPoint &globalPos, bool onBand);
    void createKindChanged(const QString &kind);

private:
    void updateRulers();

    DesignerScene *m_scene;
    DesignerView *m_view;
    RulerWidget *m_top;
    RulerWidget *m_left;
};
