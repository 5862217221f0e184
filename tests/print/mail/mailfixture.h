/*
 * Shared setup for the mail tests. Labels builds a five-row label table, a two-field row template
 * and the prepared report of both. settingsFor fills MailSettings aimed at a given SmtpServer on
 * the loopback address. readMail pipes the raw message bytes through a Python script and returns
 * the JSON it prints.
 */
#pragma once

#include "exportfixture.h"
#include "mailsettings.h"
#include "memorytable.h"
#include "preparedreport.h"
#include "preparer.h"
#include "report.h"
#include "smtpserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// What the mail tests share: a small prepared report of labels and the reading of a received
// message with Python's own mail parser (readmail.py beside the tests).
namespace MailFixture {

struct Labels
{
    MemoryTable table = ExportFixture::labelList(5);
    Report report
        = ExportFixture::rowTemplate({ "[frxDBDataset1.\"nazev\"]", "[frxDBDataset1.\"cena\"]" });
    // Members initialize in declaration order, so table and report exist before prepare reads
    // them; moving this member above them would break that.
    PreparedReport prepared = Preparer::prepare(report, table);
};

inline MailSettings settingsFor(const SmtpServer &server)
{
    MailSettings settings;
    settings.to = QStringLiteral("sklad@example.cz");
    settings.from = QStringLiteral("stitky@example.cz");
    settings.subject = QStringLiteral("Štítky zboží – prosinec");
    // The text holds a line with a lone dot, which would end DATA unless the client dot-stuffs it;
    // the server removes the doubled dot again.
    settings.text = QStringLiteral("Dobrý den,\nv příloze jsou štítky; ceny v Kč.\n.\nKonec");
    settings.format = ExportFormats::Format::Csv;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    return settings;
}

inline QJsonObject readMail(const QByteArray &data)
{
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral(LEMMIK_READMAIL_PY) });
    python.write(data);
    python.closeWriteChannel();
    // After 30 s without finishing, or on a nonzero exit, stderr goes to the warning log and an
    // empty object is returned, so the later comparisons fail instead of reading garbage.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}
