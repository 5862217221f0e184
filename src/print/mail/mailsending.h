#pragma once

#include "mailsettings.h"
#include "outcome.h"
#include "preparedreport.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>

// Makes the attachment of a prepared report and sends it by e-mail on a worker thread, so that
// the window stays responsive; the attachment is written into a temporary folder that is gone
// when the work ends. The prepared report must stay unchanged until finished() is emitted.
class MailSending : public QObject
{
    Q_OBJECT

public:
    explicit MailSending(QObject *parent = nullptr);
    // Cancels work still running and waits for it.
    ~MailSending() override;

    // Starts the work; false (and nothing starts) while earlier work is still running.
    bool start(const PreparedReport &report, const MailSettings &settings);
    // Asks running work to stop; it then finishes with MailSender::cancelledText().
    void cancel();
    bool isRunning() const;
    bool wasCancelled() const { return m_cancel->load(); }

    // Makes the attachment and sends it, on the calling thread.
    static Outcome run(
        const PreparedReport &report, const MailSettings &settings, const std::atomic_bool *cancel);

signals:
    void finished(const Outcome &outcome);

private:
    QFutureWatcher<Outcome> m_watcher;
    std::shared_ptr<std::atomic_bool> m_cancel;
};
