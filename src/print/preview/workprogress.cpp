/*
 * Wraps a window-modal progress dialog for page-by-page work: progress() hands out a callback that
 * updates the page count and reports cancellation, and wasCanceled tells the caller afterwards.
 * The callback captures this, so it must not outlive the WorkProgress.
 */
#include "workprogress.h"

#include "titlewidth.h"

#include <QCoreApplication>
#include <QProgressDialog>

WorkProgress::WorkProgress(const QString &title, QWidget *parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent))
{
    m_dialog->setObjectName(QStringLiteral("workProgress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setLabelText(title);
    keepTitleWhole(m_dialog.get());
    m_dialog->setCancelButtonText(QCoreApplication::translate("WorkProgress", "Zrušit"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // An empty range shows a busy indicator until the first callback sets the page total.
    m_dialog->setRange(0, 0);
    m_dialog->setValue(0); // starts the clock of the minimum duration
}

WorkProgress::~WorkProgress() = default;

PageExport::Progress WorkProgress::progress()
{
    return [this](int done, int total) {
        // Example: done 3 of total 10 sets the maximum to 10 once and shows the title above a line
        // counting page 3 of 10.
        if (m_dialog->maximum() != total)
            m_dialog->setMaximum(total);
        m_dialog->setLabelText(QCoreApplication::translate("WorkProgress", "%1\nstránka %2 z %3")
                                   .arg(m_dialog->windowTitle())
                                   .arg(done)
                                   .arg(total));
        // A modal progress dialog lets the window paint and Cancel be pressed here.
        m_dialog->setValue(done);
        return !m_dialog->wasCanceled();
    };
}

bool WorkProgress::wasCanceled() const
{
    return m_dialog->wasCanceled();
}
