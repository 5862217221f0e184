#pragma once

#include "selectionoverlay.h"

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class BandItem;
class DesignerView;
class ObjectItem;

// What the left mouse button does on the canvas, as an explicit state machine:
//
//   Idle ──press on a handle──────────> Resize ──release: one undo step──> Idle
//   Idle ──press on a band's bottom edge> BandResize ──release: one step─> Idle
//   Idle ──press on an object─────────> Move ────release: one undo step──> Idle
//   Idle ──press on empty paper───────> RubberBand ──release: select────> Idle
//   Idle ──press with a kind to create> Create ──release: the factory───> Idle
//   any ───cancel() (Esc, the template changed underneath)─────────────> Idle
//
// A move or resize shows its live geometry on the items and touches the template only on release,
// as one undo step: the template is rebuilt once per gesture rather than once per mouse event,
// which keeps a drag of many objects smooth, and a cancelled drag leaves nothing behind.
// Positions snap to the grid and to other objects (Snapper) unless Alt is held. A handle of one
// object in a selection of several resizes them all: each edge moves by as much as that object's.
class MouseTool
{
public:
    enum class State { Idle, RubberBand, Move, Resize, BandResize, Create };

    explicit MouseTool(DesignerView &view);

    State state() const { return m_state; }
    void press(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers);
    void move(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers);
    void release(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers);
    void cancel();

    // What the view draws for the gesture under way (scene coordinates).
    QRectF rubberBand() const;
    QRectF createRect() const;
    const QList<QLineF> &guides() const { return m_guides; }
    // The cursor shape for the mouse hovering at a viewport point while idle.
    Qt::CursorShape hoverCursor(const QPointF &viewportPoint) const;

private:
    void pressObject(ObjectItem *item, Qt::KeyboardModifiers modifiers);
    void pressEmpty(Qt::KeyboardModifiers modifiers);
    void dragMove(const QPointF &scene, Qt::KeyboardModifiers modifiers);
    void dragResize(const QPointF &scene, Qt::KeyboardModifiers modifiers);
    void dragBand(const QPointF &scene, Qt::KeyboardModifiers modifiers);
    // The band whose bottom edge is under a viewport point, within a few screen pixels.
    BandItem *bandEdgeAt(const QPointF &viewportPoint) const;
    void finishBandResize();
    void finishMove();
    void finishResize();
    void finishRubberBand();
    void finishCreate(const QPointF &scene);
    // The point snapped to the grid of the container at origin and to the other objects.
    QPointF snapPoint(const QPointF &scene, const QPointF &origin, const QStringList &exclude,
        Qt::KeyboardModifiers modifiers);
    QList<QRectF> attractors(const QStringList &excludeNames) const;

    DesignerView &m_view;
    State m_state = State::Idle;
    QPointF m_pressViewport, m_pressScene, m_currentScene;
    bool m_dragging = false; // past the start distance

    // Move
    QString m_primary; // the object under the mouse: it is the one that snaps
    QStringList m_moving;
    QPointF m_delta;
    // Resize
    QString m_resized;
    SelectionOverlay::Handle m_handle = SelectionOverlay::None;
    QRectF m_startRect; // relative to the origin, signs kept for lines
    QHash<QString, QRectF> m_alsoResized; // the rest of the selection, with their start rects
    // Band resize
    QString m_band;
    double m_bandHeight = 0; // template pixels
    // Rubber band
    QStringList m_selectionBefore;
    // Create
    QString m_container;
    QPointF m_createStart;

    QList<QLineF> m_guides;
};
