// One translation unit per system; the build compiles the one that fits (QtGlobal defines
// Q_OS_WIN).
#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform_win.inc"
#else
#include "platform_unix.inc"
#endif
