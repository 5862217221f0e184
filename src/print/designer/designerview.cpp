/*
 * Shows the template's scene as a zoomable canvas and turns user input into edits. Viewport points
 * are mapped to scene points, and zoom levels include the screen's dpi. Mouse gestures go to the
 * MouseTool m_tool; arrow keys nudge the selection; dropped fields either set a bar code's data or
 * create a text object; double clicks open an in-place text editor. Every change goes through
 * apply, which hands the edit to TemplateDocument and restores the scene when a TemplateError is
 * thrown. The selection handles are kept in viewport coordinates, so they are recomputed on every
 * zoom, scroll, resize, selection change and scene rebuild.
 */
#include "designerview.h"

#include "banditem.h"
#include "canvasdrop.h"
#include "canvasedits.h"
#include "canvastexteditor.h"
#include "designerscene.h"
#include "designerselection.h"
#include "designertexts.h"
#include "fontresolver.h"
#include "objectitem.h"
#include "pageitem.h"
#include "snapper.h"
#include "templatedocument.h"
#include "templateerror.h"
#include "units.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

// The zoom steps of zoomIn and zoomOut.
constexpr double zoomSteps[] = { 0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8 };

// The workspace's gradient ends in this colour (the designer's defaults: the window colour to
// RGB 218, 214, 182).
const QColor workspaceEnd(218, 214, 182);

} // namespace

// The document, selection and scene are kept by reference or pointer and must outlive the view.
// m_tool gets the view itself and calls back into it.
DesignerView::DesignerView(
    TemplateDocument &document, DesignerSelection &selection, DesignerScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_document(document)
    , m_selection(selection)
    , m_scene(scene)
    , m_tool(*this)
{
    setFrameShape(QFrame::NoFrame); // the rulers line up with the viewport's edges
    setAlignment(Qt::AlignCenter);
    // setZoom keeps its anchor point still by moving the scroll bars itself. With a transformation
    // anchor as well, the view would shift twice.
    setTransformationAnchor(NoAnchor);
    // Resizes keep the scroll position as it is. resizeEvent refits the page itself while the
    // opening fit is still in force.
    setResizeAnchor(NoAnchor);
    // The workspace gradient stands still behind a scrolling page, so every repaint paints the
    // whole viewport; the items' cached pictures keep that cheap.
    setViewportUpdateMode(FullViewportUpdate);
    // Without tracking, mouseMoveEvent would arrive only while a button is held. The hover cursor
    // and the cursor position readout need it at all times.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Lets both Tab and a click give the canvas the keyboard, so arrow and Delete keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::TextAntialiasing);
    // Every object keeps its picture at the zoom shown; Qt's default room for them (10 MB) holds
    // a few hundred objects at 100 % only.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 256 * 1024));
    // After this call m_zoom is 1 and scale() is dpi / Units::pixelsPerInch. The fit methods
    // divide scale() by m_zoom, so both must be set before the first fit.
    setZoom(1);

    // Any change to the template, including an undo or a panel's edit, must end a gesture that is
    // under way on the canvas.
    connect(&document, &TemplateDocument::changed, this, &DesignerView::documentChanged);
    // Each selection change, wherever it comes from, redraws the handles and reports the new size.
    connect(&selection, &DesignerSelection::changed, this, [this] {
        m_nudgeMergeId = 0; // another selection: another run of nudges
        refreshOverlay();
        announceSelectionSize();
    });
    // A rebuild replaces the scene's items, so the handle boxes are taken again from the new
    // items.
    connect(scene, &DesignerScene::rebuilt, this, [this] {
        refreshOverlay();
        announceSelectionSize();
    });
}

DesignerView::~DesignerView() = default;

// The transform is a uniform scale that includes the dpi factor, so this is zoom × dpi / 96 rather
// than the zoom itself. For example, 100 % on a 120 dpi screen gives 1.25.
double DesignerView::scale() const
{
    return transform().m11();
}

// Includes the scroll offsets, so it is right for any viewport point, such as an event position.
QPointF DesignerView::sceneAt(const QPointF &viewportPoint) const
{
    return viewportTransform().inverted().map(viewportPoint);
}

// Any zoom, even one a fit makes, ends the opening fit. fitForOpening puts the flag back
// afterwards.
void DesignerView::setZoom(double zoom, std::optional<QPointF> anchor)
{
    m_fitWhileUntouched = false;
    // The zoom is clamped first, so the anchor correction and the signals use the zoom actually
    // applied.
    zoom = std::clamp(zoom, minZoom, maxZoom);
    // The scene point under the anchor is noted before the new transform. Say the cursor is at
    // (100, 100) over scene point (50, 50). If that point appears at (160, 130) after the change,
    // the scroll bars move by 60 and 30 to bring it back under the cursor.
    const QPointF at = anchor.value_or(QPointF(viewport()->rect().center()));
    const QPointF fixed = sceneAt(at);
    // True size: the screen's logical dots per inch against the template's 96.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : Units::pixelsPerInch;
    const double s = zoom * dpi / Units::pixelsPerInch;
    setTransform(QTransform::fromScale(s, s));
    const QPointF now = viewportTransform().map(fixed);
    horizontalScrollBar()->setValue(
        horizontalScrollBar()->value() + int(std::lround(now.x() - at.x())));
    verticalScrollBar()->setValue(
        verticalScrollBar()->value() + int(std::lround(now.y() - at.y())));
    // viewChanged is emitted on every call, because scrolling may have changed even at the same
    // zoom. zoomChanged is emitted only when the value differs.
    const bool changed = zoom != m_zoom;
    m_zoom = zoom;
    refreshOverlay();
    emit viewChanged();
    if (changed)
        emit zoomChanged(zoom);
}

void DesignerView::zoomIn()
{
    for (double step : zoomSteps)
        if (step > m_zoom + 1e-6) {
            setZoom(step);
            return;
        }
    setZoom(maxZoom);
}

// The mirror of zoomIn: it scans the steps from the largest down and takes the first one below the
// current zoom. Below 0.25 it asks for minZoom.
void DesignerView::zoomOut()
{
    for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it)
        if (*it < m_zoom - 1e-6) {
            setZoom(*it);
            return;
        }
    setZoom(minZoom);
}

// Fits the paper plus 10 template pixels on each side. perZoom is the dpi part of the scale. For
// example, an 800 × 600 viewport and a padded paper of 814 × 1143 at perZoom 1 give min(0.98,
// 0.52) = 0.52.
void DesignerView::fitPage()
{
    const PageItem *page = m_scene->pageItem();
    if (!page)
        return;
    const QRectF paper = page->paper().adjusted(-10, -10, 10, 10);
    const double perZoom = scale() / m_zoom;
    setZoom(std::min(viewport()->width() / (paper.width() * perZoom),
        viewport()->height() / (paper.height() * perZoom)));
    // The page is centred after zooming, because setZoom kept the old viewport centre still rather
    // than the page.
    centerOn(paper.center());
    emit viewChanged();
}

// Fills the viewport's width with the padded paper and shows its top edge at the top of the
// viewport.
void DesignerView::fitWidth()
{
    const PageItem *page = m_scene->pageItem();
    if (!page)
        return;
    const QRectF paper = page->paper().adjusted(-10, -10, 10, 10);
    const double perZoom = scale() / m_zoom;
    // Leave room for the vertical scroll bar the taller page will need.
    const double width = viewport()->width() - verticalScrollBar()->sizeHint().width();
    setZoom(width / (paper.width() * perZoom));
    // The y coordinate is half a viewport height, in scene units, below the paper's top. This puts
    // the top of the padded paper at the top edge of the viewport.
    centerOn(QPointF(paper.center().x(), paper.top() + viewport()->height() / 2.0 / scale()));
    emit viewChanged();
}

// The fits go through setZoom, which clears m_fitWhileUntouched. The flag is saved and restored so
// a fit made on show or on resize still lets later resizes fit again.
void DesignerView::fitForOpening()
{
    const bool untouched = m_fitWhileUntouched;
    fitWholeLabelOrWidth();
    m_fitWhileUntouched = untouched;
}

// For example, a padded label of 285 × 160 template pixels in an 800 × 600 viewport at perZoom 1
// gives min(2.81, 3.75) = 2.81, which stays under the cap of 4. An A4 sheet gives 0.52, which is
// below 1, so the width fit is used instead.
void DesignerView::fitWholeLabelOrWidth()
{
    const PageItem *page = m_scene->pageItem();
    if (!page) {
        showPageTop();
        return;
    }
    // A label fits the window whole, enlarged up to four times so its texts can be read; a sheet
    // larger than the window fills its width, from the top, instead of being cut at the side.
    const QRectF paper = page->paper().adjusted(-10, -10, 10, 10);
    const double perZoom = scale() / m_zoom;
    const double wholePage = std::min(viewport()->width() / (paper.width() * perZoom),
        viewport()->height() / (paper.height() * perZoom));
    if (wholePage < 1) {
        fitWidth();
        return;
    }
    setZoom(std::min(wholePage, 4.0));
    centerOn(paper.center());
    emit viewChanged();
}

// Centres horizontally on the scene rectangle and puts its top edge at the top of the viewport.
// Used when there is no page to fit.
void DesignerView::showPageTop()
{
    const QRectF area = sceneRect();
    centerOn(QPointF(area.center().x(), area.top() + viewport()->height() / 2.0 / scale()));
    emit viewChanged();
}

// Setting the kind that is already active is ignored and emits nothing. An empty kind means
// selecting, which shows the arrow cursor.
void DesignerView::setCreateKind(const QString &kind)
{
    if (kind == m_createKind)
        return;
    // A gesture half done under the old kind is dropped, so it cannot finish as the new kind.
    m_tool.cancel();
    m_createKind = kind;
    viewport()->setCursor(kind.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
    emit createKindChanged(kind);
}

// Without a factory it returns false and leaves the create mode as it is. Every path past the
// factory call ends the create mode, so each choice of kind draws one object.
bool DesignerView::create(CanvasCreation creation)
{
    if (!m_factory)
        return false;
    // The factory works on a copy, so the step can be named after the object it made.
    Fr3Document tree = m_document.tree();
    // Filled in by the factory with the new object's name. An empty name still creates the object,
    // but selects nothing.
    QString name;
    bool made = false;
    // A factory that throws TemplateError counts as having made nothing. The template is
    // untouched, because only the copy was edited.
    try {
        made = m_factory(tree, creation, &name);
    } catch (const TemplateError &) {
        made = false;
    }
    if (!made) {
        setCreateKind(QString());
        return false;
    }
    // The whole edited copy replaces the template as a single undo step, named after the object,
    // for example "Vložit objekt Memo1".
    const bool applied = apply(designerText("step.insert").arg(name), [&](Fr3Document &target) {
        target = tree;
        return true;
    });
    if (applied && !name.isEmpty())
        m_selection.set({ name });
    setCreateKind(QString());
    return applied;
}

// All the view's edits go through here. A TemplateError becomes false, after the scene's
// resetGeometry, because a gesture may have moved items ahead of a template that rejected the
// change. Steps that share a non-zero mergeId are passed to the document together, which nudge
// relies on to merge its steps.
bool DesignerView::apply(
    const QString &stepName, const std::function<bool(Fr3Document &)> &edit, int mergeId)
{
    try {
        return m_document.apply(stepName, edit, mergeId);
    } catch (const TemplateError &) {
        m_scene->resetGeometry();
        return false;
    }
}

// Follows the order of the selection. Names with no object item, such as bands, the page, or names
// an undo removed, are skipped.
QList<ObjectItem *> DesignerView::selectedItems() const
{
    QList<ObjectItem *> items;
    for (const QString &name : m_selection.names())
        if (ObjectItem *item = m_scene->objectItem(name))
            items.append(item);
    return items;
}

// The union of the selected objects' boxes. It is a null rectangle when no object is selected.
QRectF DesignerView::selectionSceneRect() const
{
    QRectF rect;
    for (const ObjectItem *item : selectedItems())
        rect = rect.isNull() ? item->sceneBox() : rect | item->sceneBox();
    return rect;
}

QPointF DesignerView::toMm(const QPointF &scene)
{
    return QPointF(Units::pixelsToMm(scene.x()), Units::pixelsToMm(scene.y()));
}

// The editor is placed first, so it follows the same zoom and scroll as the handles. Boxes are
// mapped to viewport coordinates, which is why every transform or scroll change must call this
// again. Lines carry both of their ends as well.
void DesignerView::refreshOverlay()
{
    placeEditor();
    QList<SelectionOverlay::Target> targets;
    const QTransform t = viewportTransform();
    for (const ObjectItem *item : selectedItems()) {
        SelectionOverlay::Target target;
        target.name = item->name();
        target.box = t.mapRect(item->sceneBox());
        target.line = item->isLine();
        if (target.line)
            target.ends = t.map(item->sceneLine());
        targets.append(target);
    }
    m_overlay.setTargets(targets);
    viewport()->update();
}

// The boxes of objects come first. The bodies of bands count only when no object is selected. An
// empty size tells listeners that nothing with a box is selected.
void DesignerView::announceSelectionSize()
{
    QRectF rect = selectionSceneRect();
    // A selected band tells its own size.
    if (rect.isNull())
        for (const QString &name : m_selection.names())
            if (const BandItem *band = m_scene->bandItem(name))
                rect = rect.isNull() ? band->sceneBody() : rect | band->sceneBody();
    emit selectionSizeMm(rect.isNull() && selectedItems().isEmpty()
            ? QSizeF()
            : QSizeF(Units::pixelsToMm(rect.width()), Units::pixelsToMm(rect.height())));
}

// A static counter, so ids rise for the life of the program and are never handed out twice.
int DesignerView::nextMergeId()
{
    // Ids of the canvas's own: a drag never merges with a step of a panel.
    static int next = 0x4C430000;
    return ++next;
}

// Moves the selected objects by delta template pixels. Steps with the same merge id go to the
// document together, so a run of key presses becomes one undo step.
void DesignerView::nudge(const QPointF &delta)
{
    const QList<ObjectItem *> items = selectedItems();
    if (items.isEmpty() || delta.isNull())
        return;
    QList<CanvasEdits::Placement> placements;
    QStringList names;
    for (const ObjectItem *item : items) {
        placements.append(
            { item->object().path, item->name(), item->modelRect().translated(delta) });
        names.append(item->name());
    }
    QUndoStack *undo = m_document.undoStack();
    // A new run starts when there is no run yet, when the undo stack moved since the last nudge
    // (an undo, or another edit), or when the selected names differ, including in order. Three
    // Right presses on the same two objects give one step, "Posunout 2 objekty".
    if (m_nudgeMergeId == 0 || undo->index() != m_nudgeStackIndex || names != m_nudgeNames)
        m_nudgeMergeId = nextMergeId();
    const int mergeId = m_nudgeMergeId;
    apply(
        designerText("step.nudge", int(placements.size())),
        [&](Fr3Document &tree) { return CanvasEdits::place(tree, placements); }, mergeId);
    m_nudgeMergeId = mergeId; // the rebuild after the change does not end the run
    // Recorded after apply. A merged step leaves the index where it was and a new step raises it.
    // Either way, the next nudge compares against this value.
    m_nudgeStackIndex = undo->index();
    m_nudgeNames = names;
}

// Only text (memo) objects can be edited in place. An editor already open is closed without
// saving. The view keeps the name rather than the item, because a rebuild replaces the items.
void DesignerView::editText(const QString &name)
{
    const ObjectItem *item = m_scene->objectItem(name);
    if (!item || item->object().kind != ObjectKind::Memo)
        return;
    finishTextEdit(false);
    m_editedName = name;
    // The editor is a child of the viewport, so placeEditor sets its geometry in viewport
    // coordinates.
    auto *editor = new CanvasTextEditor(item->object().text, viewport());
    m_editor = editor;
    placeEditor();
    connect(editor, &CanvasTextEditor::finished, this, &DesignerView::finishTextEdit);
    editor->show();
    editor->setFocus();
}

// The editor is given at least 80 × 24 pixels, so a tiny text box stays editable. Its font height
// is multiplied by the view's scale, so the text looks as it does on the canvas.
void DesignerView::placeEditor()
{
    const ObjectItem *item = m_scene->objectItem(m_editedName);
    if (!m_editor || !item)
        return;
    const QRect area = viewportTransform().mapRect(item->sceneBox()).toAlignedRect();
    m_editor->setGeometry(area.united(QRect(area.topLeft(), QSize(80, 24))));
    m_editor->setFont(FontResolver::font(
        item->object().font, item->object().font.heightPx * scale(), viewport()));
}

bool DesignerView::isEditingText() const
{
    return !m_editor.isNull();
}

// m_editor is cleared first, so a second call while this one runs returns at once. deleteLater is
// used because the call may come from the editor's own finished signal.
void DesignerView::finishTextEdit(bool commit)
{
    if (!m_editor)
        return;
    CanvasTextEditor *editor = m_editor;
    m_editor = nullptr;
    const QString text = editor->toPlainText();
    // Enter or Esc give the keyboard back to the canvas; a click elsewhere keeps it there.
    if (editor->hasFocus())
        setFocus();
    editor->hide();
    editor->deleteLater();
    const ObjectItem *item = m_scene->objectItem(m_editedName);
    // Nothing is written when the edit is cancelled, or when the object is gone by the time the
    // editor closes.
    if (!commit || !item)
        return;
    // Path and name are copied into locals, because apply rebuilds the scene and the item may no
    // longer exist while the lambda runs.
    const ElementPath path = item->object().path;
    const QString name = m_editedName;
    apply(designerText("step.editText").arg(name),
        [&](Fr3Document &tree) { return CanvasEdits::setText(tree, path, name, text); });
}

void DesignerView::documentChanged()
{
    // The template changed under a gesture (an undo by shortcut, a panel's edit): the gesture
    // would write positions read from the old template.
    m_tool.cancel(); // the scene has rebuilt itself already
    // The editor survives a change to the template and is closed without saving only when its
    // object no longer exists.
    if (m_editor && !m_scene->objectItem(m_editedName))
        finishTextEdit(false);
}

// With the painter's transform reset, the gradient spans the viewport and not the scene, so it
// stays still while the page scrolls.
void DesignerView::drawBackground(QPainter *painter, const QRectF &)
{
    painter->save();
    painter->resetTransform();
    const QRect area = viewport()->rect();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, palette().color(QPalette::Window));
    gradient.setColorAt(1, workspaceEnd);
    painter->fillRect(area, gradient);
    painter->restore();
}

// The guides, rubber band and create rectangle are scene rectangles, mapped by hand with the
// transform taken before the reset. A pen of width 0 is always one pixel wide at any zoom. The
// overlay is painted last, on top of everything.
void DesignerView::drawForeground(QPainter *painter, const QRectF &)
{
    painter->save();
    const QTransform t = viewportTransform();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(230, 0, 140), 0));
    for (const QLineF &guide : m_tool.guides())
        painter->drawLine(t.map(guide));
    if (const QRectF band = m_tool.rubberBand(); !band.isNull()) {
        painter->setPen(QPen(QColor(0, 110, 220), 0, Qt::DashLine));
        painter->setBrush(QColor(0, 110, 220, 30));
        painter->drawRect(t.mapRect(band));
    }
    if (const QRectF rect = m_tool.createRect(); !rect.isNull()) {
        painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(t.mapRect(rect));
    }
    m_overlay.paint(*painter);
    painter->restore();
}

// Any click ends the opening fit. Only the left button starts a gesture; any other button cancels
// the gesture under way.
void DesignerView::mousePressEvent(QMouseEvent *event)
{
    m_fitWhileUntouched = false;
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        m_tool.cancel();
        return;
    }
    m_tool.press(event->position(), event->modifiers());
}

// No menu opens while text is being edited. A caption wins over a band's body. The onBand flag
// tells the window whether a band, not an object, was chosen.
void DesignerView::contextMenuEvent(QContextMenuEvent *event)
{
    if (isEditingText())
        return;
    m_tool.cancel();
    const QPointF scene = sceneAt(event->pos());
    bool onBand = false;
    if (const ObjectItem *item = m_scene->objectAt(scene)) {
        // A right click on a selected object keeps the selection: the menu acts on all of it.
        if (!m_selection.contains(item->name()))
            m_selection.set({ item->name() });
    } else if (const BandItem *band
        = m_scene->bandCaptionAt(scene) ? m_scene->bandCaptionAt(scene) : m_scene->bandAt(scene)) {
        m_selection.set({ band->name() });
        onBand = true;
    } else {
        m_selection.clear();
    }
    emit contextMenuRequested(event->globalPos(), onBand);
    event->accept();
}

void DesignerView::mouseMoveEvent(QMouseEvent *event)
{
    // The cursor position is reported in millimetres on every move, with or without a gesture
    // under way.
    const QPointF scene = sceneAt(event->position());
    emit cursorPositionMm(toMm(scene));
    // While idle, the tool only chooses the cursor for what lies under the pointer. During a
    // gesture the move goes to the tool.
    if (m_tool.state() == MouseTool::State::Idle)
        viewport()->setCursor(m_tool.hoverCursor(event->position()));
    else
        m_tool.move(event->position(), event->modifiers());
}

void DesignerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_tool.release(event->position(), event->modifiers());
}

// Ignored while a kind is being created, so a double click there does not open an editor.
// Otherwise the text object is selected alone first, then edited.
void DesignerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_createKind.isEmpty())
        return;
    m_tool.cancel();
    if (const ObjectItem *item = m_scene->objectAt(sceneAt(event->position()));
        item && item->object().kind == ObjectKind::Memo) {
        m_selection.set({ item->name() });
        editText(item->name());
    }
}

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    m_fitWhileUntouched = false;
    // Arrows: a grid step, with Alt one template pixel.
    const double step = (event->modifiers() & Qt::AltModifier) || m_scene->gridStepMm() <= 0
        ? 1
        : m_scene->gridStepPixels();
    // Arrows are always used here, even with nothing selected. Escape first cancels a gesture,
    // then leaves the create mode. Keys handled nowhere here are ignored, so the parent widgets
    // still get them.
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(QPointF(-step, 0));
        return;
    case Qt::Key_Right:
        nudge(QPointF(step, 0));
        return;
    case Qt::Key_Up:
        nudge(QPointF(0, -step));
        return;
    case Qt::Key_Down:
        nudge(QPointF(0, step));
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The view only signals the request; the window carries out the deletion.
        if (!m_selection.isEmpty())
            emit deleteRequested();
        return;
    case Qt::Key_Escape:
        if (m_tool.state() != MouseTool::State::Idle) {
            m_tool.cancel();
            return;
        }
        if (!m_createKind.isEmpty()) {
            setCreateKind(QString());
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

// Without Ctrl the wheel scrolls as usual. With Ctrl, each notch of 120 units zooms by 1.2,
// anchored under the pointer: one notch at 100 % gives 120 %. Fractional deltas from touchpads
// give fractional powers.
void DesignerView::wheelEvent(QWheelEvent *event)
{
    m_fitWhileUntouched = false;
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        setZoom(m_zoom * std::pow(1.2, notches), event->position());
    event->accept();
}

// A field may land on a bar code (as its data), on a band, or on the printable area of the page.
bool DesignerView::acceptsDrop(const QPointF &viewportPoint) const
{
    const QPointF scene = sceneAt(viewportPoint);
    if (const ObjectItem *item = m_scene->objectAt(scene))
        if (item->object().kind == ObjectKind::Barcode
            || item->object().kind == ObjectKind::Barcode2D)
            return true;
    if (m_scene->bandAt(scene))
        return true;
    return m_scene->pageItem() && m_scene->pageItem()->printable().contains(scene);
}

// Only the kind of data is checked on entry. Whether the position fits is checked in dragMoveEvent
// on each move.
void DesignerView::dragEnterEvent(QDragEnterEvent *event)
{
    if (CanvasDrop::carriesField(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerView::dragMoveEvent(QDragMoveEvent *event)
{
    if (CanvasDrop::carriesField(event->mimeData()) && acceptsDrop(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

// On a bar code the drop sets its data and selects it. Anywhere else it creates a text object in
// the band, or on the page, under the drop point.
void DesignerView::dropEvent(QDropEvent *event)
{
    const std::optional<CanvasDrop> drop = CanvasDrop::from(event->mimeData());
    if (!drop || !acceptsDrop(event->position())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPointF scene = sceneAt(event->position());
    if (const ObjectItem *item = m_scene->objectAt(scene); item
        && (item->object().kind == ObjectKind::Barcode
            || item->object().kind == ObjectKind::Barcode2D)) {
        const ElementPath path = item->object().path;
        const QString name = item->name();
        apply(designerText("step.barcodeData"), [&](Fr3Document &tree) {
            return CanvasEdits::setBarcodeExpression(tree, path, name, drop->expression);
        });
        m_selection.set({ name });
        return;
    }
    CanvasCreation creation;
    creation.kind = CanvasCreation::droppedField;
    QPointF origin;
    if (const BandItem *band = m_scene->bandAt(scene)) {
        creation.container = band->name();
        creation.containerPath = band->path();
        // Positions are relative to the container: a band's position, or the top left of the
        // page's printable area.
        origin = band->pos();
    } else if (const ReportPage *page = m_scene->page()) {
        creation.container = page->name;
        creation.containerPath = page->path;
        origin = m_scene->pageItem()->printable().topLeft();
    }
    QPointF at = scene;
    // A zero-size rectangle at the drop point is snapped to the grid, counted from the container's
    // origin.
    if (m_snap && m_scene->gridStepPixels() > 0)
        at += Snapper::snap(QRectF(scene, QSizeF()), m_scene->gridStepPixels(), origin, {}, 0)
                  .offset;
    creation.rect = QRectF(at - origin, QSizeF(0, 0));
    creation.line = QLineF(creation.rect.topLeft(), creation.rect.topLeft());
    creation.text = drop->text;
    creation.dataSet = drop->dataSet;
    creation.field = drop->field;
    creation.format = drop->format;
    // create ends the create mode, so the kind the window had chosen is saved here and put back
    // afterwards.
    const QString kind = m_createKind;
    create(creation);
    setCreateKind(kind); // a drop does not end the window's choice of what to draw
}

// The handles are in viewport coordinates, so any scroll, whether by bar, wheel or centerOn, moves
// them.
void DesignerView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    refreshOverlay();
    emit viewChanged();
}

// The opening fit runs on the first show only. Later shows keep the user's zoom.
void DesignerView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The window may still be given its final size (by the window manager, or a maximised
        // start): the opening fit follows each resize until the user zooms, scrolls or clicks.
        m_fitWhileUntouched = true;
        fitForOpening();
    }
}

// The page is refitted only while the opening fit is in force. The handles are always refreshed,
// because a resize can move the centred scene under the viewport.
void DesignerView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (m_fitWhileUntouched)
        fitForOpening();
    refreshOverlay();
    emit viewChanged();
}
