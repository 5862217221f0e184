#pragma once

#include "mailsettings.h"
#include "outcome.h"

#include <QCoreApplication>
#include <QStringList>
#include <atomic>

// Sends one message with attached files through an SMTP server (libcurl). Blocks until the server
// has taken the message, refused it, or the time limit has passed: call it on a worker thread.
class MailSender
{
    Q_DECLARE_TR_FUNCTIONS(MailSender)

public:
    // Done when the server took the message; otherwise the reason in the user's words (server
    // unreachable, login refused, recipient refused, no answer in time, …). Setting *cancel
    // stops the transfer soon after, with cancelledText() as the reason.
    static Outcome send(const MailSettings &settings, const QStringList &attachments,
        const std::atomic_bool *cancel = nullptr);

    static QString cancelledText();
};
