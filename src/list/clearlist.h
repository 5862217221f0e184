#pragma once

class ListStore;
class ListModel;
class Dialogs;
class Lexicon;

// Asks whether to delete the previous items (the question names the current row's item).
// Returns true for Yes. Nothing is changed here: an import clears the list inside its own
// transaction, so the list is never left empty when the import then fails.
bool confirmClearList(const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon);

// Clears the list and sets the id counter back to 1. With dotaz the user is asked first (the
// question names the current row's item); answering No leaves the list as it is. Returns
// whether the list was cleared. The list view is not reopened here: callers do that when done.
bool clearList(
    ListStore &store, const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon, bool dotaz);
