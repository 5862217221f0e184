/*
 * Shows every page of a prepared report one below the other in a scroll area. setPrepared reads
 * each page's paper size once. relayout turns those sizes at the current zoom into each page's top
 * and the content size, which pageRect, pageAt and the scroll bars use. paintEvent paints only the
 * pages that meet the exposed area and takes their pictures from a cache of at most 16, dropping
 * the least recently used; the cache is cleared whenever the zoom changes. Search boxes are found
 * per page on its first paint and kept until the text or the report changes. A read error from
 * painting or searching is signalled only once per report.
 */
#include "pageview.h"

#include "pagetexts.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Template pixels per millimetre at 96 dpi, so at zoom 1 one template pixel is one screen pixel.
constexpr double pxPerMm = 96.0 / 25.4;
constexpr int gap = 12; // grey space around and between pages, in screen pixels
// The most page pictures held at once; older ones are painted again when they come back into view.
constexpr int picturesKept = 16;
const QColor hitColor(255, 220, 0, 110);
const QColor currentHitColor(255, 120, 0);

}

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

PageView::~PageView() = default;

// Everything derived from the previous report is reset, including the read-error flag, so that a
// new report can signal its own error. The order matters: the painter must exist before paper
// sizes are read, relayout must run before scrolling to 0, and applyZoomMode needs both the layout
// and page 0.
void PageView::setPrepared(const PreparedReport *prepared)
{
    m_prepared = prepared;
    // With a null report pageCount() is 0, so the loop below never touches the null painter.
    m_painter = prepared ? std::make_unique<PagePainter>(*prepared) : nullptr;
    m_paperMm.clear();
    for (int page = 0; page < pageCount(); ++page)
        m_paperMm.push_back(m_painter->paperSizeMm(page));
    m_pictures.clear();
    m_pictureAge.clear();
    m_hits.clear();
    m_currentHitPage = -1;
    m_paintedPages = 0;
    m_readFailed = false;
    m_currentPage = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    applyZoomMode();
    emit currentPageChanged(0);
}

int PageView::pageCount() const
{
    return m_prepared ? m_prepared->pageCount() : 0;
}

QSizeF PageView::pageSizePx(int page) const
{
    // For example, 100 × 50 mm at zoom 2 gives about 755.9 × 378.0 px.
    return m_paperMm[size_t(page)] * pxPerMm * m_zoom;
}

QRectF PageView::pageRect(int page) const
{
    const QSizeF size = pageSizePx(page);
    // The page is centred in the wider of the viewport and the content, but never closer than gap
    // to the left edge. For example, a 1000 px viewport, 400 px of content and a 376 px page give
    // left = (1000 − 376) / 2 = 312.
    const double left = std::max<double>(
        gap, (std::max<double>(viewport()->width(), m_contentWidth) - size.width()) / 2);
    return QRectF(QPointF(left, m_tops[size_t(page)]), size);
}

int PageView::pageAt(double contentY) const
{
    if (m_tops.empty())
        return 0;
    // m_tops ascends, so the page before the first top below contentY is the page holding it, or
    // the one whose gap it lies in. For example, tops 12, 400, 788 and y 500 give page 1; a y
    // above the first top gives 0.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), contentY);
    return std::max(0, int(after - m_tops.begin()) - 1);
}

void PageView::relayout()
{
    m_tops.resize(m_paperMm.size());
    double y = gap;
    double widest = 0;
    for (size_t page = 0; page < m_paperMm.size(); ++page) {
        m_tops[page] = y;
        const QSizeF size = pageSizePx(int(page));
        // Heights are rounded up so that every top is a whole pixel and pages never overlap by a
        // fraction.
        y += std::ceil(size.height()) + gap;
        widest = std::max(widest, size.width());
    }
    m_contentHeight = y;
    m_contentWidth = std::ceil(widest) + 2 * gap;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range ends where the content's bottom meets the viewport's bottom; content that fits
    // gets a range of 0 and cannot scroll.
    verticalScrollBar()->setRange(0, std::max(0, int(m_contentHeight) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, int(m_contentWidth) - viewport()->width()));
    viewport()->update();
}

void PageView::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    // The gap above the page stays visible. setValue clamps to the range, and a changed value
    // calls scrollContentsBy, which may already move m_currentPage to another page; the code below
    // puts it back on the page asked for.
    verticalScrollBar()->setValue(int(m_tops[size_t(page)]) - gap);
    // The last pages may not reach the top of the view: they are still the page asked for.
    if (m_currentPage != page) {
        m_currentPage = page;
        emit currentPageChanged(page);
    }
}

void PageView::setZoom(double zoom)
{
    m_zoomMode = ZoomMode::Free;
    applyZoom(zoom);
}

void PageView::applyZoom(double zoom)
{
    // The zoom is held between 10 % and 800 %. An unchanged value returns early, so no relayout,
    // cache loss or zoomChanged happens.
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The page is taken before relayout moves every top, so the same page is at the top after
    // zooming.
    const int page = m_currentPage;
    m_zoom = zoom;
    // Cached pictures were painted at the old zoom.
    m_pictures.clear();
    m_pictureAge.clear();
    relayout();
    goToPage(page);
    emit zoomChanged(m_zoom);
}

void PageView::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    applyZoomMode();
}

void PageView::applyZoomMode()
{
    if (m_zoomMode == ZoomMode::Free || pageCount() == 0)
        return;
    // The fit is worked out from the current page's paper at zoom 1. For example, an 800 px wide
    // viewport and a 200 mm page (about 755.9 px) give byWidth = (800 − 24) / 755.9 ≈ 1.03.
    const QSizeF paper = m_paperMm[size_t(m_currentPage)] * pxPerMm;
    if (paper.isEmpty())
        return; // a page without paper size keeps the zoom it has
    const double byWidth = (viewport()->width() - 2 * gap) / paper.width();
    const double byHeight = (viewport()->height() - 2 * gap) / paper.height();
    // applyZoom, not setZoom, keeps the fitting mode, so resizeEvent can fit the page again.
    applyZoom(m_zoomMode == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight));
}

void PageView::setSearchText(const QString &text)
{
    m_searchText = text;
    // Cached boxes belong to the previous text; each page is searched again on its next paint.
    m_hits.clear();
    m_currentHitPage = -1;
    viewport()->update();
}

void PageView::setCurrentHit(int page, const QRectF &box)
{
    m_currentHitPage = page;
    m_currentHitBox = box;
    viewport()->update();
}

QList<QRectF> PageView::hitsOn(int page)
{
    auto hit = m_hits.find(page);
    if (hit == m_hits.end()) {
        QList<QRectF> found;
        try {
            found = PageTexts::find(*m_prepared, page, m_searchText);
        } catch (const std::exception &error) {
            if (!m_readFailed)
                emit readFailed(QString::fromStdString(error.what()));
            m_readFailed = true;
            return m_noHits;
        }
        hit = m_hits.insert(page, found);
    }
    return *hit;
}

QImage PageView::pictureOf(int page)
{
    auto cached = m_pictures.find(page);
    if (cached != m_pictures.end()) {
        // Moving the page to the end of the age list marks it as the most recently used.
        m_pictureAge.removeOne(page);
        m_pictureAge.append(page);
        return *cached;
    }
    // The picture is painted at the screen's device pixel ratio and tagged with it, so drawImage
    // lays it out at logical size. For example, a ratio of 2 doubles both the pixel size and the
    // paint scale.
    const double ratio = devicePixelRatioF();
    const QSizeF size = pageSizePx(page) * ratio;
    // At least 1 × 1, so a page without a paper size still gives a valid image.
    QImage picture(std::max(1, int(std::ceil(size.width()))),
        std::max(1, int(std::ceil(size.height()))), QImage::Format_RGB32);
    picture.fill(Qt::white);
    try {
        QPainter painter(&picture);
        m_painter->paint(painter, page, m_zoom * ratio, true);
    } catch (const std::exception &error) {
        // A paint cannot carry an error away; the page stays blank and is tried again later.
        picture.fill(Qt::white);
        picture.setDevicePixelRatio(ratio);
        if (!m_readFailed)
            emit readFailed(QString::fromStdString(error.what()));
        m_readFailed = true;
        m_unreadable = picture;
        return m_unreadable;
    }
    picture.setDevicePixelRatio(ratio);
    ++m_paintedPages;
    // With 16 pictures kept, the oldest is dropped before the new one is stored.
    if (m_pictureAge.size() >= picturesKept)
        m_pictures.remove(m_pictureAge.takeFirst());
    m_pictureAge.append(page);
    return *m_pictures.insert(page, picture);
}

void PageView::paintEvent(QPaintEvent *event)
{
    if (pageCount() == 0)
        return;
    QPainter painter(viewport());
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF visible = QRectF(event->rect()).translated(scroll);
    // The loop starts at the page holding the visible top and stops at the first page that begins
    // below the visible bottom.
    for (int page = pageAt(visible.top()); page < pageCount(); ++page) {
        const QRectF rect = pageRect(page);
        if (rect.top() > visible.bottom())
            break;
        if (!rect.intersects(visible))
            continue;
        const QRectF onScreen = rect.translated(-scroll);
        painter.fillRect(onScreen.translated(2, 2), QColor(0, 0, 0, 60)); // shadow
        painter.drawImage(onScreen.topLeft(), pictureOf(page));
        if (m_searchText.isEmpty())
            continue;
        const auto toScreen = [&](const QRectF &box) {
            // Hit boxes are in template pixels from the page's corner; scaling by the zoom and
            // adding the page's screen corner places them on screen.
            return QRectF(onScreen.topLeft() + box.topLeft() * m_zoom, box.size() * m_zoom);
        };
        for (const QRectF &box : hitsOn(page))
            painter.fillRect(toScreen(box), hitColor);
        if (page == m_currentHitPage) {
            painter.setPen(QPen(currentHitColor, 2));
            painter.drawRect(toScreen(m_currentHitBox));
        }
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    applyZoomMode();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    // The current page follows every scroll, by wheel, scroll bar or goToPage.
    updateCurrentPage();
}

void PageView::updateCurrentPage()
{
    // The current page is the one at the top of the view, where goToPage puts a page.
    const int page = pageAt(verticalScrollBar()->value() + gap);
    if (page != m_currentPage) {
        m_currentPage = page;
        emit currentPageChanged(page);
    }
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each step up multiplies the zoom by 1.1 and each step down divides it by 1.1. setZoom
        // also leaves any fitting mode.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
