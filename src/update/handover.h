#pragma once

#include <QString>

#include <optional>

class Dialogs;
class Lexicon;

// The two start-up steps of the update that run before anything else of start-up.

// Start-up step 1. When the running executable is the downloaded "lemmika" (the exact name,
// letter case included), it puts a copy of itself in place of "lemmik" in the program folder,
// starts "lemmik" and returns the status this run must exit with: start-up must end without
// showing the window. The status is 0 when the copy took the place of "lemmik", 1 when it failed;
// a failed copy is reported under the caption "chyba" before "lemmik" starts. The copy is written
// beside "lemmik" and renamed into place, so a failure leaves the old "lemmik" working; it is then
// started all the same. While the previous run still holds "lemmik" (on Windows), the copy is
// retried for up to waitMs. programFolder ends with "/". Under any other name nothing happens and
// the result is empty.
std::optional<int> handOverUpdate(const QString &executablePath, const QString &programFolder,
    Dialogs &dialogs, const Lexicon &lexicon, int waitMs = 5000);

// Start-up step 2: removes a left-over "lemmika" and downloads that an ended run left unfinished
// from the program folder; failures are ignored.
void removeLeftoverUpdate(const QString &programFolder);
