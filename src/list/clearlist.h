#pragma once

class ListStore;
class ListModel;
class Dialogs;
class Lexicon;

// Clears the list and sets the id counter back to 1. With dotaz the user is asked first (the
// question names the current row's item); answering No leaves the list as it is. Returns
// whether the list was cleared. The list view is not reopened here: callers do that when done.
bool clearList(
    ListStore &store, const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon, bool dotaz);
