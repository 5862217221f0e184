/*
 * Runs one e-mail sending at a time. start writes the attachment into a fresh temporary folder on
 * the calling thread, then hands MailSender::send to a worker through QtConcurrent. The watcher's
 * finished signal brings the worker's result back to finish. Early failures and cancels also end
 * in finish, but queued, so finished() never fires from inside start. finish drops the folder and
 * clears the running flag before it emits, so a slot connected to finished() may start again.
 */
#include "mailsending.h"

#include "exportformats.h"
#include "mailsender.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

MailSending::MailSending(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this,
        [this] { finish(m_watcher.result()); });
}

MailSending::~MailSending()
{
    cancel();
    // The worker reads the attachment files inside m_folder, so it has to end here, in the
    // destructor body, before the members (and with them the folder) are destroyed.
    m_watcher.waitForFinished();
}

bool MailSending::start(
    const PreparedReport &report, const MailSettings &settings, const ExportProgress &progress)
{
    if (isRunning())
        return false;
    m_running = true;
    m_progress = progress;
    // Returning true means the work counts as started even when it ends at once; the caller learns
    // how it ended only through finished(), after start has returned.
    const auto finishLater = [this](const Outcome &outcome) {
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
        return true;
    };

    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return finishLater(Outcome::failed(
            tr("Dočasnou složku pro přílohu nelze vytvořit: %1").arg(m_folder->errorString())));
    // The attachment's name is what the recipient sees; a plain name travels best.
    const QString path = QDir(m_folder->path())
                             .filePath(QStringLiteral("stitky.")
                                 + ExportFormats::info(settings.format).extension);
    const ExportResult attachment = ExportFormats::write(settings.format, report, path, progress);
    if (attachment.wasCancelled())
        return finishLater(Outcome::cancelled(MailSender::cancelledText()));
    if (!attachment.ok())
        return finishLater(attachment.outcome);

    const ExportProgress cancel = m_progress;
    m_watcher.setFuture(QtConcurrent::run([settings, files = attachment.files, cancel] {
        return MailSender::send(settings, files, cancel);
    }));
    return true;
}

void MailSending::finish(const Outcome &outcome)
{
    m_folder.reset();
    m_running = false;
    emit finished(outcome);
}

void MailSending::cancel()
{
    m_progress.cancel();
}

bool MailSending::isRunning() const
{
    return m_running;
}
