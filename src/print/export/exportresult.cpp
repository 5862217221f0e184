/*
 * Runs an export and turns how it ended into an outcome: done with its files, or cancelled or
 * failed with the exception's text.
 */
#include "exportresult.h"

#include "exportcancelled.h"

ExportResult ExportResult::of(const std::function<QStringList()> &work)
{
    try {
        return { Outcome::done(), work() };
    } catch (const ExportCancelled &cancelled) {
        return { Outcome::cancelled(cancelled.text()), {} };
    } catch (const UserError &error) {
        return { Outcome::failed(error.text()), {} };
    }
}
