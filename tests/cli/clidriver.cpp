// Runs the command line as the program's main() does, for the tests: clidriver ARGUMENTS…
#include "commandline.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Headless unless the tests name a platform (Windows has fonts only on its own platform).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runCommandLine(
        app.arguments().mid(1), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}
