/*
 * Sends one message with its attachments over SMTP, using the libcurl functions that CurlCalls
 * loads while the program runs. send() builds an easy handle and sets the URL, login, envelope,
 * time limits, callbacks and headers. The MIME body holds a plain-text part plus one base64 part
 * per file. The whole exchange then runs in one blocking easy_perform. Two callbacks watch it:
 * onProgress aborts it when the ExportProgress is cancelled, and onDebug collects the server's
 * reply lines into a Transfer. After a failure, the result code, libcurl's error buffer and those
 * replies become a single Outcome for the user.
 */
#include "mailsender.h"

#include "curlcalls.h"
#include "mailheaders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

struct Transfer
{
    const ExportProgress *progress = nullptr;
    // The server's first refusal (4xx, 5xx), else its last answer: what the user is told. The
    // last answer alone would be the goodbye to the QUIT that follows a refusal.
    QByteArray refusal;
    QByteArray lastReply;
    QByteArray reply() const { return refusal.isEmpty() ? lastReply : refusal; }
};

// libcurl calls this repeatedly during the transfer. A non-zero return aborts the transfer with
// CURLE_ABORTED_BY_CALLBACK, which send() reports as cancelled; the byte counts are ignored.
int onProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *transfer = static_cast<Transfer *>(data);
    return transfer->progress->isCancelled() ? 1 : 0;
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // With CURLOPT_VERBOSE set, CURLINFO_HEADER_IN carries the server's response lines.
    if (type == CURLINFO_HEADER_IN) {
        // data is not NUL-terminated, so size bounds the copy; trimmed() drops the trailing CR LF.
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
        auto *transfer = static_cast<Transfer *>(user);
        if (!line.isEmpty())
            transfer->lastReply = line;
        if (transfer->refusal.isEmpty() && (line.startsWith('4') || line.startsWith('5')))
            transfer->refusal = line;
    }
    return 0;
}

// The type is chosen by file suffix, ignoring case; an unknown suffix gets the generic binary
// type.
const char *mediaType(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"pdf")
        return "application/pdf";
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "image/jpeg";
    if (suffix == u"html" || suffix == u"htm")
        return "text/html";
    if (suffix == u"csv")
        return "text/csv";
    if (suffix == u"xlsx")
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (suffix == u"xml")
        return "application/xml";
    if (suffix == u"docx")
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    return "application/octet-stream";
}

// One deleter serves all three libcurl resources, chosen by overload. Each call goes through the
// loaded table, because the functions are not linked in.
struct CurlDeleter
{
    const CurlCalls *curl;
    void operator()(CURL *handle) const { curl->easy_cleanup(handle); }
    void operator()(curl_mime *mime) const { curl->mime_free(mime); }
    void operator()(curl_slist *list) const { curl->slist_free_all(list); }
};

} // namespace

QString MailSender::cancelledText()
{
    return tr("Odesílání bylo přerušeno.");
}

Outcome MailSender::send(
    const MailSettings &settings, const QStringList &attachments, const ExportProgress &progress)
{
    // Checked before the library is loaded, so a cancel during the attachment's writing ends here
    // without touching libcurl.
    if (progress.isCancelled())
        return Outcome::cancelled(cancelledText());
    QString loadError;
    const CurlCalls *c = CurlCalls::get(&loadError);
    if (!c)
        return Outcome::failed(
            tr("Zprávu nelze odeslat: knihovnu pro poštu nelze načíst (%1).").arg(loadError));
    const CurlDeleter deleter { c };
    std::unique_ptr<CURL, CurlDeleter> curl(c->easy_init(), deleter);
    if (!curl)
        return Outcome::failed(tr("Zprávu nelze odeslat: knihovnu pro poštu nelze spustit."));
    CURL *handle = curl.get();

    const bool tls = settings.security == MailSettings::Security::Tls;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                   settings.server.trimmed())
                               .arg(settings.port)
                               .toUtf8();
    c->easy_setopt(handle, CURLOPT_URL, url.constData());
    // STARTTLS keeps the plain smtp URL, but CURLUSESSL_ALL makes libcurl upgrade the connection
    // or fail with CURLE_USE_SSL_FAILED instead of sending in the clear.
    if (settings.security == MailSettings::Security::StartTls)
        c->easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // Login is sent only when a user is entered; an empty user means no authentication.
    if (!settings.user.isEmpty()) {
        c->easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        c->easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }

    // The envelope sender is only the angle address; display names go into the headers alone.
    const QByteArray from = MailHeaders::address(settings.from);
    c->easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, CurlDeleter> recipients(nullptr, deleter);
    QList<QByteArray> recipientTexts;
    QList<QByteArray> recipientMailboxes;
    for (const QString &recipient : settings.recipients()) {
        recipientTexts.append(MailHeaders::address(recipient));
        recipientMailboxes.append(MailHeaders::mailbox(recipient));
    }
    // Each append passes the current list in and takes the returned head back, so the unique_ptr
    // owns the list throughout.
    for (const QByteArray &recipient : recipientTexts)
        recipients.reset(c->slist_append(recipients.release(), recipient.constData()));
    c->easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    // The time limit is for the server's answers and for a stalled transfer, not for the whole
    // message: a large attachment on a slow line may take longer and still arrive.
    const long limit = settings.timeoutSeconds;
    c->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limit);
    c->easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, limit);
    // A rate below one byte per second for the limit's seconds counts as a stalled transfer and
    // ends it with CURLE_OPERATION_TIMEDOUT.
    c->easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c->easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limit);

    Transfer transfer;
    transfer.progress = &progress;
    // libcurl calls the progress callback only when NOPROGRESS is 0, so without it Cancel could
    // not stop a send.
    c->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    c->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    c->easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Verbose mode is what makes libcurl call onDebug, which collects the server's replies.
    c->easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    c->easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
    c->easy_setopt(handle, CURLOPT_DEBUGDATA, &transfer);
    // Keeps libcurl from using signals for its timeouts, as libcurl requires when it runs outside
    // the main thread.
    c->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes its detailed message here. Zeroing the buffer first makes an empty first byte
    // mean libcurl wrote nothing.
    char errorText[CURL_ERROR_SIZE] = {};
    c->easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    std::unique_ptr<curl_slist, CurlDeleter> headers(nullptr, deleter);
    const QList<QByteArray> headerLines {
        "Date: " + MailHeaders::date(QDateTime::currentDateTime()),
        "From: " + MailHeaders::mailbox(settings.from),
        "To: " + recipientMailboxes.join(", "),
        "Subject: " + MailHeaders::text(settings.subject),
        "Message-ID: " + MailHeaders::messageId(settings.from),
    };
    for (const QByteArray &line : headerLines)
        headers.reset(c->slist_append(headers.release(), line.constData()));
    c->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    // The mime is declared after curl, so it is destroyed first. The slists also outlive perform,
    // because their unique_ptrs last until the function returns.
    std::unique_ptr<curl_mime, CurlDeleter> mime(c->mime_init(handle), deleter);
    curl_mimepart *body = c->mime_addpart(mime.get());
    const QByteArray text = MailHeaders::bodyText(settings.text);
    c->mime_data(body, text.constData(), size_t(text.size()));
    c->mime_type(body, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the UTF-8 body in 7-bit lines.
    c->mime_encoder(body, "quoted-printable");
    for (const QString &file : attachments) {
        curl_mimepart *part = c->mime_addpart(mime.get());
        // encodeName gives the path in the file system's encoding; libcurl reads the file during
        // perform.
        c->mime_filedata(part, QFile::encodeName(file).constData());
        // Only the file name, without its folder, goes into the message.
        c->mime_filename(part, QFileInfo(file).fileName().toUtf8().constData());
        c->mime_type(part, mediaType(file));
        c->mime_encoder(part, "base64");
    }
    c->easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    // Blocks until the exchange succeeds, fails or is aborted by onProgress.
    const CURLcode result = c->easy_perform(handle);
    if (result == CURLE_OK)
        return Outcome::done();

    const QString server = settings.server.trimmed();
    // The server's first refusal, or its last line when it refused nothing.
    const QString reply = QString::fromUtf8(transfer.reply());
    // Uses libcurl's error buffer when it was filled, else the generic text for the result code.
    const QString detail = errorText[0] ? QString::fromUtf8(errorText)
                                        : QString::fromUtf8(c->easy_strerror(result));
    const QByteArray failed = QByteArray(errorText);
    // Codes with a clear cause get their own message; every other code falls through to the text
    // checks below.
    switch (result) {
    case CURLE_ABORTED_BY_CALLBACK:
        return Outcome::cancelled(cancelledText());
    case CURLE_COULDNT_RESOLVE_HOST:
        return Outcome::failed(tr("Server SMTP %1 nebyl nalezen.").arg(server));
    case CURLE_COULDNT_CONNECT:
        return Outcome::failed(tr("Server SMTP %1 (port %2) není dostupný: %3")
                                   .arg(server, QString::number(settings.port), detail));
    case CURLE_OPERATION_TIMEDOUT:
        return Outcome::failed(tr("Server SMTP %1 neodpověděl do %2 s.")
                                   .arg(server, QString::number(settings.timeoutSeconds)));
    case CURLE_LOGIN_DENIED:
        return Outcome::failed(tr("Server SMTP %1 odmítl přihlášení uživatele %2. Odpověď "
                                  "serveru: %3")
                                   .arg(server, settings.user, reply));
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return Outcome::failed(
            tr("Zabezpečené spojení se serverem SMTP %1 nelze navázat: %2").arg(server, detail));
    default:
        break;
    }
    // A refused recipient or sender is recognised by the start of libcurl's own error text. A
    // single recipient is named as typed; several are listed from recipients().
    if (failed.startsWith("RCPT failed"))
        return Outcome::failed(
            tr("Server SMTP odmítl příjemce %1. Odpověď serveru: %2")
                .arg(recipientTexts.size() == 1 ? settings.to.trimmed()
                                                : settings.recipients().join(QStringLiteral(", ")),
                    reply));
    if (failed.startsWith("MAIL failed"))
        return Outcome::failed(tr("Server SMTP odmítl odesílatele %1. Odpověď serveru: %2")
                                   .arg(settings.from.trimmed(), reply));
    // An attachment that cannot be read during the transfer ends up here.
    if (result == CURLE_READ_ERROR || result == CURLE_FILE_COULDNT_READ_FILE)
        return Outcome::failed(tr("Přílohu zprávy nelze přečíst: %1").arg(detail));
    // Any other failure shows libcurl's detail, with the server's reply in brackets when there was
    // one.
    return Outcome::failed(
        tr("Zprávu se nepodařilo odeslat: %1")
            .arg(reply.isEmpty() ? detail
                                 : detail + QStringLiteral(" (") + reply + QLatin1Char(')')));
}
