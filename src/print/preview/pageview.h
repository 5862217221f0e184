#pragma once

#include "pagepainter.h"
#include "preparedreport.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <memory>
#include <vector>

// The pages of a prepared report one below the other, painted lazily: only pages that come into
// view are painted, and the last few are kept as pictures, so ten thousand pages open at once
// and scroll smoothly. Found text is marked on the pages.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Free, PageWidth, WholePage };

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // prepared must outlive the view or the next call.
    void setPrepared(const PreparedReport *prepared);

    int pageCount() const;
    int currentPage() const { return m_currentPage; } // from 0; the page at the top of the view
    void goToPage(int page);

    double zoom() const { return m_zoom; } // 1.0 is true size on a 96 dpi screen
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(double zoom); // free zoom, clamped to 10 % … 800 %
    void setZoomMode(ZoomMode mode);

    // Marks every text containing text on the pages; the hit on page at box is the current one.
    void setSearchText(const QString &text);
    void setCurrentHit(int page, const QRectF &box);

    // How many pages have been painted since setPrepared: lets tests see that painting is lazy.
    int paintedPages() const { return m_paintedPages; }

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);
    // The rows of a page could not be read while it was painted (the list's database failing);
    // text is ready for the user. Emitted once per setPrepared, during a paint: connect it queued.
    void readFailed(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QSizeF pageSizePx(int page) const; // at the current zoom
    QRectF pageRect(int page) const; // in content coordinates
    int pageAt(double contentY) const;
    void relayout();
    void updateCurrentPage();
    void applyZoom(double zoom); // keeps the zoom mode
    void applyZoomMode();
    // Copies that share the kept picture and boxes: painting the next page may drop them.
    QImage pictureOf(int page);
    QList<QRectF> hitsOn(int page);

    const PreparedReport *m_prepared = nullptr;
    std::unique_ptr<PagePainter> m_painter;
    std::vector<QSizeF> m_paperMm;
    std::vector<double> m_tops; // content y of each page at the current zoom
    double m_contentHeight = 0;
    double m_contentWidth = 0;
    double m_zoom = 1.0;
    ZoomMode m_zoomMode = ZoomMode::Free;
    int m_currentPage = 0;
    int m_paintedPages = 0;
    bool m_readFailed = false;
    QImage m_unreadable; // a page whose rows could not be read: blank, not kept
    const QList<QRectF> m_noHits;
    QHash<int, QImage> m_pictures; // page -> picture at the current zoom
    QList<int> m_pictureAge; // least recently painted first
    QString m_searchText;
    QHash<int, QList<QRectF>> m_hits;
    int m_currentHitPage = -1;
    QRectF m_currentHitBox;
};
