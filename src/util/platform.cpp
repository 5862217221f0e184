// One translation unit per system; the build compiles the one that fits.
#ifdef Q_OS_WIN
#include "platform_win.inc"
#else
#include "platform_unix.inc"
#endif
