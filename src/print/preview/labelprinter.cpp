/*
 * Lays the label list out through a template and opens a preview of the result. flb1DblClick picks
 * the rows (all of them or a selection), may repeat each row through CopiesFromField, prepares the
 * labels, and refuses an empty or misplaced layout with a message. It then hands the labels to a
 * test hook or to showPreviewWindow. showPreviewWindow passes printOptions and the other public
 * settings into a modal PreviewWindow, and takes its printer calibrations back into printOptions
 * when the window closes.
 */
#include "labelprinter.h"

#include "copiesfromfield.h"
#include "dialogs.h"
#include "labelplaces.h"
#include "lexicon.h"
#include "listmodeldatasource.h"
#include "previewwindow.h"
#include "rowsubset.h"
#include "reportsettingsstore.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

LabelPrinter::LabelPrinter(
    const ListModel &list, Dialogs &dialogs, const Lexicon &lexicon, QWidget *parentWindow)
    : m_list(list)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_parentWindow(parentWindow)
{ }

namespace {

// Lets this class, which is not a QObject, translate its texts in the LabelPrinter context.
QString tr(const char *text)
{
    return QCoreApplication::translate("LabelPrinter", text);
}

}

QString LabelPrinter::nothingToShow(const Report &report, const DataSource &rows) const
{
    // An empty list would open a preview of blank sheets.
    if (rows.rowCount() == 0 && LabelPlaces::readsList(report))
        return tr("Seznam štítků je prázdný, není co tisknout. Přidejte položky nebo načtěte "
                  "seznam.");
    // So would a start beyond the sheet, before the labels.
    if (printOptions.startAtLabel > 1) {
        // Only a start above 1 can overrun the sheet: with 24 places, a start of 30 is refused,
        // while a template reporting 0 places is let through.
        const int places = LabelPlaces::perSheet(report);
        if (places > 0 && printOptions.startAtLabel > places)
            return tr("Na arch šablony %1 se vejde štítků: %2. „Začít od štítku“ může být 1 až "
                      "%2, ne %3.")
                .arg(QFileInfo(report.fileName).fileName())
                .arg(places)
                .arg(printOptions.startAtLabel);
    }
    return {};
}

void LabelPrinter::flb1DblClick(const QString &templatePath, const QVector<int> *rows)
{
    const ListModelDataSource whole(m_list);
    // The subset is built even without a selection, from an empty vector, but it is used only when
    // rows is given; the cast gives both branches of the conditional one type.
    const RowSubset chosen(whole, rows ? *rows : QVector<int>());
    const DataSource &list = rows ? static_cast<const DataSource &>(chosen) : whole;
    std::unique_ptr<CopiesFromField> copies;
    std::unique_ptr<PreparedLabels> labels;
    try {
        if (!printOptions.copiesField.isEmpty())
            copies = std::make_unique<CopiesFromField>(list, printOptions.copiesField);
        const DataSource &labelRows = copies ? static_cast<const DataSource &>(*copies) : list;
        // startAtLabel counts from 1, while prepare takes the number of places to skip: a start of
        // 5 skips 4, and a start of 0 or less skips none.
        labels = PreparedLabels::prepare(templatePath, labelRows, QDateTime::currentDateTime(),
            std::max(0, printOptions.startAtLabel - 1));
        // The refusal check looks at the rows before copies are added, and it is skipped when the
        // prepared labels carry no report.
        if (const QString refusal
            = labels->report ? nothingToShow(*labels->report, list) : QString();
            !refusal.isEmpty()) {
            m_dialogs.message(
                m_lexicon.getItem(Lexicon::Information), refusal, Dialogs::Icon::Information);
            return;
        }
    } catch (const TemplateError &error) {
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error), error.message(), Dialogs::Icon::Error);
        return;
    }
    // The test hook replaces the whole window step, including the hand-back of calibrations.
    if (m_showPreview)
        m_showPreview(*labels);
    else
        showPreviewWindow(*labels);
}

void LabelPrinter::showPreviewWindow(PreparedLabels &labels)
{
    PreviewWindow preview(labels, m_dialogs, m_lexicon, m_parentWindow);
    preview.printOptions = printOptions;
    preview.setSettingsStore(settingsStore);
    if (sendMail)
        preview.setSendMail(sendMail);
    if (defaultPrinter)
        preview.defaultPrinter = defaultPrinter;
    preview.labelsWritten = labelsWritten;
    if (m_runPreview) {
        m_runPreview(preview);
        // The test path also hands the calibrations back, as the modal path does after exec.
        printOptions.calibrations = preview.printOptions.calibrations;
        return;
    }
    // Without a window manager a maximised state alone leaves the window at its own size.
    if (QScreen *screen
        = m_parentWindow ? m_parentWindow->screen() : QGuiApplication::primaryScreen())
        preview.setGeometry(screen->availableGeometry());
    // Maximised, unless the user left the last preview smaller.
    const QString group = ReportSettingsStore::previewGroup();
    // Maximized defaults to true, so without a store, or with nothing stored, the preview opens
    // maximised.
    if (settingsStore && !settingsStore->boolValue(group, QStringLiteral("Maximized"), true))
        preview.resize(settingsStore->intValue(group, QStringLiteral("Width"), 1000, 400, 10000),
            settingsStore->intValue(group, QStringLiteral("Height"), 700, 300, 10000));
    else
        preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
    // The page setup's offset belongs to the printer, not to one preview: it stays for the next.
    printOptions.calibrations = preview.printOptions.calibrations;
}
