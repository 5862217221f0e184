#pragma once

#include "item.h"

#include <functional>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class MemoEdit;
class ListStore;
class ListModel;
class Dialogs;
class Lexicon;

// The controls of the labels tab that the list editor reads and fills.
struct ListEditorControls
{
    QLineEdit *kodle = nullptr;
    QLineEdit *nazevle = nullptr;
    QDoubleSpinBox *cenajvspine = nullptr;
    QLineEdit *text1le = nullptr;
    QLineEdit *text2le = nullptr;
    QLineEdit *text3le = nullptr;
    QLineEdit *text4le = nullptr;
    MemoEdit *text5re = nullptr;
    QSpinBox *pocetspin = nullptr;
    QLabel *idl = nullptr; // id of the row being edited, or nothing
    QTableView *DBGrid1 = nullptr;
    QLineEdit *specznakle = nullptr; // the special character of the settings tab
};

// Builds the list by hand: adds the editor's item as new rows, loads a row back for correction,
// saves it, deletes selected rows and clears the list. A database error is thrown (StoreError)
// and stops the handler where it happened.
class ListEditor
{
public:
    ListEditor(ListStore &store, ListModel &view, Dialogs &dialogs, const Lexicon &lexicon,
        const ListEditorControls &controls);

    void pridatbClick();
    void DBGrid1DblClick();
    void ulozitbClick();
    void vymazatpoloku1Click();
    void vymazatbClick();
    // Enter in one of the editor's one-line fields: saves the loaded row, or adds when none is.
    void enterPressed();

    // Shows a passing note in the window (what an add did, and that the count stays).
    std::function<void(const QString &)> showNote;

private:
    // The editor's fields, trimmed; kods is left for the caller to form.
    Item editorItem() const;
    // The row changed or went at another PC since it was loaded: the user chooses to keep the
    // typed values or take the row as it is now. True when the typed values were saved.
    bool resolveConflict(int id, const Item &mine);

    ListStore &m_store;
    ListModel &m_view;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    ListEditorControls m_c;
    std::optional<int> m_loadedVersion; // of the row being edited, on a server
};
