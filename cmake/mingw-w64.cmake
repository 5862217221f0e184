# Cross-builds lemmik.exe for 64-bit Windows with Debian's MinGW-w64 against a prefix that holds
# Qt and every library the program links (made by scripts/windows-toolchain, unpacked by
# scripts/windows-prefix). Give the unpacked prefix as -DLEMMIK_WINDOWS_PREFIX=<folder> or in the
# environment variable of the same name.
if(NOT LEMMIK_WINDOWS_PREFIX)
  set(LEMMIK_WINDOWS_PREFIX "$ENV{LEMMIK_WINDOWS_PREFIX}")
endif()
if(NOT EXISTS "${LEMMIK_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No Windows prefix at '${LEMMIK_WINDOWS_PREFIX}' "
    "(lib/cmake/Qt6/qt.toolchain.cmake is missing): unpack it with scripts/windows-prefix.")
endif()
# CMake reads this file again for every compile check, in a process that sees the environment
# but not the cache.
set(ENV{LEMMIK_WINDOWS_PREFIX} "${LEMMIK_WINDOWS_PREFIX}")

# Qt's build tools (moc, rcc, uic) are the Linux ones of Debian's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "Qt host tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Qt host CMake packages")

include("${LEMMIK_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
