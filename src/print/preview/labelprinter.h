#pragma once

#include "preparedlabels.h"
#include "printoptions.h"

#include <QString>
#include <QVector>
#include <functional>

class DataSource;
class PreviewWindow;
class Dialogs;
class Lexicon;
class ListModel;
class QWidget;
class ReportSettingsStore;

// Prints the label list through a template: what a double-click on the template list flb1 does.
// The template is laid out over the whole list in the grid's current order and the preview
// opens, modal, maximised, at 100 %. An engine error (an unreadable template, a data set that
// does not exist) is shown with catalogue entry 0 as the caption and the engine's own text; the
// list is never changed.
class LabelPrinter
{
public:
    // Shows prepared labels and returns when the user is done with them.
    using ShowPreview = std::function<void(PreparedLabels &labels)>;

    LabelPrinter(const ListModel &list, Dialogs &dialogs, const Lexicon &lexicon,
        QWidget *parentWindow = nullptr);

    // templatePath: flb1's FileName, the selected template's full path, or empty for none.
    // rows: the rows of the list to print, in their order (the selection); none: every row.
    void flb1DblClick(const QString &templatePath, const QVector<int> *rows = nullptr);

    // Tests put a preview here that records the pages instead of opening a window.
    void setShowPreview(ShowPreview showPreview) { m_showPreview = std::move(showPreview); }
    // Tests drive the preview window here instead of running it modal.
    void setRunPreview(std::function<void(PreviewWindow &)> run) { m_runPreview = std::move(run); }

    // Called with the labels' rows when a preview printed or exported them to the end.
    std::function<void()> labelsWritten;

    // The print settings of every preview; the offset set in a preview's page setup (the
    // printer's calibration) is kept here for the next one. Where the labels start on the first
    // sheet and how many each row gets are used when the labels are laid out, before the
    // preview opens.
    PrintOptions printOptions;
    // Where every preview remembers its state, the export options and the offset per printer;
    // none: nothing is remembered beyond printOptions.
    ReportSettingsStore *settingsStore = nullptr;
    // The preview's e-mail button: opens the mail dialog over the preview given.
    std::function<void(QWidget *parent)> sendMail;
    // The system's default printer for the previews' page setup; tests name one.
    std::function<QString()> defaultPrinter;

private:
    void showPreviewWindow(PreparedLabels &labels);
    // Why the labels are not worth a preview (an empty list, a start beyond the sheet), else
    // nothing.
    QString nothingToShow(const Report &report, const DataSource &list) const;

    const ListModel &m_list;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    QWidget *m_parentWindow;
    ShowPreview m_showPreview;
    std::function<void(PreviewWindow &)> m_runPreview;
};
