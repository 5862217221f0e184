#include "clearlist.h"

#include "dialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "uitext.h"

bool confirmClearList(const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon)
{
    // The question says how many items go: the whole list, not the one under the cursor.
    QString text = lexicon.getItem(Lexicon::DeletePreviousItems);
    if (const int count = view.rowCount(); count > 0)
        text += QLatin1Char('\n') + uiText("clearList.count", count);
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
