// The preview's exports, its tools menu and what it remembers in the report settings store.
#include "previewwindow.h"

#include "dialogs.h"
#include "exportchoice.h"
#include "exportoptionsdialog.h"
#include "lexicon.h"
#include "pageexport.h"
#include "pageview.h"
#include "printercalibrations.h"
#include "reportsettingsstore.h"
#include "templateerror.h"
#include "templatesettings.h"
#include "usererror.h"
#include "workprogress.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Shows the wait cursor for as long as an instance lives. The destructor restores it, so a return
// or an exception inside the scope cannot leave the wait cursor set.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The key in the preview group that holds the zoom: either the word PageWidth or WholePage, or a
// whole percent such as 75.
const QString zoomKey = QStringLiteral("Zoom");

}

// A null store only clears m_store; the calibrations already in printOptions stay, and the reset
// action keeps its state. With a store, its calibrations replace those in printOptions, the
// remembered zoom is applied, and the reset action in the tools menu is enabled.
void PreviewWindow::setSettingsStore(ReportSettingsStore *store)
{
    m_store = store;
    if (!m_store)
        return;
    printOptions.calibrations = PrinterCalibrations::read(*m_store);
    applyRememberedZoom();
    m_toolsButton->menu()
        ->findChild<QAction *>(QStringLiteral("resetSettingsAction"))
        ->setEnabled(true);
}

void PreviewWindow::applyRememberedZoom()
{
    // A template's own zoom wins; otherwise the preview opens as the user left it last.
    const Report *report = m_labels->report.get();
    // Without a store, or when the template has a zoom of its own, nothing is read and the zoom in
    // use stays.
    if (!m_store || (report && !report->document.root.value(u"PreviewOptions.Zoom").isEmpty()))
        return;
    const QString zoom = m_store->value(ReportSettingsStore::previewGroup(), zoomKey);
    if (zoom == u"PageWidth")
        setZoomChoice(tr("Šířka stránky"));
    else if (zoom == u"WholePage")
        setZoomChoice(tr("Celá stránka"));
    else if (const int percent
             = m_store->intValue(ReportSettingsStore::previewGroup(), zoomKey, 0, 10, 800);
             percent > 0)
        setZoomChoice(QString::number(percent));
}

// Every way the dialog closes passes through here, so the zoom is written just before the window
// goes. The settings file is saved at the same point.
void PreviewWindow::done(int result)
{
    if (m_store) {
        const PageView::ZoomMode mode = m_view->zoomMode();
        // Fit modes are stored by name so that they refit to the next window. A free zoom is
        // stored as a rounded percent, so 0.754 becomes 75.
        m_store->setValue(ReportSettingsStore::previewGroup(), zoomKey,
            mode == PageView::ZoomMode::PageWidth ? QStringLiteral("PageWidth")
                : mode == PageView::ZoomMode::WholePage
                ? QStringLiteral("WholePage")
                : QString::number(qRound(m_view->zoom() * 100)));
        saveSettings();
    }
    QDialog::done(result);
}

// Needs m_store to be set; each caller checks it first. A failed save only shows a warning with
// the store's path and the reason, and nothing is undone.
void PreviewWindow::saveSettings()
{
    // A program folder that cannot be written costs the remembered settings, not the work.
    if (const Outcome saved = m_store->save(); !saved)
        m_dialogs.message(m_lexicon.getItem(Lexicon::Warning),
            tr("Nastavení náhledu a exportů nelze uložit do %1: %2")
                .arg(QDir::toNativeSeparators(m_store->path()), saved.reason()),
            Dialogs::Icon::Warning);
}

// The dialog starts from choice. Choice takes the dialog's result only on accept, so a cancel
// leaves the caller's choice as it was. When optionsDialog is set, it shows the dialog in place of
// exec.
bool PreviewWindow::askOptions(ExportChoice &choice)
{
    ExportOptionsDialog dialog(choice, this);
    const bool accepted
        = optionsDialog ? optionsDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (accepted)
        choice = dialog.choice();
    return accepted;
}

void PreviewWindow::exportAs(ExportFormats::Format format, bool askForOptions)
{
    if (!hasPagesToWrite())
        return;
    // Within one window, the last export of the same format wins over the stored choice, so
    // options given once stay even without a store. Another format starts from what the store
    // remembers; the store pointer passed here may be null.
    ExportChoice choice = m_lastExport && m_lastExport->format == format
        ? *m_lastExport
        : ExportChoice::remembered(m_store, format);
    if (askForOptions && !askOptions(choice))
        return;
    const ExportFormats::Info &info = ExportFormats::info(format);
    const QString title = tr("Export: %1").arg(info.name);
    const QString path
        = m_dialogs.saveFile(title, suggestedPath(info.extension), info.filter, info.extension);
    if (path.isEmpty())
        return;
    // The folder and the choice are kept once a file is named, before writing. A failed or
    // cancelled export therefore still keeps them for the next try.
    m_lastFolder = QFileInfo(path).absolutePath();
    m_lastExport = std::make_unique<ExportChoice>(choice);
    if (m_store) {
        choice.remember(*m_store);
        saveSettings();
    }
    ExportResult result;
    {
        const BusyCursor busy;
        WorkProgress work(title, this);
        result = choice.write(m_labels->prepared, path, work.progress());
    }
    // Only cancel or failure shows a message here. labelsWritten and the status bar message that
    // names the file follow only a successful write.
    showOutcome(result.outcome);
    tellWritten(result.outcome);
    if (result.ok())
        m_statusBar->showMessage(tr("Export dokončen: %1").arg(QDir::toNativeSeparators(path)));
}

void PreviewWindow::showOutcome(const Outcome &outcome)
{
    if (outcome.wasCancelled())
        m_dialogs.message(m_lexicon.getItem(Lexicon::Information), outcome.reason(),
            Dialogs::Icon::Information);
    else if (!outcome.ok())
        showError(outcome.reason());
}

void PreviewWindow::tellWritten(const Outcome &outcome)
{
    // m_opened is set once labels were opened from a file, so writing those never counts as
    // writing the given labels.
    if (outcome.ok() && !m_opened && labelsWritten)
        labelsWritten();
}

// With no export yet in this window, this is a PDF export with the choice the store remembers, and
// no options dialog is shown.
void PreviewWindow::quickExport()
{
    // The last export again with its options, asking for the file only; PDF before any.
    exportAs(m_lastExport ? m_lastExport->format : ExportFormats::Format::Pdf, false);
}

// Starts from the stored choice rather than m_lastExport and exports nothing. m_lastExport is
// updated only when it has the same format, so a quick export of that format uses the new options.
void PreviewWindow::exportSettings(ExportFormats::Format format)
{
    ExportChoice choice = ExportChoice::remembered(m_store, format);
    if (!askOptions(choice))
        return;
    if (m_lastExport && m_lastExport->format == format)
        *m_lastExport = choice;
    if (m_store) {
        choice.remember(*m_store);
        saveSettings();
    }
}

void PreviewWindow::resetSettings()
{
    if (!m_store
        || !m_dialogs.question(m_lexicon.getItem(Lexicon::Warning),
            tr("Zapomenout všechna zapamatovaná nastavení náhledu a exportů (volby exportů, "
               "přiblížení)? Posun tisku a kalibrace tiskáren zůstanou."),
            Dialogs::Icon::Question, false))
        return;
    // A printer's correction was measured on paper: it is no preference of the preview.
    const QVariantMap calibrations = m_store->group(PrinterCalibrations::group());
    m_store->reset();
    m_store->setGroup(PrinterCalibrations::group(), calibrations);
    m_lastExport.reset();
    saveSettings();
}

void PreviewWindow::setSendMail(std::function<void(QWidget *parent)> send)
{
    m_sendMail = std::move(send);
    // The action named emailAction must already exist among the window's children. An empty
    // function disables it.
    findChild<QAction *>(QStringLiteral("emailAction"))->setEnabled(bool(m_sendMail));
}

void PreviewWindow::sendByMail()
{
    if (m_sendMail)
        m_sendMail(this);
}

// The object names let setSettingsStore, applyButtons and tests find the actions by name.
QMenu *PreviewWindow::buildToolsMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("toolsMenu"));
    connect(menu->addAction(tr("Vzhled stránky…")), &QAction::triggered, this,
        &PreviewWindow::pageSetup);
    QMenu *settings = menu->addMenu(tr("Nastavení exportu"));
    settings->setObjectName(QStringLiteral("exportSettingsMenu"));
    for (const ExportFormats::Info &info : ExportFormats::all()) {
        QAction *action = settings->addAction(info.name + QStringLiteral("…"));
        action->setObjectName(QStringLiteral("exportSettings.") + info.extension);
        connect(action, &QAction::triggered, this,
            [this, format = info.format] { exportSettings(format); });
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(tr("Obnovit výchozí nastavení…"));
    reset->setObjectName(QStringLiteral("resetSettingsAction"));
    reset->setEnabled(false); // until there is a store to reset
    connect(reset, &QAction::triggered, this, &PreviewWindow::resetSettings);
    return menu;
}

// 0xFFF sets bits 0 to 11, and clearing bit 9 gives 0xDFF (3583). Bits 12 to 14 stay clear, so
// close, full screen and e-mail are shown.
int PreviewWindow::programButtons()
{
    // pbPrint … pbTools (bits 0 to 8), pbNavigator (10), pbExportQuick (11): all but pbEdit (9).
    return 0xFFF & ~(1 << 9);
}

void PreviewWindow::applyButtons(int mask)
{
    // The bits in the order of PreviewOptions.Buttons in templates. pbEdit (9) and the bits of
    // copying, pasting and selecting (15 and up) have no button here.
    enum Bit {
        Print = 0,
        Load,
        Save,
        Export,
        Zoom,
        Find,
        Outline,
        PageSetup,
        Tools,
        Edit,
        Navigator,
        ExportQuick,
        NoClose,
        NoFullScreen,
        NoEmail
    };
    // For example, with mask 0xDFF, on(9) is false and on(10) is true.
    const auto on = [mask](int bit) { return (mask >> bit & 1) != 0; };
    // A widget on a toolbar is hidden by hiding the action the toolbar holds for it, so both
    // toolbars are searched. An object found in neither, or a null from a failed name lookup,
    // changes nothing.
    const auto show = [this](QObject *object, bool visible) {
        QWidget *widget = qobject_cast<QWidget *>(object);
        for (QToolBar *bar : { m_toolBar, m_pageBar })
            for (QAction *action : bar->actions())
                if (action == object || (widget && bar->widgetForAction(action) == widget))
                    action->setVisible(visible);
    };
    const auto action
        = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    show(action("printAction"), on(Print));
    show(action("openAction"), on(Load));
    show(action("saveAction"), on(Save));
    show(m_exportButton, on(Export));
    show(m_zoom, on(Zoom));
    show(action("findAction"), on(Find));
    show(action("outlineAction"), on(Outline));
    show(action("pageSetupAction"), on(PageSetup));
    show(m_toolsButton, on(Tools));
    for (const char *name :
        { "firstPageAction", "previousPageAction", "nextPageAction", "lastPageAction" })
        show(action(name), on(Navigator));
    show(m_pageNumber, on(Navigator));
    show(m_pageTotal, on(Navigator));
    show(m_quickExportButton, on(ExportQuick));
    // Bits 12 to 14 work the other way round: a set bit hides the button.
    show(action("closeAction"), !on(NoClose));
    show(action("fullScreenAction"), !on(NoFullScreen));
    show(action("emailAction"), !on(NoEmail));
}
