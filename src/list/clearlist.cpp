#include "clearlist.h"

#include "dialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"

bool confirmClearList(const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon)
{
    const QString nazev = view.field(view.currentRow(), ItemField::Nazev).toString();
    const QString text = lexicon.getItem(Lexicon::DeletePreviousItems) + QLatin1Char(' ') + nazev
        + QStringLiteral("..... ?");
    return dialogs.question(QStringLiteral("dotaz"), text, Dialogs::Icon::Question, false);
}

bool clearList(
    ListStore &store, const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon, bool dotaz)
{
    if (dotaz && !confirmClearList(view, dialogs, lexicon))
        return false;
    store.clearAll();
    return true;
}
