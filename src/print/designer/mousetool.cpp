/*
 * Turns left-button presses, moves and releases on the designer canvas into gestures. press()
 * picks a state from what lies under the point, in a fixed order: create mode, a selection handle,
 * a band's bottom edge, an object, a band caption, then empty paper. move() ignores the pointer
 * until it passes the drag start distance, then shows live geometry through showRect() or repaints
 * a rectangle. release() runs one last move and the state's finish step, which hands the view's
 * apply() a single edit. resetGeometry() puts items back when nothing is applied or the gesture is
 * cancelled.
 */
#include "mousetool.h"

#include "banditem.h"
#include "canvasedits.h"
#include "designerscene.h"
#include "designerselection.h"
#include "designertexts.h"
#include "designerview.h"
#include "objectitem.h"
#include "pageitem.h"
#include "snapper.h"
#include "templatedocument.h"

#include <QApplication>
#include <QSet>
#include <cmath>

namespace {

// Template pixels an object keeps across, however far a handle pushes its edges together.
constexpr double minimumSize = 1;
// A band is never dragged thinner than its caption can be grabbed at.
constexpr double minimumBandHeight = 4;

// Shift or Control adds to or toggles in the selection instead of replacing it.
bool adds(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

// Alt turns all snapping off for the gesture; without it, grid and guides still depend on the
// view's switches.
bool snapping(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & Qt::AltModifier);
}

// The rectangle with the edges a handle drags moved to point. Shift keeps the width-to-height
// ratio of start: a corner follows the larger of the two stretches, an edge takes the other
// dimension along.
QRectF resized(
    const QRectF &start, SelectionOverlay::Handle handle, const QPointF &point, bool keepAspect)
{
    using H = SelectionOverlay::Handle;
    // Each flag marks an edge the handle drags: a corner handle sets two of them, an edge handle
    // one.
    double left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
    const bool l = handle == H::TopLeft || handle == H::Left || handle == H::BottomLeft;
    const bool r = handle == H::TopRight || handle == H::Right || handle == H::BottomRight;
    const bool t = handle == H::TopLeft || handle == H::Top || handle == H::TopRight;
    const bool b = handle == H::BottomLeft || handle == H::Bottom || handle == H::BottomRight;
    if (l)
        left = point.x();
    if (r)
        right = point.x();
    if (t)
        top = point.y();
    if (b)
        bottom = point.y();
    QRectF rect(QPointF(left, top), QPointF(right, bottom));
    // With no ratio to keep, or a start with no width or height, the rectangle is only normalized,
    // so an edge dragged past the opposite one flips the box instead of giving a negative size.
    if (!keepAspect || start.width() <= 0 || start.height() <= 0)
        return rect.normalized();

    // Example: a 100 × 50 start (ratio 2) dragged by its bottom-right corner to 150 × 60 stretches
    // the width 1.5 times and the height 1.2 times, so the width wins and the height becomes 75.
    const double ratio = start.width() / start.height();
    const bool corner = (l || r) && (t || b);
    // Sizes are taken unsigned, so a handle dragged past the opposite edge still gives a positive
    // size, placed against the edge that stays.
    double width = std::abs(rect.width()), height = std::abs(rect.height());
    if (corner) {
        if (width / start.width() >= height / start.height())
            height = width / ratio;
        else
            width = height * ratio;
    } else if (l || r) {
        height = width / ratio;
    } else {
        width = height * ratio;
    }
    // The edges opposite the handle stay; an edge handle grows the other way from the middle.
    const double x
        = l ? start.right() - width : (r ? start.left() : start.center().x() - width / 2);
    const double y
        = t ? start.bottom() - height : (b ? start.top() : start.center().y() - height / 2);
    return QRectF(x, y, width, height);
}

} // namespace

MouseTool::MouseTool(DesignerView &view)
    : m_view(view)
{ }

void MouseTool::press(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers)
{
    // A press while a gesture is under way first drops that gesture's live geometry.
    if (m_state != State::Idle)
        cancel();
    DesignerScene *scene = m_view.designerScene();
    m_pressViewport = viewportPoint;
    // Press and current point start out equal; m_dragging stays false until move() sees the start
    // distance passed.
    m_pressScene = m_currentScene = m_view.sceneAt(viewportPoint);
    m_dragging = false;
    m_guides.clear();

    // In create mode the press only records where the new object starts. It is placed in the band
    // under the point, otherwise in the page's printable area, and snapped against that
    // container's origin. A press anywhere else leaves the tool Idle.
    if (!m_view.createKind().isEmpty()) {
        const BandItem *band = scene->bandAt(m_pressScene);
        const PageItem *page = scene->pageItem();
        if (band) {
            m_container = band->name();
            m_createStart = snapPoint(m_pressScene, band->pos(), {}, modifiers);
        } else if (page && page->printable().contains(m_pressScene) && scene->page()) {
            m_container = scene->page()->name;
            m_createStart = snapPoint(m_pressScene, page->printable().topLeft(), {}, modifiers);
        } else {
            return;
        }
        m_currentScene = m_createStart;
        m_state = State::Create;
        return;
    }

    // Handles are tested in viewport pixels before anything in the scene, so a handle lying over
    // another object still resizes.
    const SelectionOverlay::Hit hit = m_view.overlay().hitTest(viewportPoint);
    if (ObjectItem *item
        = hit.handle != SelectionOverlay::None ? scene->objectItem(hit.name) : nullptr) {
        m_resized = hit.name;
        m_handle = hit.handle;
        m_startRect = item->modelRect();
        // The other selected boxes follow the handled one; their start rects are normalized here
        // so that each keeps its own size while its edges shift by the handled object's edge
        // offsets.
        m_alsoResized.clear();
        // Lines follow their own end points, not the edges of boxes.
        if (!item->isLine())
            for (const ObjectItem *other : m_view.selectedItems())
                if (other != item && !other->isLine())
                    m_alsoResized.insert(other->name(), other->modelRect().normalized());
        m_state = State::Resize;
        return;
    }
    // The band edge is tested before objects, so within a few pixels of a band's bottom edge a
    // press resizes the band rather than moving an object lying there.
    if (BandItem *band = bandEdgeAt(viewportPoint)) {
        m_band = band->name();
        m_bandHeight = band->sceneBody().height();
        m_state = State::BandResize;
        return;
    }
    if (ObjectItem *item = scene->objectAt(m_pressScene)) {
        pressObject(item, modifiers);
        return;
    }
    if (BandItem *band = scene->bandCaptionAt(m_pressScene)) {
        // A band is selected by its caption; it is neither moved nor resized here.
        QStringList names = adds(modifiers) ? m_view.selection().names() : QStringList();
        // With Shift or Control the band toggles in the current selection; otherwise the list
        // starts empty and the band becomes the only selection.
        if (names.contains(band->name()))
            names.removeAll(band->name());
        else
            names.append(band->name());
        m_view.selection().set(names);
        return;
    }
    // Nothing else was under the press, so it starts a rubber band.
    pressEmpty(modifiers);
}

void MouseTool::pressObject(ObjectItem *item, Qt::KeyboardModifiers modifiers)
{
    DesignerSelection &selection = m_view.selection();
    const QString name = item->name();
    // Shift or Control on an object that is already selected takes it out and returns with the
    // tool still Idle.
    if (adds(modifiers)) {
        QStringList names = selection.names();
        if (names.contains(name)) {
            names.removeAll(name);
            selection.set(names);
            return; // taken out: nothing to drag
        }
        names.append(name);
        selection.set(names);
    } else if (!selection.contains(name)) {
        selection.set({ name });
    }
    // The pressed object is the one that snaps; every selected object, the pressed one included,
    // moves by its delta.
    m_primary = name;
    m_moving.clear();
    for (const ObjectItem *selected : m_view.selectedItems())
        m_moving.append(selected->name());
    m_delta = QPointF();
    m_state = State::Move;
}

void MouseTool::pressEmpty(Qt::KeyboardModifiers modifiers)
{
    // When adding, the earlier selection is kept so the rubber band adds to it. Otherwise the
    // selection is cleared at once, which is also all that a plain click on empty paper does.
    m_selectionBefore = adds(modifiers) ? m_view.selection().names() : QStringList();
    if (!adds(modifiers))
        m_view.selection().clear();
    m_state = State::RubberBand;
}

void MouseTool::move(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers)
{
    if (m_state == State::Idle)
        return;
    m_currentScene = m_view.sceneAt(viewportPoint);
    if (!m_dragging) {
        // Below the system drag distance (Manhattan length in viewport pixels) nothing changes, so
        // a click never nudges an object; once passed, the gesture stays dragging until release.
        if ((viewportPoint - m_pressViewport).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
    }
    switch (m_state) {
    case State::Move:
        dragMove(m_currentScene, modifiers);
        break;
    case State::Resize:
        dragResize(m_currentScene, modifiers);
        break;
    case State::BandResize:
        dragBand(m_currentScene, modifiers);
        break;
    // The corner of the new object snaps against the same container origin the press used.
    case State::Create: {
        const BandItem *band = m_view.designerScene()->bandItem(m_container);
        const QPointF origin
            = band ? band->pos() : m_view.designerScene()->pageItem()->printable().topLeft();
        m_currentScene = snapPoint(m_currentScene, origin, {}, modifiers);
        m_view.viewport()->update();
        break;
    }
    case State::RubberBand:
        m_view.viewport()->update();
        break;
    case State::Idle:
        break;
    }
}

void MouseTool::dragMove(const QPointF &scene, Qt::KeyboardModifiers modifiers)
{
    DesignerScene *canvas = m_view.designerScene();
    const ObjectItem *primary = canvas->objectItem(m_primary);
    // The primary object can vanish when the scene is rebuilt underneath; the gesture is then
    // dropped.
    if (!primary) {
        cancel();
        return;
    }
    // The delta is measured in scene units from the press point. Only the primary's box is
    // snapped, and the snap offset is added to the delta that every moving item shares.
    QPointF delta = scene - m_pressScene;
    m_guides.clear();
    if (snapping(modifiers)) {
        // The moving objects are left out of the attractors so they do not catch on their own
        // edges; the grid step passed is 0 when the grid is off.
        const QRectF moving
            = primary->modelRect().normalized().translated(primary->origin() + delta);
        const SnapResult snapped
            = Snapper::snap(moving, m_view.snapEnabled() ? canvas->gridStepPixels() : 0,
                primary->origin(), m_view.guidesEnabled() ? attractors(m_moving) : QList<QRectF>(),
                m_view.snapTolerance());
        delta += snapped.offset;
        m_guides = snapped.guides;
    }
    m_delta = delta;
    // Items only show the moved rect; the template is untouched until finishMove().
    for (const QString &name : std::as_const(m_moving))
        if (ObjectItem *item = canvas->objectItem(name))
            item->showRect(item->modelRect().translated(delta));
    m_view.refreshOverlay();
}

void MouseTool::dragResize(const QPointF &scene, Qt::KeyboardModifiers modifiers)
{
    ObjectItem *item = m_view.designerScene()->objectItem(m_resized);
    if (!item) {
        cancel();
        return;
    }
    // The pointer is snapped against the object's origin, leaving the object itself out, and then
    // made relative to that origin like modelRect().
    const QPointF point
        = snapPoint(scene, item->origin(), { m_resized }, modifiers) - item->origin();
    QRectF rect;
    // A diagonal line moves its end freely. A horizontal line (dy 0, dx not 0) keeps the end's y.
    // Any other non-diagonal line counts as vertical and keeps its x, including one of zero
    // length.
    if (m_handle == SelectionOverlay::LineStart || m_handle == SelectionOverlay::LineEnd) {
        const QLineF shown = item->sceneLine().translated(-item->origin());
        QPointF start = shown.p1(), end = shown.p2();
        QPointF &moved = m_handle == SelectionOverlay::LineStart ? start : end;
        const bool horizontal = !item->object().diagonal && shown.dy() == 0 && shown.dx() != 0;
        const bool vertical = !item->object().diagonal && !horizontal;
        moved = QPointF(vertical ? moved.x() : point.x(), horizontal ? moved.y() : point.y());
        // Width and height keep the stored ones where the line does not use them.
        rect = QRectF(start.x(), start.y(), vertical ? m_startRect.width() : end.x() - start.x(),
            horizontal ? m_startRect.height() : end.y() - start.y());
    } else {
        const QRectF start = m_startRect.normalized();
        rect = resized(start, m_handle, point, modifiers & Qt::ShiftModifier);
        // An object is never squeezed to nothing, where it could be neither seen nor grabbed.
        if (rect.width() != start.width())
            rect.setWidth(std::max(rect.width(), minimumSize));
        // Only a dimension the drag changed is raised to the minimum, so a stored size under one
        // pixel is not altered by a drag along the other axis.
        if (rect.height() != start.height())
            rect.setHeight(std::max(rect.height(), minimumSize));
    }
    item->showRect(rect);
    if (!m_alsoResized.isEmpty()) {
        // Edge offsets of the handled object from its normalized start. For example, a right
        // handle dragged 20 units gives dr 20 and dl, dt and db 0, so each other box grows 20 wide
        // while its left edge stays.
        const QRectF start = m_startRect.normalized();
        const double dl = rect.left() - start.left(), dt = rect.top() - start.top();
        const double dr = rect.right() - start.right(), db = rect.bottom() - start.bottom();
        for (auto it = m_alsoResized.cbegin(); it != m_alsoResized.cend(); ++it) {
            ObjectItem *other = m_view.designerScene()->objectItem(it.key());
            if (!other)
                continue;
            QRectF r = it.value().adjusted(dl, dt, dr, db);
            // Here both dimensions are clamped, since another box can shrink below the minimum
            // when the handled one does not.
            r.setWidth(std::max(r.width(), minimumSize));
            r.setHeight(std::max(r.height(), minimumSize));
            other->showRect(r);
        }
    }
    m_view.refreshOverlay();
    m_view.announceSelectionSize();
}

BandItem *MouseTool::bandEdgeAt(const QPointF &viewportPoint) const
{
    const QPointF scene = m_view.sceneAt(viewportPoint);
    // Three screen pixels turned into scene units, so the grab zone looks the same at any zoom; at
    // scale 2 it is 1.5 scene units.
    const double tolerance = 3 / m_view.scale();
    // The first band in bandItems() order whose bottom edge is near the point is taken.
    for (BandItem *band : m_view.designerScene()->bandItems()) {
        const QRectF body = band->sceneBody();
        if (scene.x() >= body.left() && scene.x() <= body.right()
            && std::abs(scene.y() - body.bottom()) <= tolerance)
            return band;
    }
    return nullptr;
}

void MouseTool::dragBand(const QPointF &scene, Qt::KeyboardModifiers modifiers)
{
    const BandItem *band = m_view.designerScene()->bandItem(m_band);
    if (!band) {
        cancel();
        return;
    }
    const QRectF body = band->sceneBody();
    // Snapped to the grid of the band only: the edges of objects would catch at every line.
    QPointF point = scene;
    if (snapping(modifiers) && m_view.snapEnabled()) {
        // Only the pointer's point snaps, to the grid anchored at the band's top-left corner.
        const SnapResult snapped = Snapper::snap(QRectF(scene, QSizeF(0, 0)),
            m_view.designerScene()->gridStepPixels(), body.topLeft(), {}, m_view.snapTolerance());
        point += snapped.offset;
    }
    // The height runs from the band's top to the snapped point and never drops below
    // minimumBandHeight; a pointer 1 unit below the top gives a height of 4.
    m_bandHeight = std::max(point.y() - body.top(), minimumBandHeight);
    const double bottom = body.top() + m_bandHeight;
    // The guide marks where the bottom edge would go; the band item itself is not changed until
    // release.
    m_guides = { QLineF(body.left(), bottom, body.right(), bottom) };
    m_view.viewport()->update();
}

void MouseTool::release(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers)
{
    if (m_state == State::Idle)
        return;
    // One last move at the release point, so a quick release still ends at its final position;
    // this move can also turn the press into a drag.
    move(viewportPoint, modifiers);
    const State finished = m_state;
    switch (finished) {
    case State::Move:
        finishMove();
        break;
    case State::Resize:
        finishResize();
        break;
    case State::BandResize:
        finishBandResize();
        break;
    case State::RubberBand:
        finishRubberBand();
        break;
    case State::Create:
        finishCreate(m_currentScene);
        break;
    case State::Idle:
        break;
    }
    m_state = State::Idle;
    m_guides.clear();
    m_view.refreshOverlay();
}

void MouseTool::finishMove()
{
    DesignerScene *scene = m_view.designerScene();
    m_state = State::Idle; // the document's change that follows must not cancel anything
    // A click without a drag, or a drag that snapped back onto its start, applies nothing and puts
    // the shown geometry back.
    if (!m_dragging || m_delta.isNull()) {
        scene->resetGeometry();
        return;
    }
    QList<CanvasEdits::Placement> placements;
    for (const QString &name : std::as_const(m_moving))
        if (const ObjectItem *item = scene->objectItem(name))
            placements.append({ item->object().path, name, item->modelRect().translated(m_delta) });
    const bool applied = m_view.apply(designerText("step.move", int(placements.size())),
        [&](Fr3Document &tree) { return CanvasEdits::place(tree, placements); });
    // A refused edit would leave items showing the dragged geometry, so it is reset here.
    if (!applied)
        scene->resetGeometry();
}

void MouseTool::finishResize()
{
    DesignerScene *scene = m_view.designerScene();
    m_state = State::Idle;
    ObjectItem *item = scene->objectItem(m_resized);
    // Whether anything changed is judged only by the handled object's shown rect against its model
    // rect.
    if (!item || !m_dragging || item->shownRect() == item->modelRect()) {
        scene->resetGeometry();
        return;
    }
    // The handled object comes first, then each other selected box that still exists, all taken
    // from their shown rects.
    QList<CanvasEdits::Placement> placements
        = { { item->object().path, m_resized, item->shownRect() } };
    for (auto it = m_alsoResized.cbegin(); it != m_alsoResized.cend(); ++it)
        if (const ObjectItem *other = scene->objectItem(it.key()))
            placements.append({ other->object().path, it.key(), other->shownRect() });
    const bool applied = m_view.apply(designerText("step.resize", int(placements.size())),
        [&](Fr3Document &tree) { return CanvasEdits::place(tree, placements); });
    if (!applied)
        scene->resetGeometry();
}

void MouseTool::finishBandResize()
{
    m_state = State::Idle;
    const BandItem *band = m_view.designerScene()->bandItem(m_band);
    // A change under 0.01 counts as none, so a drag that snaps back to the old height makes no
    // undo step.
    if (!band || !m_dragging || std::abs(m_bandHeight - band->sceneBody().height()) < 0.01) {
        m_view.viewport()->update();
        return;
    }
    const ElementPath path = band->path();
    const QString name = m_band;
    const double height = m_bandHeight;
    m_view.apply(designerText("step.bandHeight").arg(name),
        [&](Fr3Document &tree) { return CanvasEdits::setBandHeight(tree, path, name, height); });
}

void MouseTool::finishRubberBand()
{
    if (!m_dragging)
        return; // a click on empty paper: the selection was cleared on the press
    // Dragged to the right: what lies wholly inside; to the left: whatever it touches.
    const QRectF band = rubberBand();
    // Direction is judged by x alone: a press at x 100 and a release at x 40 selects by touch.
    const bool touching = m_currentScene.x() < m_pressScene.x();
    QStringList names = m_selectionBefore;
    for (const ObjectItem *item : m_view.designerScene()->objectItems()) {
        const QRectF box = item->sceneBox();
        // Touch mode tests the item's shape in the item's own coordinates, hence the band is
        // shifted by minus its position; contain mode uses the item's scene box.
        const bool hit = touching ? item->shape().intersects(band.translated(-item->pos()))
                                  : band.contains(box);
        // Names already selected before the press are not added twice, and with Shift or Control
        // nothing is taken out.
        if (hit && !names.contains(item->name()))
            names.append(item->name());
    }
    m_view.selection().set(names);
}

void MouseTool::finishCreate(const QPointF &scene)
{
    DesignerScene *canvas = m_view.designerScene();
    const BandItem *band = canvas->bandItem(m_container);
    const ReportPage *page = canvas->page();
    if (!page)
        return;
    const QPointF origin = band ? band->pos() : canvas->pageItem()->printable().topLeft();
    CanvasCreation creation;
    creation.kind = m_view.createKind();
    creation.container = m_container;
    creation.containerPath = band ? band->path() : page->path;
    // Start and end are made relative to the container's origin: the band's position, or the
    // printable area's top-left corner.
    const QPointF start = m_createStart - origin;
    const QPointF end = scene - origin;
    // A click without a drag gives a zero-length line and a zero-size rect at the start point, and
    // these are passed on as they are.
    creation.line = QLineF(start, m_dragging ? end : start);
    creation.rect = m_dragging ? QRectF(start, end).normalized() : QRectF(start, QSizeF(0, 0));
    m_view.create(creation);
}

QRectF MouseTool::rubberBand() const
{
    // Empty until the drag starts, so a click draws nothing.
    if (m_state != State::RubberBand || !m_dragging)
        return QRectF();
    return QRectF(m_pressScene, m_currentScene).normalized();
}

QRectF MouseTool::createRect() const
{
    if (m_state != State::Create || !m_dragging)
        return QRectF();
    return QRectF(m_createStart, m_currentScene).normalized();
}

void MouseTool::cancel()
{
    if (m_state == State::Idle)
        return;
    m_state = State::Idle;
    m_guides.clear();
    // Items go back to their model geometry, dropping any live move or resize.
    m_view.designerScene()->resetGeometry();
    m_view.refreshOverlay();
    m_view.announceSelectionSize();
}

Qt::CursorShape MouseTool::hoverCursor(const QPointF &viewportPoint) const
{
    // The first four checks follow the order of press(), so the cursor shows what a press there
    // would start.
    if (!m_view.createKind().isEmpty())
        return Qt::CrossCursor;
    const SelectionOverlay::Hit hit = m_view.overlay().hitTest(viewportPoint);
    if (hit.handle != SelectionOverlay::None)
        return SelectionOverlay::cursorFor(hit.handle);
    if (bandEdgeAt(viewportPoint))
        return Qt::SizeVerCursor;
    const QPointF scene = m_view.sceneAt(viewportPoint);
    if (m_view.designerScene()->objectAt(scene))
        return Qt::SizeAllCursor;
    return Qt::ArrowCursor;
}

QPointF MouseTool::snapPoint(const QPointF &scene, const QPointF &origin,
    const QStringList &exclude, Qt::KeyboardModifiers modifiers)
{
    // Guides are cleared even when not snapping, so none linger from an earlier point.
    m_guides.clear();
    if (!snapping(modifiers))
        return scene;
    // A zero-size rectangle at the point is snapped; with a grid step of 0 only the attractors can
    // pull it.
    const SnapResult snapped = Snapper::snap(QRectF(scene, QSizeF(0, 0)),
        m_view.snapEnabled() ? m_view.designerScene()->gridStepPixels() : 0, origin,
        m_view.guidesEnabled() ? attractors(exclude) : QList<QRectF>(), m_view.snapTolerance());
    m_guides = snapped.guides;
    return scene + snapped.offset;
}

QList<QRectF> MouseTool::attractors(const QStringList &excludeNames) const
{
    const DesignerScene *scene = m_view.designerScene();
    const QSet<QString> exclude(excludeNames.cbegin(), excludeNames.cend());
    QList<QRectF> rects;
    rects.reserve(scene->objectItems().size() + scene->bandItems().size());
    // The boxes of every object not excluded, plus the design area of every band; bands are never
    // excluded.
    for (const ObjectItem *item : scene->objectItems())
        if (!exclude.contains(item->name()))
            rects.append(item->sceneBox());
    for (const BandItem *band : scene->bandItems())
        rects.append(band->sceneDesignArea());
    return rects;
}
