#pragma once

#include "exportformats.h"
#include "outcome.h"
#include "preparedlabels.h"
#include "printoptions.h"

#include <QDialog>
#include <functional>
#include <memory>

class Dialogs;
class ExportOptionsDialog;
struct ExportChoice;
class Lexicon;
class QMenu;
class QStatusBar;
class QToolButton;
class ReportSettingsStore;
class OutlineModel;
class PageView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPrinter;
class QSpinBox;
class QToolBar;
class QWidget;

// The preview of prepared labels: pages to look through, find text in, print, save, open and
// export. It is modal and opens maximised at 100 %. Every message and file dialog goes through
// dialogs; engine errors are shown with the caption of catalogue entry 0 and the engine's text.
// What the engine noted about the template (parts kept but not printed) shows in a bar above the
// pages. Printing and exporting show a progress window with Cancel when they take a while; a
// cancelled or failed export leaves no file, says why it failed, and the preview stays open.
// Every export format shows its options dialog first; the choices, the zoom and the page setup's
// offset per printer are remembered in the report settings store when one is set.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(PreparedLabels &labels, Dialogs &dialogs, const Lexicon &lexicon,
        QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Shows the print dialog on printer; false when the user cancels. Tests replace it.
    std::function<bool(QPrinter &printer, int pageCount, int currentPage)> printDialog;
    // The system's default printer, whose offset the page setup shows when the template names
    // no printer of its own; tests name one.
    std::function<QString()> defaultPrinter;
    // Called when the labels were printed or exported to the end (never for labels opened from a
    // file, a cancelled or a failed print or export): the program keeps what they showed.
    std::function<void()> labelsWritten;
    // The program's print settings; the page setup changes the offset, and a template's own
    // printer (PrintOptions.Printer) is used in place of Printer.
    PrintOptions printOptions;

    // Shows the options dialog of an export; false when the user cancels. Tests replace it.
    std::function<bool(ExportOptionsDialog &dialog)> optionsDialog;
    // What the e-mail button does (the mail dialog, with this window as its parent); until it is
    // set the button is disabled.
    void setSendMail(std::function<void(QWidget *parent)> send);

    // The store the preview remembers its state, the export options and the print offset in;
    // nothing is remembered without one. Takes every printer's correction (the offset the page
    // setup shows) and the zoom (where the template sets none) from it at once.
    void setSettingsStore(ReportSettingsStore *store);

    // The buttons a template's PreviewOptions.Buttons shows, as the bits of that mask; the
    // program's own choice when the template has none: every button but editing.
    static int programButtons();

    // The labels shown: the ones given, or the ones opened from a file since.
    const PreparedLabels &labels() const { return *m_labels; }
    PageView *pageView() const { return m_view; }

    // The buttons' commands, also for tests and shortcuts.
    void print();
    void openPrepared();
    void savePrepared();
    // Exports in format: its options dialog (when askOptions), the file, the work with progress.
    void exportAs(ExportFormats::Format format, bool askOptions = true);
    void exportPdf() { exportAs(ExportFormats::Format::Pdf); }
    void exportPng(bool askOptions = true) { exportAs(ExportFormats::Format::Png, askOptions); }
    void quickExport(); // the last export again, asking for the file only
    void pageSetup();
    void exportSettings(ExportFormats::Format format); // the options dialog alone, remembered
    void resetSettings(); // forgets every remembered choice, after asking
    void sendByMail();
    void findNext();
    void findPrevious();
    void toggleFullScreen();
    void setZoomChoice(const QString &choice); // "100 %", "Šířka stránky", "Celá stránka", "75" …

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildToolBar();
    QMenu *buildToolsMenu();
    void applyButtons(int mask);
    void applyRememberedZoom();
    QString printerInUse() const;
    bool askOptions(ExportChoice &choice);
    void saveSettings();
    QWidget *buildFindBar();
    QWidget *buildWarningsBar();
    void showWarnings(const QStringList &warnings);
    bool hasPagesToWrite(); // says so when there is nothing to print or export
    void showLabels(PreparedLabels *labels);
    void showPage(int page);
    void find(int direction);
    void showError(const QString &text);
    // Tells how a print or an export ended: nothing when done, the reason when it was cancelled
    // or failed.
    void showOutcome(const Outcome &outcome);
    // Tells labelsWritten when the labels shown are the ones given and they were written.
    void tellWritten(const Outcome &outcome);
    QString suggestedPath(const QString &suffix) const;

    PreparedLabels *m_labels;
    std::unique_ptr<PreparedLabels> m_opened; // labels read from a saved file
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;

    QToolBar *m_toolBar = nullptr;
    QToolBar *m_pageBar = nullptr;
    PageView *m_view = nullptr;
    QListView *m_outline = nullptr;
    OutlineModel *m_outlineModel = nullptr;
    QComboBox *m_zoom = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageTotal = nullptr;
    QWidget *m_findBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QFrame *m_warningsBar = nullptr;
    QLabel *m_warningsTitle = nullptr;
    QListWidget *m_warningsList = nullptr;
    QLineEdit *m_findText = nullptr;
    int m_hitPage = -1; // the current hit: page and index among that page's hits
    int m_hitIndex = -1;
    QString m_lastFolder;
    ReportSettingsStore *m_store = nullptr;
    std::function<void(QWidget *parent)> m_sendMail;
    // The last export's choices, for the quick export; PDF with its defaults before any.
    std::unique_ptr<ExportChoice> m_lastExport;
    QToolButton *m_exportButton = nullptr;
    QToolButton *m_quickExportButton = nullptr;
    QToolButton *m_toolsButton = nullptr;
};
