// Printing only what changed: the grid's filter of items worth a new label, its count in the
// status bar, the offer after an import, the print choice and the labels' history.
#include "mainwindow.h"

#include "dialogs.h"
#include "filelistbox.h"
#include "labelhistory.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listgrid.h"
#include "listmodel.h"
#include "liststore.h"
#include "templateerror.h"
#include "templatefields.h"
#include "templatereader.h"
#include "uitext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace {

// tiskcb's items.
enum PrintChoice { WholeList = 0, SelectedRows = 1, ChangedOnly = 2 };

} // namespace

int MainWindow::comparedTexts() const
{
    const QString path = flb1->fileName();
    if (path.isEmpty())
        return ComparedTexts::All;
    try {
        return TemplateFields::usedTexts(TemplateReader::load(path));
    } catch (const TemplateError &) {
        return ComparedTexts::All; // printing it will say what is wrong with it
    }
}

void MainWindow::zmenenechbClick()
{
    const bool on = zmenenechb->isChecked();
    m_view->setChangedOnly(on, comparedTexts());
    // The print choice says what the grid shows, so that printing does not undo the filter the
    // user just set: "only changed" with it, the whole list without it (a choice of selected
    // rows stays).
    if (on && tiskcb->currentIndex() == WholeList)
        tiskcb->setCurrentIndex(ChangedOnly);
    else if (!on && tiskcb->currentIndex() == ChangedOnly)
        tiskcb->setCurrentIndex(WholeList);
}

void MainWindow::showChangedCount()
{
    if (!m_view->changedOnly()) {
        zmenenel->hide();
        return;
    }
    const int total = m_store->isOpen() ? m_store->countRows() : 0;
    const int noCode = m_view->noCodeCount();
    zmenenel->setText(noCode > 0 ? uiText("changed.statusNoCode")
                                       .arg(m_view->rowCount())
                                       .arg(total)
                                       .arg(m_view->newCount())
                                       .arg(noCode)
                                 : uiText("changed.status")
                                       .arg(m_view->rowCount())
                                       .arg(total)
                                       .arg(m_view->newCount()));
    // Why items without a code always show, for whoever wonders.
    zmenenel->setToolTip(noCode > 0 ? uiText("changed.noCodeNote") : QString());
    zmenenel->show();
}

void MainWindow::offerChanged(qint64 insertedBefore)
{
    if (m_store->insertedRows() == insertedBefore || zmenenechb->isChecked() || !m_store->isOpen())
        return;
    // Before the first print every item would count as changed: nothing worth offering.
    const LabelHistory history(*m_store);
    if (history.count() == 0)
        return;
    const qsizetype changed = history.changedItems(comparedTexts()).size();
    if (changed == 0)
        return;
    if (m_dialogs.question(m_lexicon.getItem(Lexicon::Question),
            uiText("changed.offer").arg(changed), Dialogs::Icon::Question, true))
        zmenenechb->setChecked(true);
}

void MainWindow::vymazathistorii1Click()
{
    if (!m_dialogs.question(m_lexicon.getItem(Lexicon::Question), uiText("changed.clearQuestion"),
            Dialogs::Icon::Question, false))
        return;
    LabelHistory(*m_store).clear();
    if (m_view->changedOnly())
        m_view->refresh();
    showNote(uiText("changed.historyCleared"));
}

std::optional<QVector<int>> MainWindow::rowsToPrint()
{
    // The choice shows in the grid: the whole list without the filter, only the changed items
    // with it; the labels print what the grid shows.
    const int choice = tiskcb->currentIndex();
    if (choice == WholeList && zmenenechb->isChecked())
        zmenenechb->setChecked(false);
    if (choice == ChangedOnly) {
        if (zmenenechb->isChecked())
            m_view->refresh(); // compared with the template chosen now
        else
            zmenenechb->setChecked(true);
        if (m_view->rowCount() == 0) {
            m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
                uiText("print.nothingChanged"), Dialogs::Icon::Information);
            return std::nullopt;
        }
    }
    QVector<int> rows;
    if (choice == SelectedRows) {
        for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        if (rows.isEmpty()) {
            m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
                uiText("print.noSelection"), Dialogs::Icon::Information);
            return std::nullopt;
        }
        return rows;
    }
    for (int row = 0; row < m_view->rowCount(); ++row)
        rows.append(row);
    return rows;
}

void MainWindow::recordPrinted(const QVector<int> &ids, const QString &templatePath)
{
    try {
        LabelHistory(*m_store).record(
            ids, QFileInfo(templatePath).fileName(), QDateTime::currentDateTime());
    } catch (const StoreError &error) {
        // The labels are out; a list the user may not write to keeps no history.
        showNote(uiText("changed.notRecorded").arg(error.text()));
        return;
    }
    if (m_view->changedOnly())
        m_view->refresh();
}
