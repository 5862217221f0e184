#include "dialogs.h"

Dialogs::~Dialogs() = default;

Dialogs::Choice Dialogs::questionWithCancel(const QString &caption, const QString &text)
{
    // Where a dialog cannot offer a third button, No keeps whatever was asked about unchanged.
    return question(caption, text, Icon::Question, true) ? Choice::Yes : Choice::No;
}
