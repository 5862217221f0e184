#pragma once

#include "outcome.h"

#include <QStringList>
#include <functional>

// How an export ended, for the window, the command line and the e-mail alike: done with the
// files it wrote, cancelled by the user (nothing written, no earlier file touched), or failed
// with the reason in the program's words.
struct [[nodiscard]] ExportResult
{
    Outcome outcome;
    QStringList files; // the files written, in order; none unless done

    bool ok() const { return outcome.ok(); }
    bool wasCancelled() const { return outcome.wasCancelled(); }
    const QString &reason() const { return outcome.reason(); }

    // Runs an export that returns its files and throws ExportCancelled or a UserError, and says
    // how it ended.
    static ExportResult of(const std::function<QStringList()> &work);
};
