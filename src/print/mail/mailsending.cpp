#include "mailsending.h"

#include "exportcancelled.h"
#include "mailsender.h"
#include "usererror.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

MailSending::MailSending(QObject *parent)
    : QObject(parent)
    , m_cancel(std::make_shared<std::atomic_bool>(false))
{
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this,
        [this] { emit finished(m_watcher.result()); });
}

MailSending::~MailSending()
{
    cancel();
    m_watcher.waitForFinished();
}

bool MailSending::start(const PreparedReport &report, const MailSettings &settings)
{
    if (isRunning())
        return false;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_watcher.setFuture(QtConcurrent::run(
        [&report, settings, cancel] { return run(report, settings, cancel.get()); }));
    return true;
}

void MailSending::cancel()
{
    m_cancel->store(true);
}

bool MailSending::isRunning() const
{
    return m_watcher.isRunning();
}

Outcome MailSending::run(
    const PreparedReport &report, const MailSettings &settings, const std::atomic_bool *cancel)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return Outcome::failed(
            tr("Dočasnou složku pro přílohu nelze vytvořit: %1").arg(folder.errorString()));
    const ExportFormats::Info &format = ExportFormats::info(settings.format);
    // The attachment's name is what the recipient sees; a plain name travels best.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("stitky.") + format.extension);
    QStringList files;
    try {
        files = ExportFormats::write(settings.format, report, path,
            [cancel](int, int) { return !(cancel && cancel->load()); });
    } catch (const ExportCancelled &) {
        return Outcome::failed(MailSender::cancelledText());
    } catch (const UserError &error) {
        return Outcome::failed(error.text());
    }
    return MailSender::send(settings, files, cancel);
}
