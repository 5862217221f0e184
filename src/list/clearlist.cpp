#include "clearlist.h"

#include "dialogs.h"
#include "lexicon.h"
#include "liststore.h"
#include "listmodel.h"

bool clearList(
    ListStore &store, const ListModel &view, Dialogs &dialogs, const Lexicon &lexicon, bool dotaz)
{
    if (dotaz) {
        const QString nazev = view.field(view.currentRow(), ItemField::Nazev).toString();
        const QString text = lexicon.getItem(Lexicon::DeletePreviousItems) + QLatin1Char(' ')
            + nazev + QStringLiteral("..... ?");
        if (!dialogs.question(QStringLiteral("dotaz"), text, Dialogs::Icon::Question, false))
            return false;
    }
    store.clearAll();
    return true;
}
