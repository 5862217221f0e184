#pragma once

#include <QString>

class Dialogs;
class Lexicon;

// The two start-up steps of the update that run before anything else of start-up.

// Start-up step 1. When the running executable is the downloaded "lemmika" (the exact name,
// letter case included), it puts a copy of itself in place of "lemmik" in the program folder,
// starts "lemmik" and returns true: start-up must end without showing the window. A failed copy
// is reported under the caption "chyba" before "lemmik" starts. The copy is written beside "lemmik"
// and renamed into place, so a failure leaves the old "lemmik" working; it is then started all the
// same. While the previous run still holds "lemmik" (on Windows), the copy is retried for up to
// waitMs. programFolder ends with "/". Under any other name nothing happens.
bool handOverUpdate(const QString &executablePath, const QString &programFolder, Dialogs &dialogs,
    const Lexicon &lexicon, int waitMs = 5000);

// Start-up step 2: removes a left-over "lemmika" from the program folder; failures are ignored.
void removeLeftoverUpdate(const QString &programFolder);
