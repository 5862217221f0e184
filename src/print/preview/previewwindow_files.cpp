// The preview's commands that leave the window: printing, saving and opening prepared labels,
// the page setup.
#include "previewwindow.h"

#include "dialogs.h"
#include "lexicon.h"
#include "pageprinter.h"
#include "pagesetupdialog.h"
#include "pageview.h"
#include "preparedfile.h"
#include "printercalibrations.h"
#include "reportsettingsstore.h"
#include "templateerror.h"
#include "templatesettings.h"
#include "usererror.h"
#include "workprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

// The wait cursor while pages are written: a long list takes a few seconds.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The page range runs from 1 to the page count, and is at least 1, so an empty document still
// gives a valid range. The dialog writes the user's choices into printer.
bool runPrintDialog(QPrinter &printer, int pageCount, int currentPage, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setFromTo(1, std::max(1, pageCount));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile
        | QAbstractPrintDialog::PrintShowPageSize);
    Q_UNUSED(currentPage);
    return dialog.exec() == QDialog::Accepted;
}

}

// Print and every export share this check and its warning text.
bool PreviewWindow::hasPagesToWrite()
{
    if (m_labels->prepared.pageCount() > 0)
        return true;
    m_dialogs.message(
        m_lexicon.getItem(Lexicon::Warning), PageExport::noPagesText(), Dialogs::Icon::Warning);
    return false;
}

// The template, the program's printer and the installed printer names decide the name. Print and
// pageSetup treat an empty result as the system default.
QString PreviewWindow::printerInUse() const
{
    return TemplateSettings::printerToUse(
        m_labels->report.get(), printOptions.Printer, QPrinterInfo::availablePrinterNames());
}

void PreviewWindow::print()
{
    if (!hasPagesToWrite())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A new QPrinter stands on the system's default printer; a template may name another one,
    // which is used when it is installed here.
    const QString name = printerInUse();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    // The print job is named like the file an export would suggest, without the folder or the
    // suffix.
    printer.setDocName(QFileInfo(suggestedPath(QStringLiteral("pdf"))).completeBaseName());
    const int pages = m_labels->prepared.pageCount();
    const bool accepted = printDialog ? printDialog(printer, pages, m_view->currentPage())
                                      : runPrintDialog(printer, pages, m_view->currentPage(), this);
    if (!accepted)
        return;
    // The braces end the busy cursor and the progress object before the outcome is shown. The
    // current page goes to PagePrinter as well.
    Outcome printed;
    {
        const BusyCursor busy;
        WorkProgress work(tr("Tisk"), this);
        printed = PagePrinter::print(
            printer, m_labels->prepared, printOptions, m_view->currentPage(), work.progress());
    }
    showOutcome(printed);
    tellWritten(printed);
}

QString PreviewWindow::suggestedPath(const QString &suffix) const
{
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const Report *report = m_labels->report.get();
    QString name = report ? QFileInfo(report->fileName).completeBaseName() : QString();
    if (name.isEmpty())
        name = tr("stitky");
    return QDir(folder).filePath(name + QLatin1Char('.') + suffix);
}

void PreviewWindow::savePrepared()
{
    const QString path = m_dialogs.saveFile(tr("Uložit připravené štítky"),
        suggestedPath(PreparedFile::suffix), tr("Připravené štítky (*.lpr)"), PreparedFile::suffix);
    if (path.isEmpty())
        return;
    // The folder is kept as soon as a name is chosen, even when saving then fails.
    m_lastFolder = QFileInfo(path).absolutePath();
    // Only TemplateError and UserError are caught and shown; the labels shown stay as they were.
    try {
        const BusyCursor busy;
        PreparedFile::save(*m_labels, path);
    } catch (const TemplateError &error) {
        showError(error.message());
    } catch (const UserError &error) {
        showError(error.text());
    }
}

void PreviewWindow::openPrepared()
{
    const QString path = m_dialogs.openFile(tr("Otevřít připravené štítky"),
        QFileInfo(suggestedPath(PreparedFile::suffix)).absolutePath(),
        tr("Připravené štítky (*.lpr)"));
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    try {
        const BusyCursor busy;
        // If loading throws, showLabels is skipped, so the labels shown and m_opened stay
        // unchanged.
        std::unique_ptr<PreparedLabels> opened = PreparedFile::load(path);
        showLabels(opened.get());
        m_opened = std::move(
            opened); // the previous file's labels go only after the view has let go of them
    } catch (const TemplateError &error) {
        showError(error.message());
    } catch (const UserError &error) {
        showError(error.text());
    }
}

void PreviewWindow::pageSetup()
{
    // The dialog gets the paper of the current page, or an empty size when there are no pages.
    const QSizeF paper = m_view->pageCount() > 0
        ? QSizeF(m_labels->prepared.pages[size_t(m_view->currentPage())].page->paperWidthMm,
            m_labels->prepared.pages[size_t(m_view->currentPage())].page->paperHeightMm)
        : QSizeF();
    // Each printer feeds its labels its own way: the offset is the one of the printer in use,
    // the same that its calibration shows.
    QString printer = printerInUse();
    if (printer.isEmpty())
        printer = defaultPrinter ? defaultPrinter() : QPrinterInfo::defaultPrinterName();
    PageSetupDialog dialog(printer, printOptions.calibrations.value(printer), paper, this);
    // Calibrations are keyed by printer name, so with no name at all the dialog still shows, but
    // nothing is kept.
    if (dialog.exec() != QDialog::Accepted || printer.isEmpty())
        return;
    // The new offset takes effect in printOptions at once and goes with it to the next print. It
    // is written to storage only when there is a store.
    printOptions.calibrations.insert(printer, dialog.calibration());
    if (m_store) {
        PrinterCalibrations::write(*m_store, printOptions.calibrations);
        saveSettings();
    }
}
