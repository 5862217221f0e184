/*
 * Keeps the graphics items for one template page in step with the document. The constructor ties
 * document changes to rebuild, selection changes to band highlighting, and file path changes to
 * the painter's picture folder, then builds once. rebuild stacks the bands from the top margin and
 * lays their objects over them. It reuses existing items by a unique name key and deletes the ones
 * left unmatched. It repaints an object only when its element, its band's attributes, the page
 * attributes or the styles differ from the copies kept from the last rebuild. Changing page clears
 * every item first, so nothing is carried across pages. The sample expression context is built
 * lazily and dropped on each rebuild or change of data.
 */
#include "designerscene.h"

#include "banditem.h"
#include "datasource.h"
#include "designerselection.h"
#include "designertexts.h"
#include "objectitem.h"
#include "pageitem.h"
#include "templatedocument.h"
#include "units.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Deep equality: name, attribute list (order included) and children, compared in order and
// recursively.
bool sameElement(const Fr3Element &a, const Fr3Element &b)
{
    if (a.name != b.name || a.attributes != b.attributes || a.children.size() != b.children.size())
        return false;
    for (qsizetype i = 0; i < a.children.size(); ++i)
        if (!sameElement(a.children[i], b.children[i]))
            return false;
    return true;
}

// Builds the caption "name – kind". Data bands add their data set name, or the unbound text when
// none is set, and unknown bands add their class name.
QString bandCaption(const Band &band)
{
    const QString data
        = band.dataSetName.isEmpty() ? designerText("band.unbound") : band.dataSetName;
    QString kind;
    switch (band.kind) {
    case BandKind::ReportTitle:
        kind = designerText("band.reportTitle");
        break;
    case BandKind::PageHeader:
        kind = designerText("band.pageHeader");
        break;
    case BandKind::ColumnHeader:
        kind = designerText("band.columnHeader");
        break;
    case BandKind::Header:
        kind = designerText("band.header");
        break;
    case BandKind::GroupHeader:
        kind = designerText("band.groupHeader");
        break;
    case BandKind::MasterData:
        kind = designerText("band.masterData").arg(data);
        break;
    case BandKind::DetailData:
        kind = designerText("band.detailData").arg(data);
        break;
    case BandKind::GroupFooter:
        kind = designerText("band.groupFooter");
        break;
    case BandKind::Footer:
        kind = designerText("band.footer");
        break;
    case BandKind::Child:
        kind = designerText("band.child");
        break;
    case BandKind::ColumnFooter:
        kind = designerText("band.columnFooter");
        break;
    case BandKind::ReportSummary:
        kind = designerText("band.reportSummary");
        break;
    case BandKind::PageFooter:
        kind = designerText("band.pageFooter");
        break;
    case BandKind::Overlay:
        kind = designerText("band.overlay");
        break;
    case BandKind::Other:
        kind = designerText("band.other").arg(band.className);
        break;
    }
    return QStringLiteral("%1 – %2").arg(band.name, kind);
}

// The key an item is kept under: its name, made unique for templates that repeat a name or
// leave it out, so every object still gets an item of its own.
QString uniqueKey(const QString &name, const QSet<QString> &taken)
{
    QString key = name;
    // An empty or taken name gets "\n2", "\n3" and so on appended. Two objects named Memo1 are
    // keyed "Memo1" and "Memo1\n2", and a first nameless one becomes "\n2".
    for (int n = 2; key.isEmpty() || taken.contains(key); ++n)
        key = name + QStringLiteral("\n%1").arg(n);
    return key;
}

} // namespace

DesignerScene::DesignerScene(
    TemplateDocument &document, DesignerSelection &selection, QObject *parent)
    : QGraphicsScene(parent)
    , m_document(document)
    , m_selection(selection)
{
    // The items move a lot during a drag and are few; a tree index would be rebuilt all the time.
    setItemIndexMethod(NoIndex);
    m_painter.setShowUnsupported(true);
    // This is the folder for the template's current path; the connection below follows later
    // saves.
    m_painter.setPictureFolder(QFileInfo(document.filePath()).path());
    // Pictures linked without a folder are looked for beside the template, wherever it is saved.
    connect(&document, &TemplateDocument::filePathChanged, this,
        [this](const QString &path) { m_painter.setPictureFolder(QFileInfo(path).path()); });
    connect(&selection, &DesignerSelection::changed, this, &DesignerScene::showSelection);
    connect(&document, &TemplateDocument::changed, this, &DesignerScene::rebuild);
    // Built once here so the scene shows the page before any document change.
    rebuild();
}

DesignerScene::~DesignerScene()
{
    clearItems();
}

int DesignerScene::pageCount() const
{
    return int(m_document.report().pages.size());
}

void DesignerScene::setPageIndex(int index)
{
    // The index is clamped into 0..pageCount − 1, or to 0 when there is no page. An unchanged
    // index returns at once without a rebuild.
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (index == m_pageIndex)
        return;
    m_pageIndex = index;
    // Clearing first means rebuild finds no old items, so every band and object on the new page is
    // created fresh.
    clearItems();
    rebuild();
}

const ReportPage *DesignerScene::page() const
{
    const auto &pages = m_document.report().pages;
    // m_pageIndex is never negative after clamping, so only the upper bound needs checking; with
    // zero pages the result is nullptr.
    return m_pageIndex < int(pages.size()) ? &pages[size_t(m_pageIndex)] : nullptr;
}

ObjectItem *DesignerScene::objectItem(const QString &name) const
{
    return m_objects.value(name);
}

BandItem *DesignerScene::bandItem(const QString &name) const
{
    return m_bands.value(name);
}

ObjectItem *DesignerScene::objectAt(const QPointF &point) const
{
    // The list runs bottom to top, so walking it backwards returns the topmost hit. The point is
    // made local by subtracting the item's position only. The bounding rectangle is tested before
    // the usually costlier shape.
    for (auto it = m_objectList.crbegin(); it != m_objectList.crend(); ++it) {
        ObjectItem *item = *it;
        const QPointF local = point - item->pos();
        if (item->boundingRect().contains(local) && item->shape().contains(local))
            return item;
    }
    return nullptr;
}

BandItem *DesignerScene::bandAt(const QPointF &point) const
{
    // Searched from the end, so where bodies overlap the later band wins.
    for (auto it = m_bandList.crbegin(); it != m_bandList.crend(); ++it)
        if ((*it)->sceneBody().contains(point))
            return *it;
    return nullptr;
}

BandItem *DesignerScene::bandCaptionAt(const QPointF &point) const
{
    // Unlike bandAt, this returns the first band in list order whose caption holds the point.
    for (BandItem *band : m_bandList)
        if (band->sceneCaption().contains(point))
            return band;
    return nullptr;
}

void DesignerScene::setGridStep(double mm)
{
    // A negative step is treated as 0, meaning no grid. An unchanged value returns without
    // repainting.
    mm = std::max(0.0, mm);
    if (mm == m_gridStepMm)
        return;
    m_gridStepMm = mm;
    repaintGrid();
}

void DesignerScene::setGridVisible(bool visible)
{
    if (visible == m_gridVisible)
        return;
    m_gridVisible = visible;
    repaintGrid();
}

void DesignerScene::repaintGrid()
{
    // The grid is painted by the page and band items, so only they are updated.
    if (m_page)
        m_page->update();
    for (BandItem *band : std::as_const(m_bandList))
        band->update();
}

double DesignerScene::gridStepPixels() const
{
    return Units::mmToPixels(m_gridStepMm);
}

void DesignerScene::setSampleData(const DataSource *data, int row)
{
    m_sample = data;
    m_sampleRow = row;
    // Dropping the cached context makes sampleContext rebuild it for the new data and row. Every
    // object is then repainted.
    m_sampleContext.reset();
    for (ObjectItem *item : std::as_const(m_objectList))
        item->update();
}

const ExpressionContext *DesignerScene::sampleContext() const
{
    if (!m_sample)
        return nullptr;
    if (!m_sampleContext) {
        auto context = std::make_unique<ExpressionContext>();
        context->data = m_sample;
        context->row = m_sampleRow >= 0 && m_sampleRow < m_sample->rowCount() ? m_sampleRow : -1;
        context->line = m_sampleRow + 1;
        context->now = QDateTime::currentDateTime();
        context->variables = &m_document.report().variables;
        // The cache is filled from a const method, hence the const_cast.
        const_cast<DesignerScene *>(this)->m_sampleContext = std::move(context);
    }
    return m_sampleContext.get();
}

void DesignerScene::resetGeometry()
{
    for (ObjectItem *item : std::as_const(m_objectList))
        item->resetGeometry();
}

void DesignerScene::clearItems()
{
    // The items are owned by the scene; deleting them removes them from it.
    qDeleteAll(m_objectList);
    qDeleteAll(m_bandList);
    delete m_page;
    m_page = nullptr;
    m_objects.clear();
    m_objectList.clear();
    m_bands.clear();
    m_bandList.clear();
}

void DesignerScene::rebuild()
{
    // The index is clamped again in case pages were removed since the last rebuild.
    m_pageIndex = std::clamp(m_pageIndex, 0, std::max(0, pageCount() - 1));
    m_sampleContext.reset(); // the variables it points at were rebuilt
    const ReportPage *shown = page();
    // With no page every item goes, and the scene rectangle is emptied.
    if (!shown) {
        clearItems();
        setSceneRect(QRectF());
        emit rebuilt();
        return;
    }
    // The page item is created once and kept across rebuilds. Its z of 0 puts it below the bands
    // (1) and the objects (10 and up).
    if (!m_page) {
        m_page = new PageItem;
        m_page->setZValue(0);
        addItem(m_page);
    }
    const Fr3Element *pageElement = m_document.tree().root.at(shown->path);
    const Fr3Element *styles = m_document.tree().root.child(u"Styles");
    const double left = Units::mmToPixels(shown->leftMarginMm);
    const double top = Units::mmToPixels(shown->topMarginMm);
    const double printableWidth
        = Units::mmToPixels(shown->paperWidthMm - shown->leftMarginMm - shown->rightMarginMm);
    // Whatever objects inherit from (their page, the styles) changed: every object may look
    // different.
    const QList<QPair<QString, QString>> pageAttributes
        = pageElement ? pageElement->attributes : QList<QPair<QString, QString>>();
    // Every object is repainted while sample data is shown, or when the page attributes or styles
    // differ from the copies kept from the last rebuild.
    const bool allChanged = m_sample || pageAttributes != m_pageAttributes
        || !sameElement(styles ? *styles : Fr3Element(), m_styles);
    m_pageAttributes = pageAttributes;
    m_styles = styles ? *styles : Fr3Element();

    // Bands stacked in the order they print from the top margin, as on a printed page with one
    // record; the page footer at the foot of the printable area.
    const double printableBottom = Units::mmToPixels(shown->paperHeightMm - shown->bottomMarginMm);
    // Old bands are taken out by key as they are matched; those left over are deleted after the
    // loop.
    QHash<QString, BandItem *> oldBands = m_bands;
    m_bands.clear();
    m_bandList.clear();
    QList<QRectF> bodies;
    QHash<const Band *, QPointF> origins;
    QHash<const Band *, bool> bandChanged;
    QSet<QString> taken;
    double y = top;
    for (const Band &shownBand : shown->bands) {
        const Band *band = &shownBand;
        const double height = std::max(0.0, band->height);
        double at = y;
        // The page footer is pushed down to the printable bottom but never above bands already
        // stacked. With a printable bottom of 1000, height 50 and y 300 it sits at 950. With y 980
        // it stays at 980.
        if (band->kind == BandKind::PageFooter)
            at = std::max(y, printableBottom - height);
        y = at + height;
        // A band with its own positive width keeps it; otherwise it spans the printable width.
        const QRectF body(left, at, band->width > 0 ? band->width : printableWidth, height);
        const QString key = uniqueKey(band->name, taken);
        taken.insert(key);
        BandItem *item = oldBands.take(key);
        if (!item) {
            item = new BandItem;
            item->setZValue(1);
            addItem(item);
        }
        const Fr3Element *element = m_document.tree().root.at(band->path);
        const QList<QPair<QString, QString>> attributes
            = element ? element->attributes : QList<QPair<QString, QString>>();
        // The first time a key is seen, value() gives an empty list, so the band counts as changed
        // unless it has no attributes.
        bandChanged.insert(band, m_bandAttributes.value(key) != attributes);
        m_bandAttributes.insert(key, attributes);
        item->setBand(*band, body, 0, bandCaption(*band));
        item->setHighlighted(m_selection.contains(band->name));
        m_bands.insert(key, item);
        m_bandList.append(item);
        bodies.append(body);
        origins.insert(band, body.topLeft());
    }
    // Bands no longer in the page are deleted, and their saved attributes are forgotten with them.
    for (auto it = oldBands.cbegin(); it != oldBands.cend(); ++it) {
        m_bandAttributes.remove(it.key());
        delete it.value();
    }
    m_page->setPage(*shown, bodies);

    // Objects: those of the bands in the template's order, then those outside every band.
    QHash<QString, ObjectItem *> oldObjects = m_objects;
    m_objects.clear();
    m_objectList.clear();
    taken.clear();
    int z = 0;
    // Reuses or creates the item for one object and positions it relative to its container's
    // origin. look decides whether the reused item must repaint.
    const auto place
        = [&](const ReportObject &object, const QPointF &origin, const QString &container,
              const ElementPath &containerPath, bool containerChanged) {
              const QString key = uniqueKey(object.name, taken);
              taken.insert(key);
              ObjectItem *item = oldObjects.take(key);
              const Fr3Element *element = m_document.tree().root.at(object.path);
              bool look = allChanged || containerChanged;
              if (!item) {
                  item = new ObjectItem;
                  addItem(item);
                  look = false; // painted when first shown
              } else if (!look) {
                  // Without a wider change, an item repaints only when its element is gone or
                  // differs from the copy it holds.
                  look = !element || !sameElement(*element, item->element());
              }
              item->setObject(object, origin, container, containerPath);
              if (element)
                  item->setElement(*element);
              // Each object gets 10 plus 0.0001 per position, so the third object gets 10.0002.
              // This keeps the template's order and stays above every band.
              item->setZValue(10 + 1e-4 * z++);
              if (look)
                  item->update();
              m_objects.insert(key, item);
              m_objectList.append(item);
          };
    for (const Band &band : shown->bands)
        for (const ReportObject &object : band.objects)
            place(object, origins.value(&band), band.name, band.path, bandChanged.value(&band));
    for (const ReportObject &object : shown->objects)
        place(object, QPointF(left, top), shown->name, shown->path, allChanged);
    // Objects whose key no longer appears are deleted.
    qDeleteAll(oldObjects);
    // Drawing order follows z; m_objectList is already bottom to top.

    QRectF area = m_page->boundingRect();
    // The scene rectangle covers the paper, every band body and caption, and every object box,
    // even beyond the paper, plus 15 mm of workspace on each side.
    for (const BandItem *band : std::as_const(m_bandList))
        area |= band->sceneBody() | band->sceneCaption();
    for (ObjectItem *item : std::as_const(m_objectList))
        area |= item->sceneBox();
    const double workspace = Units::mmToPixels(15);
    setSceneRect(area.adjusted(-workspace, -workspace, workspace, workspace));
    emit rebuilt();
}

void DesignerScene::showSelection()
{
    // Only band highlights follow the selection here; object items are not touched.
    for (BandItem *band : std::as_const(m_bandList))
        band->setHighlighted(m_selection.contains(band->name()));
}
