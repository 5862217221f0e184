#pragma once

#include "templateerror.h"

#include <QCoreApplication>

// The user stopped an export. Derived from TemplateError so that a caller that only knows the
// engine's errors still shows a sensible message; ExportResult turns it into a cancelled outcome,
// which the user is told as such. Nothing of the export is left on disk.
class ExportCancelled : public TemplateError
{
public:
    ExportCancelled()
        : TemplateError(QCoreApplication::translate("Export", "Export byl přerušen."))
    { }
};
