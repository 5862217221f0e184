#pragma once

#include "exportprogress.h"
#include "mailsettings.h"
#include "outcome.h"
#include "preparedreport.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// Sends a prepared report by e-mail. The attachment is written on the calling thread, the
// window's: the report reads its rows from the list, whose database connection no other thread
// may use. Only the sending runs on a worker thread, so that the window stays responsive while
// the server takes its time. The attachment lies in a temporary folder that is gone when the work
// ends.
class MailSending : public QObject
{
    Q_OBJECT

public:
    explicit MailSending(QObject *parent = nullptr);
    // Cancels a sending still running and waits for it.
    ~MailSending() override;

    // Writes the attachment, telling progress (whose Cancel stops it), and starts the sending.
    // finished() tells how it ended, also when the attachment could not be written or was
    // cancelled: then nothing is sent. False (and nothing starts) while earlier work is running.
    bool start(const PreparedReport &report, const MailSettings &settings,
        const ExportProgress &progress = {});
    // Asks the running work to stop; it then finishes cancelled, with nothing sent.
    void cancel();
    bool isRunning() const;
    bool wasCancelled() const { return m_progress.isCancelled(); }

signals:
    // Done, failed with the reason, or cancelled (MailSender::cancelledText()).
    void finished(const Outcome &outcome);

private:
    void finish(const Outcome &outcome);

    QFutureWatcher<Outcome> m_watcher;
    ExportProgress m_progress;
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_running = false;
};
