/*
 * Puts the designer's view under a horizontal ruler and beside a vertical one, with a blank corner
 * between them. Most calls from the window are forwarded to the view (zoom, snap, guides,
 * creation) or to the scene (pages, grid, sample data), and the view's signals are relayed
 * unchanged. The rulers are re-mapped whenever the view changes or the scene is rebuilt. The
 * cursor position in millimetres is turned into viewport coordinates for the rulers' cursor marks.
 */
#include "designercanvas.h"

#include "designerscene.h"
#include "designerview.h"
#include "rulerwidget.h"
#include "units.h"

#include <QGridLayout>

DesignerCanvas::DesignerCanvas(
    TemplateDocument &document, DesignerSelection &selection, QWidget *parent)
    : QWidget(parent)
    , m_scene(new DesignerScene(document, selection, this))
    , m_view(new DesignerView(document, selection, m_scene, this))
    , m_top(new RulerWidget(Qt::Horizontal, this))
    , m_left(new RulerWidget(Qt::Vertical, this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *corner = new QWidget(this);
    // The corner fills the square where the two rulers meet.
    corner->setFixedSize(RulerWidget::thickness, RulerWidget::thickness);
    corner->setAutoFillBackground(true);
    layout->addWidget(corner, 0, 0);
    layout->addWidget(m_top, 0, 1);
    layout->addWidget(m_left, 1, 0);
    layout->addWidget(m_view, 1, 1);
    // Focus given to the canvas goes to the view, which takes the keyboard.
    setFocusProxy(m_view);

    connect(m_view, &DesignerView::viewChanged, this, &DesignerCanvas::updateRulers);
    connect(m_view, &DesignerView::cursorPositionMm, this, [this](const QPointF &mm) {
        // Millimetres become template pixels, and then viewport pixels through the view's
        // transform, the same space the rulers map.
        const QPointF at = m_view->viewportTransform().map(
            QPointF(Units::mmToPixels(mm.x()), Units::mmToPixels(mm.y())));
        m_top->setCursorAt(at.x());
        m_left->setCursorAt(at.y());
        emit cursorPositionMm(mm);
    });
    connect(m_view, &DesignerView::selectionSizeMm, this, &DesignerCanvas::selectionSizeMm);
    connect(m_view, &DesignerView::zoomChanged, this, &DesignerCanvas::zoomChanged);
    connect(m_view, &DesignerView::deleteRequested, this, &DesignerCanvas::deleteRequested);
    connect(
        m_view, &DesignerView::contextMenuRequested, this, &DesignerCanvas::contextMenuRequested);
    connect(m_view, &DesignerView::createKindChanged, this, &DesignerCanvas::createKindChanged);
    connect(m_scene, &DesignerScene::rebuilt, this, &DesignerCanvas::updateRulers);
    // Maps the rulers once before any signal arrives.
    updateRulers();
}

DesignerCanvas::~DesignerCanvas()
{
    // The view goes first: it paints and listens to the scene.
    delete m_view;
    m_view = nullptr;
}

int DesignerCanvas::pageCount() const
{
    return m_scene->pageCount();
}

int DesignerCanvas::pageIndex() const
{
    return m_scene->pageIndex();
}

void DesignerCanvas::setPageIndex(int index)
{
    const int before = m_scene->pageIndex();
    m_scene->setPageIndex(index);
    // The view jumps to the page's top only when the index actually changed; a request for the
    // same page leaves the scroll position alone.
    if (m_scene->pageIndex() != before)
        m_view->showPageTop();
}

double DesignerCanvas::zoom() const
{
    return m_view->zoom();
}

bool DesignerCanvas::gridVisible() const
{
    return m_scene->gridVisible();
}

bool DesignerCanvas::snapEnabled() const
{
    return m_view->snapEnabled();
}

double DesignerCanvas::gridStepMm() const
{
    return m_scene->gridStepMm();
}

void DesignerCanvas::setObjectFactory(const ObjectFactory &factory)
{
    m_view->setObjectFactory(factory);
}

void DesignerCanvas::setCreateKind(const QString &kind)
{
    m_view->setCreateKind(kind);
}

QString DesignerCanvas::createKind() const
{
    return m_view->createKind();
}

void DesignerCanvas::setSampleData(const DataSource *rows, int row)
{
    m_scene->setSampleData(rows, row);
}

void DesignerCanvas::zoomIn()
{
    m_view->zoomIn();
}

void DesignerCanvas::zoomOut()
{
    m_view->zoomOut();
}

void DesignerCanvas::setZoom(double zoom)
{
    m_view->setZoom(zoom);
}

void DesignerCanvas::fitPage()
{
    m_view->fitPage();
}

void DesignerCanvas::fitWidth()
{
    m_view->fitWidth();
}

void DesignerCanvas::setGridVisible(bool visible)
{
    m_scene->setGridVisible(visible);
}

void DesignerCanvas::setSnap(bool snap)
{
    m_view->setSnap(snap);
}

void DesignerCanvas::setGuides(bool guides)
{
    m_view->setGuides(guides);
}

void DesignerCanvas::setGridStep(double mm)
{
    m_scene->setGridStep(mm);
}

void DesignerCanvas::updateRulers()
{
    if (!m_view)
        return;
    // Where scene point (0, 0) lies in the viewport. The rulers count millimetres from there, at
    // the view's scale times Units::pixelsPerMm viewport pixels per millimetre.
    const QPointF origin = m_view->viewportTransform().map(QPointF(0, 0));
    const double pixelsPerMm = m_view->scale() * Units::pixelsPerMm;
    m_top->setMapping(origin.x(), pixelsPerMm);
    m_left->setMapping(origin.y(), pixelsPerMm);
}
