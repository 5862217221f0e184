/*
 * The designer's main window: the canvas and the script editor as tabs, the property and data
 * panels as docks, and actions, menus, tool bars and a status bar built from one map of named
 * actions. Every template change goes through edit, which makes it one undo step through
 * TemplateDocument::apply and turns a TemplateError into an error message. Where new, pasted or
 * inserted objects go is worked out from the report model by targetContainer and freeTop. Saving,
 * previewing and closing first commit the script editor so its text is in the document. execModal
 * runs its own event loop until the closed signal, which is emitted only when a close is accepted.
 */
#include "designerwindow.h"

#include "arrangeedits.h"
#include "bandedits.h"
#include "barcodetype.h"
#include "clipboardedits.h"
#include "components.h"
#include "datapanel.h"
#include "designercanvas.h"
#include "designericons.h"
#include "designerselection.h"
#include "designertexts.h"
#include "dialogs.h"
#include "fieldedits.h"
#include "labelstockcatalogue.h"
#include "labelstockdialog.h"
#include "lexicon.h"
#include "memorytable.h"
#include "objectedits.h"
#include "objectfactory.h"
#include "preparedlabels.h"
#include "preparer.h"
#include "previewwindow.h"
#include "propertypanel.h"
#include "scripteditor.h"
#include "templatedocument.h"
#include "templateerror.h"
#include "templatereader.h"
#include "units.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace {
// Pasted objects land a little below and right of the originals, so a paste is seen.
const QPointF pasteOffset(Units::mmToPixels(2), Units::mmToPixels(2));
}

// The window owns the document; dialogs and lexicon are kept as references and rows as a pointer,
// so they must outlive the window. Null rows leave the sample-data action disabled.
DesignerWindow::DesignerWindow(std::unique_ptr<TemplateDocument> document, Dialogs &dialogs,
    const Lexicon &lexicon, const QString &reportsFolder, const DataSource *rows, QWidget *parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_reportsFolder(reportsFolder)
    , m_rows(rows)
    , m_selection(new DesignerSelection(this))
{
    setObjectName(QStringLiteral("designer"));
    setWindowFlag(Qt::Window); // a window of its own over its parent, not a widget inside it
    m_canvas = new DesignerCanvas(*m_document, *m_selection, this);
    // The factory gets its picture bytes through askForPicture, so the file dialog for a new
    // picture object belongs to this window.
    m_canvas->setObjectFactory(DesignerObjects::factory([this] { return askForPicture(); }));
    m_script = new ScriptEditor(*m_document, this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_canvas, designerText("tab.design"));
    m_tabs->addTab(m_script, designerText("tab.script"));
    setCentralWidget(m_tabs);

    // The property panel shares the document and the selection with the canvas, so what is
    // selected on the canvas is what the panel edits.
    m_properties = new PropertyPanel(*m_document, *m_selection, this);
    m_propertiesDock = new QDockWidget(designerText("panel.properties"), this);
    m_propertiesDock->setObjectName(QStringLiteral("propertiesDock"));
    m_propertiesDock->setWidget(m_properties);
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);

    m_data = new DataPanel(this);
    auto *dataDock = new QDockWidget(designerText("panel.data"), this);
    dataDock->setObjectName(QStringLiteral("dataDock"));
    dataDock->setWidget(m_data);
    addDockWidget(Qt::LeftDockWidgetArea, dataDock);

    // The order matters: buildMenus, buildToolBars and contextMenu look actions up by key in
    // m_actions, so buildActions has to run before them. buildStatusBar connects to m_canvas,
    // which already exists at this point.
    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();

    connect(m_document.get(), &TemplateDocument::modifiedChanged, this, [this] { updateTitle(); });
    connect(m_document.get(), &TemplateDocument::filePathChanged, this, [this] { updateTitle(); });
    connect(m_selection, &DesignerSelection::changed, this, [this] { updateActions(); });
    // A delete from the canvas goes through the delete action. It is then one undo step and clears
    // the selection, just as the menu item does.
    connect(m_canvas, &DesignerCanvas::deleteRequested, this,
        [this] { m_actions.value(QStringLiteral("delete"))->trigger(); });
    // A fresh menu is built for each right click; the unique_ptr returned by contextMenu destroys
    // it once exec returns.
    connect(m_canvas, &DesignerCanvas::contextMenuRequested, this,
        [this](const QPoint &globalPos, bool onBand) { contextMenu(onBand)->exec(globalPos); });
    // A double-click in the data panel makes the field the data of the one selected bar code, as
    // a drop on it does; otherwise it puts the field where objects go, below what is there.
    connect(m_data, &DataPanel::fieldActivated, this, [this](const DataPanelField &field) {
        // This branch is taken only when exactly one bar code is selected and the entry has a
        // field name. A text-only entry falls through and is inserted as a text object.
        if (const ReportObject *code = selectedBarcode(); code && !field.field.isEmpty()) {
            // The name is copied out first because code points into the report model, and the edit
            // changes that model.
            const QString name = code->name;
            edit(designerText("step.barcodeData"),
                [&](Fr3Document &d) { return TemplateEdits::bindToField(d, name, field.field); });
            return;
        }
        const QString container = targetContainer();
        // At least 6 mm tall, or the factory's field height when that is taller.
        const double height = std::max(Units::mmToPixels(6), DesignerObjects::fieldHeightPx());
        // The new object is 40 mm wide at the container's left edge, and its top comes from
        // freeTop (below the lowest object when it fits).
        const QRectF rect(0, freeTop(container, height), Units::mmToPixels(40), height);
        QString name;
        // The edit fills name. Only a filled name changes the selection, so a failed insert leaves
        // the selection as it was.
        edit(designerText("step.insert", 1), [&](Fr3Document &d) {
            if (!field.field.isEmpty())
                return TemplateEdits::addField(d, container, rect, field.field, &name);
            return TemplateEdits::addText(d, container, rect, field.text, &name);
        });
        if (!name.isEmpty())
            m_selection->set({ name });
    });
    // The signals connected above fire only on later changes, so the title and the action states
    // are set once here.
    updateTitle();
    updateActions();
    resize(1200, 800);
    // The property panel wide enough for values such as a paper format's name and size, the
    // data panel for the whole descriptions of its fields.
    resizeDocks({ dataDock, m_propertiesDock }, { std::max(240, m_data->sizeHint().width()), 320 },
        Qt::Horizontal);
}

DesignerWindow::~DesignerWindow() = default;

// The call blocks until closed is emitted. closeEvent emits it only for an accepted close, so a
// cancelled close keeps the loop, and the window, running. Application modality blocks the other
// windows meanwhile.
void DesignerWindow::execModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &DesignerWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

// No merge id is passed, so each call is its own undo step. Only TemplateError is caught and
// shown; the edit's boolean result is not looked at here.
void DesignerWindow::edit(const QString &stepName, const std::function<bool(Fr3Document &)> &change)
{
    try {
        m_document->apply(stepName, change);
    } catch (const TemplateError &error) {
        showError(error.message());
    }
}

// The selection decides first: the first selected name that is a band gives that band, and one
// that is an object gives its band. Every page is searched, not only the one shown. Without such a
// name, the shown page's first data band is used, else its first band, else the page itself. A
// page index past the last page gives an empty name. Example: nothing selected on a page with a
// page header and a master data band gives the data band.
QString DesignerWindow::targetContainer() const
{
    const Report &report = m_document->report();
    // A negative page index is treated as the first page.
    const int pageIndex = std::max(0, m_canvas->pageIndex());
    for (const QString &name : m_selection->names())
        for (const ReportPage &page : report.pages)
            for (const Band &band : page.bands) {
                // A selected band (its menu's Vložit) takes what is pasted into it.
                if (band.name == name)
                    return band.name;
                for (const ReportObject &object : band.objects)
                    if (object.name == name)
                        return band.name;
            }
    if (pageIndex < int(report.pages.size())) {
        const ReportPage &page = report.pages.at(pageIndex);
        for (const Band &band : page.bands)
            if (band.isData())
                return band.name;
        if (!page.bands.empty())
            return page.bands.front().name;
        return page.name;
    }
    return {};
}

// Returns null unless exactly one name is selected. The first object found with that name decides:
// a 1D or 2D bar code is returned, anything else gives null. The pointer points into the report
// model, so it is good only until the model changes.
const ReportObject *DesignerWindow::selectedBarcode() const
{
    const QStringList names = m_selection->names();
    if (names.size() != 1)
        return nullptr;
    for (const ReportPage &page : m_document->report().pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.name == names.first())
                    return object.kind == ObjectKind::Barcode
                            || object.kind == ObjectKind::Barcode2D
                        ? &object
                        : nullptr;
    return nullptr;
}

// Gives the bottom of the lowest object in the band, with negative heights counted as zero. If the
// new height no longer fits below that, it gives 0. A container that is not a band, such as a page
// name, also gives 0.
double DesignerWindow::freeTop(const QString &container, double height) const
{
    for (const ReportPage &page : m_document->report().pages)
        for (const Band &band : page.bands) {
            if (band.name != container)
                continue;
            double bottom = 0;
            for (const ReportObject &object : band.objects)
                bottom = std::max(bottom, object.top + std::max(0.0, object.height));
            // A full band takes the new object at its top rather than below its edge.
            return bottom + height <= band.height ? bottom : 0;
        }
    return 0;
}

void DesignerWindow::buildActions()
{
    // Each action is named by its key, gets a shortcut only when one is given, and is stored in
    // m_actions under that key. Every later lookup by key relies on this.
    const auto action = [this](const QString &key, const char *text, const QKeySequence &keys,
                            const std::function<void()> &run) {
        auto *a = new QAction(designerText(text), this);
        a->setObjectName(key);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, run);
        m_actions.insert(key, a);
        return a;
    };
    QUndoStack *undo = m_document->undoStack();

    action(QStringLiteral("save"), "action.save", QKeySequence::Save, [this] { save(); });
    action(QStringLiteral("saveAs"), "action.saveAs", QKeySequence::SaveAs, [this] { saveAs(); });
    action(QStringLiteral("preview"), "action.preview", QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { preview(); });
    action(QStringLiteral("close"), "action.close", QKeySequence::Close, [this] { close(); });

    // The stack's own undo and redo actions enable and disable themselves, and take their text,
    // from the stack.
    QAction *undoAction = undo->createUndoAction(this, designerText("action.undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setObjectName(QStringLiteral("undo"));
    m_actions.insert(QStringLiteral("undo"), undoAction);
    QAction *redoAction = undo->createRedoAction(this, designerText("action.redo"));
    redoAction->setShortcut(QKeySequence::Redo);
    redoAction->setObjectName(QStringLiteral("redo"));
    m_actions.insert(QStringLiteral("redo"), redoAction);

    // Copies first so the clipboard holds the objects, then deletes the same names as one step.
    // The selection is cleared because those names are gone.
    action(QStringLiteral("cut"), "action.cut", QKeySequence::Cut, [this] {
        copySelection();
        const QStringList names = m_selection->names();
        edit(designerText("step.cut", int(names.size())),
            [&](Fr3Document &d) { return TemplateEdits::deleteComponents(d, names); });
        m_selection->clear();
    });
    action(QStringLiteral("copy"), "action.copy", QKeySequence::Copy, [this] { copySelection(); });
    action(QStringLiteral("paste"), "action.paste", QKeySequence::Paste, [this] { paste(); });
    // The copies are offset by pasteOffset, and they replace the selection only if the edit
    // reported any.
    action(QStringLiteral("duplicate"), "action.duplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] {
            const QStringList names = m_selection->names();
            QStringList copies;
            edit(designerText("step.duplicate", int(names.size())), [&](Fr3Document &d) {
                return TemplateEdits::duplicateObjects(d, names, pasteOffset, &copies);
            });
            if (!copies.isEmpty())
                m_selection->set(copies);
        });
    // An empty selection returns before any undo step is made.
    action(QStringLiteral("delete"), "action.delete", QKeySequence::Delete, [this] {
        const QStringList names = m_selection->names();
        if (names.isEmpty())
            return;
        edit(designerText("step.delete", int(names.size())),
            [&](Fr3Document &d) { return TemplateEdits::deleteComponents(d, names); });
        m_selection->clear();
    });
    // Selects the objects on the bands and directly on the shown page only. A page index out of
    // range gives an empty selection.
    action(QStringLiteral("selectAll"), "action.selectAll", QKeySequence::SelectAll, [this] {
        QStringList names;
        const Report &report = m_document->report();
        const int index = m_canvas->pageIndex();
        if (index >= 0 && index < int(report.pages.size())) {
            const ReportPage &page = report.pages.at(index);
            for (const Band &band : page.bands)
                for (const ReportObject &object : band.objects)
                    names << object.name;
            for (const ReportObject &object : page.objects)
                names << object.name;
        }
        m_selection->set(names);
    });

    action(QStringLiteral("zoomIn"), "action.zoomIn", QKeySequence::ZoomIn,
        [this] { m_canvas->zoomIn(); });
    action(QStringLiteral("zoomOut"), "action.zoomOut", QKeySequence::ZoomOut,
        [this] { m_canvas->zoomOut(); });
    action(QStringLiteral("zoom100"), "action.zoom100", QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { m_canvas->setZoom(1); });
    action(QStringLiteral("zoomPage"), "action.zoomPage", {}, [this] { m_canvas->fitPage(); });
    action(QStringLiteral("zoomWidth"), "action.zoomWidth", {}, [this] { m_canvas->fitWidth(); });
    // The checkable actions do their work through toggled, so their triggered handler is empty.
    QAction *grid = action(QStringLiteral("grid"), "action.grid", {}, [] {});
    grid->setCheckable(true);
    grid->setChecked(m_canvas->gridVisible());
    connect(grid, &QAction::toggled, m_canvas, &DesignerCanvas::setGridVisible);
    QAction *snap = action(QStringLiteral("snap"), "action.snap", {}, [] {});
    snap->setCheckable(true);
    snap->setChecked(m_canvas->snapEnabled());
    connect(snap, &QAction::toggled, m_canvas, &DesignerCanvas::setSnap);
    QAction *guides = action(QStringLiteral("guides"), "action.guides", {}, [] {});
    guides->setCheckable(true);
    // Checked from the start rather than read from the canvas as grid and snap are.
    guides->setChecked(true);
    connect(guides, &QAction::toggled, m_canvas, &DesignerCanvas::setGuides);
    // The answer is read with the Czech decimal comma first and then with a dot. For example,
    // "2,5" and "2.5" both give 2.5 mm. A value outside 0.5–50 mm, or one that cannot be read, is
    // ignored without a message.
    action(QStringLiteral("gridSize"), "action.gridSize", {}, [this] {
        const std::optional<QString> answer = m_dialogs.inputText(
            designerText("dialog.gridSizeTitle"), designerText("dialog.gridSizePrompt"),
            QLocale(QLocale::Czech).toString(m_canvas->gridStepMm()));
        if (!answer)
            return;
        bool ok = false;
        double mm = QLocale(QLocale::Czech).toDouble(*answer, &ok);
        if (!ok)
            mm = answer->toDouble(&ok);
        if (ok && mm >= 0.5 && mm <= 50)
            m_canvas->setGridStep(mm);
    });
    QAction *sample = action(QStringLiteral("sampleData"), "action.sampleData", {}, [] {});
    sample->setCheckable(true);
    // There are no rows to show without a data source, so the toggle stays disabled.
    sample->setEnabled(m_rows != nullptr);
    // Switching off passes null rows; when on, the first row (index 0) is shown.
    connect(sample, &QAction::toggled, this,
        [this](bool on) { m_canvas->setSampleData(on ? m_rows : nullptr, 0); });

    // What the object bar creates: the canvas asks the factory once the user has drawn it.
    const auto creator
        = [this, &action](const QString &key, const char *text, const QString &kind) {
              QAction *a = action(key, text, {}, [this, kind] { m_canvas->setCreateKind(kind); });
              a->setCheckable(true);
              return a;
          };
    creator(QStringLiteral("insertText"), "action.insertText", DesignerObjects::text);
    creator(QStringLiteral("insertPicture"), "action.insertPicture", DesignerObjects::picture);
    creator(QStringLiteral("insertLine"), "action.insertLine", DesignerObjects::line);
    creator(
        QStringLiteral("insertRectangle"), "action.insertRectangle", DesignerObjects::rectangle);
    creator(QStringLiteral("insertRoundRectangle"), "action.insertRoundRectangle",
        DesignerObjects::roundRectangle);
    creator(QStringLiteral("insertEllipse"), "action.insertEllipse", DesignerObjects::ellipse);
    creator(QStringLiteral("insertGradient"), "action.insertGradient", DesignerObjects::gradient);
    // An empty create kind means the canvas has left creation mode, so every checked insert action
    // is unchecked. The bar-code actions from the menus and the tool bar are not in m_actions and
    // are not checkable.
    connect(m_canvas, &DesignerCanvas::createKindChanged, this, [this](const QString &kind) {
        for (QAction *a : std::as_const(m_actions))
            if (a->objectName().startsWith(QLatin1String("insert")) && kind.isEmpty())
                a->setChecked(false);
    });

    // The band type goes to insertBand as an int.
    const auto band = [&](const QString &key, const char *text, TemplateEdits::BandType type) {
        action(key, text, {}, [this, type] { insertBand(int(type)); });
    };
    band(QStringLiteral("bandReportTitle"), "action.bandReportTitle",
        TemplateEdits::BandType::ReportTitle);
    band(QStringLiteral("bandPageHeader"), "action.bandPageHeader",
        TemplateEdits::BandType::PageHeader);
    band(QStringLiteral("bandData"), "action.bandData", TemplateEdits::BandType::MasterData);
    band(QStringLiteral("bandPageFooter"), "action.bandPageFooter",
        TemplateEdits::BandType::PageFooter);
    band(QStringLiteral("bandSummary"), "action.bandSummary",
        TemplateEdits::BandType::ReportSummary);

    // Each arrange action runs on the names selected when it is triggered, and its step name is
    // given the count of those names.
    const auto arrange = [&](const QString &key, const char *text, const char *step,
                             const std::function<bool(Fr3Document &, const QStringList &)> &run) {
        action(key, text, {}, [this, step, run] {
            const QStringList names = m_selection->names();
            edit(designerText(step, int(names.size())),
                [&](Fr3Document &d) { return run(d, names); });
        });
    };
    using TemplateEdits::Alignment;
    // Turns an alignment into an edit over a list of names, so the six align actions share one
    // form.
    const auto align = [](Alignment a) {
        return [a](Fr3Document &d, const QStringList &n) {
            return TemplateEdits::alignObjects(d, n, a);
        };
    };
    arrange(QStringLiteral("alignLeft"), "action.alignLeft", "step.align", align(Alignment::Left));
    arrange(
        QStringLiteral("alignRight"), "action.alignRight", "step.align", align(Alignment::Right));
    arrange(QStringLiteral("alignTop"), "action.alignTop", "step.align", align(Alignment::Top));
    arrange(QStringLiteral("alignBottom"), "action.alignBottom", "step.align",
        align(Alignment::Bottom));
    arrange(QStringLiteral("alignHCenter"), "action.alignHCenter", "step.align",
        align(Alignment::HorizontalCentre));
    arrange(QStringLiteral("alignVCenter"), "action.alignVCenter", "step.align",
        align(Alignment::VerticalCentre));
    arrange(QStringLiteral("distributeH"), "action.distributeH", "step.distribute",
        [](Fr3Document &d, const QStringList &n) {
            return TemplateEdits::distributeObjects(d, n, Qt::Horizontal);
        });
    arrange(QStringLiteral("distributeV"), "action.distributeV", "step.distribute",
        [](Fr3Document &d, const QStringList &n) {
            return TemplateEdits::distributeObjects(d, n, Qt::Vertical);
        });
    arrange(QStringLiteral("sameWidth"), "action.sameWidth", "step.sameSize",
        &TemplateEdits::makeSameWidth);
    arrange(QStringLiteral("sameHeight"), "action.sameHeight", "step.sameSize",
        &TemplateEdits::makeSameHeight);
    arrange(QStringLiteral("bringToFront"), "action.bringToFront", "step.bringToFront",
        &TemplateEdits::bringToFront);
    arrange(QStringLiteral("sendToBack"), "action.sendToBack", "step.sendToBack",
        &TemplateEdits::sendToBack);
    action(QStringLiteral("labelStock"), "action.labelStock", {}, [this] { applyLabelStock(); });
    // Pictures for what the tool bars show; the rest go by their texts.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (const QIcon icon = DesignerIcons::icon(it.key()); !icon.isNull())
            it.value()->setIcon(icon);
    // Shows the property dock even if the user closed it, brings it to the front and moves focus
    // to the panel.
    action(QStringLiteral("properties"), "action.properties", {}, [this] {
        m_propertiesDock->show();
        m_propertiesDock->raise();
        m_properties->setFocus(Qt::OtherFocusReason);
    });
}

// The caller owns the menu. A band's menu offers only paste and delete; paste then goes into that
// band through targetContainer.
std::unique_ptr<QMenu> DesignerWindow::contextMenu(bool onBand)
{
    const auto a = [this](const char *key) { return m_actions.value(QLatin1String(key)); };
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("canvasMenu"));
    if (onBand) {
        menu->addActions({ a("paste"), a("delete") });
    } else {
        menu->addActions({ a("cut"), a("copy"), a("paste"), a("delete") });
        menu->addSeparator();
        menu->addActions({ a("bringToFront"), a("sendToBack") });
    }
    menu->addSeparator();
    menu->addAction(a("properties"));
    return menu;
}

void DesignerWindow::buildMenus()
{
    // Returns null for a key that buildActions did not register.
    const auto a = [this](const char *key) { return m_actions.value(QLatin1String(key)); };
    QMenu *file = menuBar()->addMenu(designerText("menu.file"));
    file->addActions({ a("save"), a("saveAs") });
    file->addSeparator();
    file->addAction(a("labelStock"));
    file->addAction(a("preview"));
    file->addSeparator();
    file->addAction(a("close"));

    QMenu *editMenu = menuBar()->addMenu(designerText("menu.edit"));
    editMenu->addActions({ a("undo"), a("redo") });
    editMenu->addSeparator();
    editMenu->addActions({ a("cut"), a("copy"), a("paste"), a("duplicate"), a("delete") });
    editMenu->addSeparator();
    editMenu->addAction(a("selectAll"));

    QMenu *view = menuBar()->addMenu(designerText("menu.view"));
    view->addActions({ a("zoomIn"), a("zoomOut"), a("zoom100"), a("zoomPage"), a("zoomWidth") });
    view->addSeparator();
    view->addActions({ a("grid"), a("snap"), a("gridSize"), a("guides") });
    view->addSeparator();
    view->addAction(a("sampleData"));

    QMenu *insert = menuBar()->addMenu(designerText("menu.insert"));
    insert->addAction(a("insertText"));
    QMenu *codes = insert->addMenu(designerText("action.insertBarcode"));
    QMenu *codes2D = insert->addMenu(designerText("action.insertBarcode2D"));
    // One action per offered type, filed into the 1D or the 2D submenu. These actions are not in
    // m_actions, so updateActions and the icon loop do not reach them.
    for (const QString &type : TemplateEdits::offeredBarTypes()) {
        const BarcodeType *known = BarcodeTypes::find(type);
        // Falls back to the type's display name, or the raw type code when the type is unknown.
        const QString title = designerText(
            QStringLiteral("barType.") + type, known ? known->displayName.toString() : type);
        QMenu *menu = TemplateEdits::isTwoDimensional(type) ? codes2D : codes;
        QAction *create = menu->addAction(title);
        create->setObjectName(QStringLiteral("insertBarcode_") + type);
        connect(create, &QAction::triggered, this,
            [this, type] { m_canvas->setCreateKind(DesignerObjects::barcodePrefix + type); });
    }
    insert->addActions({ a("insertPicture"), a("insertLine"), a("insertRectangle"),
        a("insertRoundRectangle"), a("insertEllipse"), a("insertGradient") });

    QMenu *bands = menuBar()->addMenu(designerText("menu.bands"));
    bands->addActions({ a("bandReportTitle"), a("bandPageHeader"), a("bandData"),
        a("bandPageFooter"), a("bandSummary") });

    QMenu *arrangeMenu = menuBar()->addMenu(designerText("menu.align"));
    arrangeMenu->addActions({ a("alignLeft"), a("alignRight"), a("alignTop"), a("alignBottom"),
        a("alignHCenter"), a("alignVCenter") });
    arrangeMenu->addSeparator();
    arrangeMenu->addActions(
        { a("distributeH"), a("distributeV"), a("sameWidth"), a("sameHeight") });
    arrangeMenu->addSeparator();
    arrangeMenu->addActions({ a("bringToFront"), a("sendToBack") });
}

// The object bar carries three fixed bar-code types beside the common drawing tools.
void DesignerWindow::buildToolBars()
{
    const auto a = [this](const char *key) { return m_actions.value(QLatin1String(key)); };
    QToolBar *fileBar = addToolBar(designerText("toolbar.file"));
    fileBar->setObjectName(QStringLiteral("fileBar"));
    fileBar->addActions({ a("save"), a("preview") });
    QToolBar *editBar = addToolBar(designerText("toolbar.edit"));
    editBar->setObjectName(QStringLiteral("editBar"));
    editBar->addActions({ a("undo"), a("redo"), a("cut"), a("copy"), a("paste"), a("delete") });
    QToolBar *objects = addToolBar(designerText("toolbar.objects"));
    objects->setObjectName(QStringLiteral("objectBar"));
    objects->addAction(a("insertText"));
    // The commonest codes of a shop straight on the bar; every type is in the Insert menu.
    for (const char *type : { "bcCodeEAN13", "bcCode128", "bcCodeQR" }) {
        const BarcodeType *known = BarcodeTypes::find(QString::fromLatin1(type));
        const QString title = designerText(
            QStringLiteral("barType.") + type, known ? known->displayName.toString() : type);
        QAction *create = objects->addAction(
            DesignerIcons::icon(known && known->twoDimensional ? QStringLiteral("barcode2D")
                                                               : QStringLiteral("barcode1D")),
            title);
        create->setToolTip(
            designerText("action.insertBarcode").remove(u'&') + QStringLiteral(": ") + title);
        create->setObjectName(QStringLiteral("tool_") + QLatin1String(type));
        // The codes look alike as pictures: their names tell them apart.
        if (auto *button = qobject_cast<QToolButton *>(objects->widgetForAction(create)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QString kind = DesignerObjects::barcodePrefix + QLatin1String(type);
        connect(create, &QAction::triggered, this, [this, kind] { m_canvas->setCreateKind(kind); });
    }
    objects->addActions(
        { a("insertPicture"), a("insertLine"), a("insertRectangle"), a("insertEllipse") });
    QToolBar *viewBar = addToolBar(designerText("toolbar.view"));
    viewBar->setObjectName(QStringLiteral("viewBar"));
    viewBar->addActions({ a("zoomOut"), a("zoomIn"), a("zoomPage"), a("grid"), a("sampleData") });
}

// Position and size are shown in millimetres with one decimal in Czech formatting. Zoom is shown
// as a rounded percentage; for example, 1.5 is shown as 150.
void DesignerWindow::buildStatusBar()
{
    m_position = new QLabel(this);
    m_size = new QLabel(this);
    m_zoom = new QLabel(this);
    statusBar()->addWidget(m_position);
    statusBar()->addWidget(m_size);
    statusBar()->addPermanentWidget(m_zoom);
    const QLocale czech(QLocale::Czech);
    connect(m_canvas, &DesignerCanvas::cursorPositionMm, this, [this, czech](const QPointF &mm) {
        m_position->setText(
            designerText("status.position")
                .arg(czech.toString(mm.x(), 'f', 1), czech.toString(mm.y(), 'f', 1)));
    });
    connect(m_canvas, &DesignerCanvas::selectionSizeMm, this, [this, czech](const QSizeF &mm) {
        // An invalid size stands for an empty selection.
        m_size->setText(mm.isValid()
                ? designerText("status.selectionSize")
                      .arg(czech.toString(mm.width(), 'f', 1), czech.toString(mm.height(), 'f', 1))
                : designerText("status.noSelection"));
    });
    connect(m_canvas, &DesignerCanvas::zoomChanged, this, [this](double zoom) {
        m_zoom->setText(designerText("status.zoom").arg(qRound(zoom * 100)));
    });
    // The labels start out with the current zoom and the no-selection text, since the signals come
    // only on later changes.
    m_zoom->setText(designerText("status.zoom").arg(qRound(m_canvas->zoom() * 100)));
    m_size->setText(designerText("status.noSelection"));
}

// An untitled text stands in for an empty path. " *" is appended while the document has unsaved
// changes.
void DesignerWindow::updateTitle()
{
    const QString path = m_document->filePath();
    const QString name
        = path.isEmpty() ? designerText("window.untitled") : QDir::toNativeSeparators(path);
    setWindowTitle(designerText("window.title").arg(name)
        + (m_document->isModified() ? QStringLiteral(" *") : QString()));
}

// Cut, copy, duplicate, delete and stacking need at least one selected name, while aligning,
// distributing and sizing need two or more. Paste and select all are left enabled.
void DesignerWindow::updateActions()
{
    const bool any = !m_selection->isEmpty();
    const bool several = m_selection->names().size() > 1;
    for (const char *key : { "cut", "copy", "duplicate", "delete", "bringToFront", "sendToBack" })
        m_actions.value(QLatin1String(key))->setEnabled(any);
    for (const char *key : { "alignLeft", "alignRight", "alignTop", "alignBottom", "alignHCenter",
             "alignVCenter", "distributeH", "distributeV", "sameWidth", "sameHeight" })
        m_actions.value(QLatin1String(key))->setEnabled(several);
}

// An empty fragment, as from an empty selection, leaves the clipboard untouched.
void DesignerWindow::copySelection()
{
    const QByteArray fragment
        = TemplateEdits::copyObjects(m_document->tree(), m_selection->names());
    if (!fragment.isEmpty())
        QApplication::clipboard()->setMimeData(TemplateEdits::toMimeData(fragment));
}

// Clipboard data that holds no template fragment does nothing. A fragment goes into
// targetContainer, offset by pasteOffset, and the pasted objects become the selection.
void DesignerWindow::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QByteArray fragment = TemplateEdits::fragmentFrom(*mime);
    if (fragment.isEmpty())
        return;
    const QString container = targetContainer();
    QStringList names;
    edit(designerText("step.paste", 1), [&](Fr3Document &d) {
        return TemplateEdits::pasteObjects(d, container, fragment, pasteOffset, &names);
    });
    if (!names.isEmpty())
        m_selection->set(names);
}

// Adds a 10 mm band to the shown page and selects it. A page index past the last page does
// nothing.
void DesignerWindow::insertBand(int bandType)
{
    const auto type = TemplateEdits::BandType(bandType);
    const Report &report = m_document->report();
    const int index = std::max(0, m_canvas->pageIndex());
    if (index >= int(report.pages.size()))
        return;
    const QString page = report.pages.at(index).name;
    QString name;
    edit(designerText("step.addBand"), [&](Fr3Document &d) {
        return TemplateEdits::addBand(d, page, type, Units::mmToPixels(10), &name);
    });
    if (!name.isEmpty())
        m_selection->set({ name });
}

// The selection is cleared before the edit because the sheet change can remove selected objects.
void DesignerWindow::applyLabelStock()
{
    LabelStockCatalogue catalogue;
    LabelStockDialog dialog(catalogue, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const LabelStock stock = dialog.stock();
    const TemplateEdits::StarterLayout layout = dialog.layout();
    m_selection->clear();
    // The sheet and its starter layout are one step: one undo gives the template back.
    edit(designerText("step.labelStock"), [&](Fr3Document &d) {
        // The comma expression discards the result of fillStarterLayout: the step succeeds
        // whenever the stock applies. After that, fitPage shows the new sheet whole.
        return TemplateEdits::applyLabelStock(d, stock)
            && (TemplateEdits::fillStarterLayout(d, layout), true);
    });
    m_canvas->fitPage();
}

// The dialog opens in the template's folder. A cancelled dialog gives empty bytes, a file that
// cannot be opened gives a message and empty bytes, and at most 64 MiB are read.
QByteArray DesignerWindow::askForPicture()
{
    const QString path = m_dialogs.openFile(designerText("dialog.pictureTitle"),
        QFileInfo(m_document->filePath()).absolutePath(), designerText("dialog.pictureFilter"));
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(designerText("dialog.pictureFailed").arg(QDir::toNativeSeparators(path)));
        return {};
    }
    return file.read(64 * 1024 * 1024);
}

// The template is serialized and read back as a fresh Report, then prepared against the rows.
// Without a data source, a static empty table is used, which outlives every preview. On a
// TemplateError no preview opens. labels stays alive until the modal preview returns.
void DesignerWindow::preview()
{
    m_script->commit();
    auto labels = std::make_unique<PreparedLabels>();
    try {
        labels->templateBytes = m_document->tree().serialize();
        labels->report = std::make_unique<Report>(
            TemplateReader::read(labels->templateBytes, m_document->filePath()));
        static const MemoryTable noRows;
        labels->data = m_rows ? m_rows : &noRows;
        labels->prepared = Preparer::prepare(*labels->report, *labels->data);
    } catch (const TemplateError &error) {
        showError(error.message());
        return;
    }
    PreviewWindow window(*labels, m_dialogs, m_lexicon, this);
    window.setSettingsStore(m_settingsStore);
    window.resize(size());
    window.exec();
}

// Returns false on failure or a cancelled dialog, so closeEvent can keep the window open. An
// unsaved template goes to saveAs.
bool DesignerWindow::save()
{
    m_script->commit();
    if (m_document->filePath().isEmpty())
        return saveAs();
    const Outcome saved = m_document->save();
    if (!saved) {
        showError(designerText("dialog.saveFailed").arg(saved.reason()));
        return false;
    }
    return true;
}

bool DesignerWindow::saveAs()
{
    m_script->commit();
    QString path = m_dialogs.saveFile(designerText("dialog.saveAsTitle"), m_reportsFolder,
        designerText("dialog.templateFilter"), QStringLiteral("fr3"));
    if (path.isEmpty())
        return false;
    // Appends .fr3 unless the name already ends in it, in any case. For example, "label" becomes
    // "label.fr3", while "label.FR3" is kept as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("fr3"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".fr3");
    const Outcome saved = m_document->saveAs(path);
    if (!saved) {
        showError(designerText("dialog.saveFailed").arg(saved.reason()));
        return false;
    }
    return true;
}

void DesignerWindow::showError(const QString &text)
{
    m_dialogs.message(m_lexicon.getItem(Lexicon::Error), text, Dialogs::Icon::Error);
}

// Unsaved changes trigger Yes, No or Cancel. With Yes, the window closes only if saving succeeds;
// with Cancel, the close is ignored. closed is emitted only when the close is accepted.
void DesignerWindow::closeEvent(QCloseEvent *event)
{
    m_script->commit();
    if (m_document->isModified()) {
        const QString name = m_document->filePath().isEmpty()
            ? designerText("window.untitled")
            : QFileInfo(m_document->filePath()).fileName();
        switch (m_dialogs.questionWithCancel(
            designerText("dialog.unsavedTitle"), designerText("dialog.unsavedText").arg(name))) {
        case Dialogs::Choice::Yes:
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case Dialogs::Choice::No:
            break;
        case Dialogs::Choice::Cancel:
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}
