/*
 * Runs the list editor's actions: reads the editor's fields into an Item, writes rows through
 * ListStore, then reopens ListModel and puts the cursor back. DBGrid1DblClick loads a row, putting
 * its id into idl and its version, when the store gives one, into m_loadedVersion. enterPressed
 * and ulozitbClick take a number in idl to mean that a row is loaded, so they save it rather than
 * add. A save succeeds only against the loaded version; otherwise resolveConflict asks the user
 * which values win.
 */
#include "listeditor.h"

#include "clearlist.h"
#include "dialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "memoedit.h"
#include "trimmed.h"
#include "uitext.h"

#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include <set>

ListEditor::ListEditor(ListStore &store, ListModel &view, Dialogs &dialogs, const Lexicon &lexicon,
    const ListEditorControls &controls)
    : m_store(store)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_c(controls)
{ }

Item ListEditor::editorItem() const
{
    Item item;
    item.kod = trimmedText(m_c.kodle->text());
    item.nazev = trimmedText(m_c.nazevle->text());
    item.cena = m_c.cenajvspine->value();
    item.text1 = trimmedText(m_c.text1le->text());
    item.text2 = trimmedText(m_c.text2le->text());
    item.text3 = trimmedText(m_c.text3le->text());
    item.text4 = trimmedText(m_c.text4le->text());
    item.text5 = trimmedText(m_c.text5re->memo());
    return item;
}

void ListEditor::pridatbClick()
{
    m_c.idl->clear();
    // Adding leaves no row loaded, so the next Enter adds again instead of saving over an older
    // row.
    m_loadedVersion.reset();

    const QString special = m_c.specznakle->text();
    const QString typedCode = m_c.kodle->text();
    Item item = editorItem();
    // An empty code gives an empty kods; otherwise the code is wrapped in the special character,
    // e.g. "*" and "123" give "*123*".
    item.kods = typedCode.isEmpty() ? QString("") : special + typedCode + special;

    // The cursor row is noted before inserting so it can be restored after reopen; with no current
    // row, row 0 is used.
    const int notedRow = m_view.currentRow() >= 0 ? m_view.currentRow() : 0;
    const int copies = m_c.pocetspin->value();
    // All copies are inserted in one batch: with pocetspin at 3, three identical rows are added.
    m_store.batch([&] {
        for (int i = 0; i < copies; ++i)
            m_store.insertItem(item);
    });

    m_view.reopen();
    m_view.setCurrentRow(notedRow);

    // The count is kept for the next item: said at once, so 999 copies are never a surprise.
    if (showNote) {
        QString note = uiText("status.added")
                           .arg(copies)
                           .arg(item.nazev.isEmpty() ? item.kod : item.nazev);
        if (copies > 1)
            note += QLatin1Char(' ') + uiText("status.countKept").arg(copies);
        showNote(note);
    }
}

void ListEditor::DBGrid1DblClick()
{
    const int row = m_view.currentRow();
    auto text = [&](int position) { return m_view.field(row, position).toString(); };
    m_c.kodle->setText(text(ItemField::Kod));
    m_c.nazevle->setText(text(ItemField::Nazev));
    m_c.cenajvspine->setValue(m_view.field(row, ItemField::Cena).toDouble());
    m_c.text1le->setText(text(ItemField::Text1));
    m_c.text2le->setText(text(ItemField::Text2));
    m_c.text3le->setText(text(ItemField::Text3));
    m_c.text4le->setText(text(ItemField::Text4));
    m_c.text5re->setMemo(text(ItemField::Text5));
    m_c.idl->setText(text(ItemField::Id));
    // On a server another PC may change the row while it is being edited here: the version
    // loaded now tells the save whether it did.
    m_loadedVersion.reset();
    // Only a real row has a version to read; with no current row the version stays empty.
    if (row >= 0)
        m_loadedVersion = m_store.rowVersion(m_view.idAt(row));
}

void ListEditor::enterPressed()
{
    bool loaded = false;
    // Only the number matters: an empty idl fails toInt and leads to an add.
    m_c.idl->text().toInt(&loaded);
    if (loaded)
        ulozitbClick();
    else
        pridatbClick();
}

void ListEditor::ulozitbClick()
{
    bool isNumber = false;
    const int id = m_c.idl->text().toInt(&isNumber);
    if (!isNumber)
        return;

    const QString special = m_c.specznakle->text();
    Item item = editorItem();
    // Here the wrapped code is trimmed as a whole, so an empty code with "*" still gives "**".
    item.kods = trimmedText(special + m_c.kodle->text() + special);
    // resolveConflict runs only when the guarded update failed; when it also returns false,
    // nothing is reopened here.
    if (!m_store.updateItemIfUnchanged(id, item, m_loadedVersion)
        && !resolveConflict(id, item))
        return;

    m_view.reopen();
    m_view.setCurrentRow(m_view.rowOfId(id));
}

bool ListEditor::resolveConflict(int id, const Item &mine)
{
    const std::optional<int> theirs = m_store.rowVersion(id);
    // No version means the row no longer exists in the store.
    if (!theirs) {
        // Deleted at another PC: the typed values stay in the editor and can be added as new.
        m_c.idl->clear();
        m_loadedVersion.reset();
        m_dialogs.message(m_lexicon.getItem(Lexicon::Warning), uiText("server.rowDeleted"),
            Dialogs::Icon::Warning);
        m_view.reopen();
        return false;
    }
    if (m_dialogs.question(m_lexicon.getItem(Lexicon::Question),
            uiText("server.rowChanged").arg(mine.nazev), Dialogs::Icon::Question, false)) {
        // Keep mine: written over their version, which the user has now seen being replaced.
        m_loadedVersion = theirs;
        if (m_store.updateItemIfUnchanged(id, mine, m_loadedVersion))
            return true;
        // Each round takes the newest version and asks again, so it ends once a write lands or the
        // user takes theirs.
        return resolveConflict(id, mine); // changed yet again in the meantime
    }
    // Take theirs: the editor shows the row as it is now.
    m_view.reopen();
    const int row = m_view.rowOfId(id);
    m_view.setCurrentRow(row);
    if (row >= 0)
        DBGrid1DblClick();
    return false;
}

void ListEditor::vymazatpoloku1Click()
{
    if (m_view.rowCount() == 0)
        return;
    if (!m_dialogs.question(m_lexicon.getItem(Lexicon::Question),
            m_lexicon.getItem(Lexicon::DeleteSelectedItems), Dialogs::Icon::Information, false))
        return;

    // The row under the cursor is always deleted too.
    std::set<int> rows;
    if (m_view.currentRow() >= 0)
        rows.insert(m_view.currentRow());
    if (QItemSelectionModel *selection = m_c.DBGrid1->selectionModel()) {
        for (const QModelIndex &index : selection->selectedRows())
            rows.insert(index.row());
    }
    // Rows are turned into ids before any delete, so the deletes do not rely on row positions.
    QList<int> ids;
    for (int row : rows)
        ids.append(m_view.idAt(row));

    m_store.batch([&] {
        for (int id : ids)
            m_store.deleteItem(id);
    });
    m_view.reopen();
}

void ListEditor::vymazatbClick()
{
    clearList(m_store, m_view, m_dialogs, m_lexicon, true);
    // The grid is reopened whatever clearList did.
    m_view.reopen();
}
