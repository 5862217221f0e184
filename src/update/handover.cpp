#include "handover.h"

#include "dialogs.h"
#include "filereplace.h"
#include "lexicon.h"
#include "platform.h"
#include "programfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

std::optional<int> handOverUpdate(const QString &executablePath, const QString &programFolder,
    Dialogs &dialogs, const Lexicon &lexicon, int waitMs)
{
    if (QFileInfo(executablePath).fileName() != programfiles::handOver())
        return std::nullopt;

    const QString target = programFolder + programfiles::executable();
    const QDeadlineTimer deadline(waitMs);
    Outcome copied = replaceWithCopy(executablePath, target, true);
    while (!copied && !deadline.hasExpired()) {
        QThread::msleep(200);
        copied = replaceWithCopy(executablePath, target, true);
    }
    if (!copied)
        dialogs.message(lexicon.getItem(Lexicon::Error), copied.reason(), Dialogs::Icon::Error);
    // Whether the copy succeeded or not, "lemmik" is whole: the new one or the old one.
    shellopen(target, QString(), QString());
    return copied ? 0 : 1;
}

void removeLeftoverUpdate(const QString &programFolder)
{
    QDir folder(programFolder);
    folder.remove(programfiles::handOver());
    // A run that ended while it downloaded (a crash, a power cut) leaves its partial file behind.
    const QStringList partial = folder.entryList(
        { programfiles::partialDownloadPattern() }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : partial)
        folder.remove(name);
}
