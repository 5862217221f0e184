// Runs the two update steps at the start of lemmik and notes in "runs.log", beside itself, which
// name ran, with which version, and what the steps decided ("predano" after a hand-over,
// "start" for a normal start), followed by any message the steps showed. It exits with the status
// the hand-over gives, as lemmik does, and with 0 after a normal start.
#include "fileversion.h"
#include "handover.h"
#include "lexicon.h"
#include "scripteddialogs.h"
#include "versionmark.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Q_UNUSED(versionmark::programMark());
    const QString executable = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(executable).absolutePath() + QLatin1Char('/');
    ScriptedDialogs dialogs;
    const Lexicon lexicon;
    // Read first: the run it starts may remove this file before this run ends.
    const QString version = fileversiontext(executable);

    QString outcome = QStringLiteral("start");
    const std::optional<int> handOverStatus
        = handOverUpdate(executable, folder, dialogs, lexicon, 2000);
    if (handOverStatus)
        outcome = QStringLiteral("predano");
    else
        removeLeftoverUpdate(folder);

    QFile log(folder + QStringLiteral("runs.log"));
    if (!log.open(QIODevice::Append))
        return 1;
    QString line = QFileInfo(executable).fileName() + QLatin1Char(' ') + version + QLatin1Char(' ')
        + outcome;
    for (const QString &message : dialogs.messageTexts())
        line += QStringLiteral(" | ") + message;
    log.write(line.toUtf8() + '\n');
    return handOverStatus.value_or(0);
}
