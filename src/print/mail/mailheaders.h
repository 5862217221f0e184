#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The parts of a message's header as mail programs expect them: US-ASCII only, non-ASCII text as
// UTF-8 encoded words, no line break that an entry could smuggle in.
namespace MailHeaders {

// A header text ("Subject: …").
QByteArray text(const QString &value);

// The address of a mailbox entry for the envelope: "Jan Novák <jan@example.cz>" gives
// <jan@example.cz>, a bare "jan@example.cz" the same.
QByteArray address(const QString &mailbox);

// A mailbox entry for From and To with its display name kept: "Jan Novák <jan@example.cz>"
// gives =?UTF-8?B?…?= <jan@example.cz>; a name with commas or points is quoted.
QByteArray mailbox(const QString &mailbox);

// A Message-ID unique to this message, in the sender's domain.
QByteArray messageId(const QString &from);

// The Date header's value: "Sun, 13 Dec 2026 18:05:09 +0100", in English whatever the language.
QByteArray date(const QDateTime &when);

// A message text with every line break as the CR LF of mail, so that it reaches the reader as
// line breaks.
QByteArray bodyText(const QString &text);

}
