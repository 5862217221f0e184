#pragma once

#include "exportprogress.h"
#include "mailsettings.h"
#include "outcome.h"

#include <QCoreApplication>
#include <QStringList>

// Sends one message with attached files through an SMTP server (libcurl). Blocks until the server
// has taken the message, refused it, or the time limit has passed: call it on a worker thread.
class MailSender
{
    Q_DECLARE_TR_FUNCTIONS(MailSender)

public:
    // Done when the server took the message; otherwise the reason in the user's words (server
    // unreachable, login refused, recipient refused, no answer in time, …). Cancelling progress
    // (from any thread) stops the transfer soon after: cancelled, with cancelledText().
    static Outcome send(const MailSettings &settings, const QStringList &attachments,
        const ExportProgress &progress = {});

    static QString cancelledText();
};
