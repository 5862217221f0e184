#pragma once

#include "preparedlabels.h"
#include "printoptions.h"

#include <QDialog>
#include <functional>
#include <memory>

class Dialogs;
class Lexicon;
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
// pages. Printing and exporting show a progress window with Cancel when they take a while.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(PreparedLabels &labels, Dialogs &dialogs, const Lexicon &lexicon,
        QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Shows the print dialog on printer; false when the user cancels. Tests replace it.
    std::function<bool(QPrinter &printer, int pageCount, int currentPage)> printDialog;
    // The program's print settings; the page setup changes the offset, and a template's own
    // printer (PrintOptions.Printer) is used in place of Printer.
    PrintOptions printOptions;

    // The labels shown: the ones given, or the ones opened from a file since.
    const PreparedLabels &labels() const { return *m_labels; }
    PageView *pageView() const { return m_view; }

    // The buttons' commands, also for tests and shortcuts.
    void print();
    void openPrepared();
    void savePrepared();
    void exportPdf();
    void exportPng(bool askOptions = true);
    void quickExport(); // the last export again, asking for the file only
    void pageSetup();
    void findNext();
    void findPrevious();
    void toggleFullScreen();
    void setZoomChoice(const QString &choice); // "100 %", "Šířka stránky", "Celá stránka", "75" …

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolBar();
    QWidget *buildFindBar();
    QWidget *buildWarningsBar();
    void showWarnings(const QStringList &warnings);
    bool hasPagesToWrite(); // says so when there is nothing to print or export
    void showLabels(PreparedLabels *labels);
    void showPage(int page);
    void find(int direction);
    void showError(const QString &text);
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
    QFrame *m_warningsBar = nullptr;
    QLabel *m_warningsTitle = nullptr;
    QListWidget *m_warningsList = nullptr;
    QLineEdit *m_findText = nullptr;
    int m_hitPage = -1; // the current hit: page and index among that page's hits
    int m_hitIndex = -1;
    QString m_lastFolder;
    bool m_quickExportPng = false; // the last export wrote pictures
    int m_pngDpi = 300;
};
