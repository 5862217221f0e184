#include "handover.h"

#include "dialogs.h"
#include "filereplace.h"
#include "lexicon.h"
#include "platform.h"
#include "programfiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

bool handOverUpdate(const QString &executablePath, const QString &programFolder, Dialogs &dialogs,
    const Lexicon &lexicon, int waitMs)
{
    if (QFileInfo(executablePath).fileName() != programfiles::handOver())
        return false;

    const QString target = programFolder + programfiles::executable();
    const QDeadlineTimer deadline(waitMs);
    QString error = replaceWithCopy(executablePath, target, true);
    while (!error.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(200);
        error = replaceWithCopy(executablePath, target, true);
    }
    if (!error.isEmpty())
        dialogs.message(lexicon.getItem(Lexicon::Error), error, Dialogs::Icon::Error);
    // Whether the copy succeeded or not, "lemmik" is whole: the new one or the old one.
    shellopen(target, QString(), QString());
    return true;
}

void removeLeftoverUpdate(const QString &programFolder)
{
    QFile::remove(programFolder + programfiles::handOver());
}
