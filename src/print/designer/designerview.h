#pragma once

#include "canvascreation.h"
#include "mousetool.h"
#include "selectionoverlay.h"

#include <QGraphicsView>
#include <QPointer>

class CanvasTextEditor;
class DesignerScene;
class DesignerSelection;
class ObjectItem;
class TemplateDocument;

// The canvas's view of one page: the workspace behind the paper, zoom (1 is the paper's true size
// on the screen), the mouse tool, the selection's handles and the guides over the scene, arrow
// keys, in-place text editing and drops from the data panel. Every change of the template goes
// through TemplateDocument::apply; everything else (zoom, grid, selection) is view state.
class DesignerView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr double minZoom = 0.25;
    static constexpr double maxZoom = 8;
    // A guide catches an edge within this many screen pixels.
    static constexpr double snapTolerancePixels = 5;

    DesignerView(TemplateDocument &document, DesignerSelection &selection, DesignerScene *scene,
        QWidget *parent = nullptr);
    ~DesignerView() override;

    TemplateDocument &document() { return m_document; }
    DesignerSelection &selection() { return m_selection; }
    DesignerScene *designerScene() const { return m_scene; }
    const MouseTool &tool() const { return m_tool; }

    double zoom() const { return m_zoom; }
    // Viewport pixels per template pixel.
    double scale() const;
    // The scene point at a viewport point, to a fraction of a pixel.
    QPointF sceneAt(const QPointF &viewportPoint) const;
    // Zooms keeping the scene point under anchor (viewport pixels) where it is; the viewport's
    // centre without one.
    void setZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn();
    void zoomOut();
    void fitPage();
    void fitWidth();
    // Scrolls to the top of the page, centred across.
    void showPageTop();
    // The zoom a template opens at: the whole label, or a larger sheet's full width.
    void fitForOpening();

    bool snapEnabled() const { return m_snap; }
    void setSnap(bool snap) { m_snap = snap; }
    bool guidesEnabled() const { return m_guides; }
    void setGuides(bool guides) { m_guides = guides; }
    // Template pixels within which a guide catches, at this zoom.
    double snapTolerance() const { return snapTolerancePixels / scale(); }

    QString createKind() const { return m_createKind; }
    void setCreateKind(const QString &kind);
    void setObjectFactory(const ObjectFactory &factory) { m_factory = factory; }
    // Makes the object through the window's factory as one undo step and selects it.
    bool create(CanvasCreation creation);
    // Changes the template as one undo step (TemplateDocument::apply). An edit whose result the
    // model cannot read changes nothing and is reported as not applied, rather than escaping
    // from an event handler.
    bool apply(
        const QString &stepName, const std::function<bool(Fr3Document &)> &edit, int mergeId = -1);

    // The selected objects that stand on the page shown, and where they are on the scene.
    QList<ObjectItem *> selectedItems() const;
    QRectF selectionSceneRect() const;
    // The scene point in millimetres from the paper's top-left corner.
    static QPointF toMm(const QPointF &scene);

    // The selection's handles follow the items; repaints the viewport.
    void refreshOverlay();
    const SelectionOverlay &overlay() const { return m_overlay; }

    // Moves the selected objects by delta template pixels; a run of nudges is one undo step.
    void nudge(const QPointF &delta);
    // Opens the in-place editor on a text object.
    void editText(const QString &name);
    bool isEditingText() const;

    // For the mouse tool: a new merge id per gesture or run of nudges, in a range of the canvas's
    // own.
    static int nextMergeId();
    // The selection's size, sent again (after a live resize, a rebuild).
    void announceSelectionSize();

signals:
    void cursorPositionMm(const QPointF &mm);
    void selectionSizeMm(const QSizeF &mm);
    void zoomChanged(double zoom);
    void deleteRequested();
    // A right click: what it was on is selected first (an object, else its band); onBand when
    // the selection is that band.
    void contextMenuRequested(const QPoint &globalPos, bool onBand);
    void createKindChanged(const QString &kind);
    // Scrolled, zoomed or resized: the rulers follow.
    void viewChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitWholeLabelOrWidth();
    void documentChanged();
    void finishTextEdit(bool commit);
    // The editor over its object, at the zoom shown.
    void placeEditor();
    // Where a drop at a viewport point would go: a bar code, or a band or the page.
    bool acceptsDrop(const QPointF &viewportPoint) const;

    TemplateDocument &m_document;
    DesignerSelection &m_selection;
    DesignerScene *m_scene;
    MouseTool m_tool;
    SelectionOverlay m_overlay;
    double m_zoom = 1;
    bool m_snap = true;
    bool m_guides = true;
    QString m_createKind;
    ObjectFactory m_factory;
    // A run of nudges: its undo step and what it moved.
    int m_nudgeMergeId = 0;
    int m_nudgeStackIndex = -1;
    QStringList m_nudgeNames;
    QPointer<CanvasTextEditor> m_editor;
    QString m_editedName;
    bool m_shown = false;
    bool m_fitWhileUntouched = false;
};
