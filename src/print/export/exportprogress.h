#pragma once

#include "exportcancelled.h"

#include <functional>

// How far an export has come, for a progress window: called with the pages done and the pages in
// all, on the thread that called the export. Returning false cancels the export.
using ExportProgress = std::function<bool(int done, int total)>;

// Reports progress and throws ExportCancelled when the user has asked to stop.
inline void reportProgress(const ExportProgress &progress, int done, int total)
{
    if (progress && !progress(done, total))
        throw ExportCancelled();
}
