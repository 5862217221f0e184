// Runs the command line as the program's main() does, for the tests: clidriver ARGUMENTS…
#include "commandline.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Headless unless the tests name a platform. Windows keeps its own platform, the only one
    // with fonts there.
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    return runCommandLine(
        app.arguments().mid(1), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}
