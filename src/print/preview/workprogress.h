#pragma once

#include "pageexport.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a print or an export: it shows itself only when the work takes longer
// than half a second, counts the pages and offers Cancel. The work asks progress() after each
// page and stops when it answers false.
class WorkProgress
{
public:
    WorkProgress(const QString &title, QWidget *parent);
    ~WorkProgress();

    PageExport::Progress progress();
    bool wasCanceled() const;
    // The dialog, for tests that press its Cancel.
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
