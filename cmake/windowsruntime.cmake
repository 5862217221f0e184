# What lemmik.exe needs beside itself on Windows, from the Windows prefix: the DLLs it links
# (Qt, the libraries, the MinGW runtime) and the Qt plugins it loads, in the folders where Qt
# looks beside the executable. There is no windeployqt for this prefix, so the list is by hand.
set(LEMMIK_WINDOWS_DLLS
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll Qt6Sql.dll Qt6Network.dll
  Qt6Concurrent.dll
  sqlite3.dll libzint.dll libsodium-23.dll libxlsxwriter.dll libminizip-1.dll zlib1.dll
  libcurl-4.dll
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(LEMMIK_WINDOWS_PLUGINS
  platforms/qwindows.dll sqldrivers/qsqlite.dll styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll
  tls/qschannelbackend.dll tls/qcertonlybackend.dll)

# Fonts with the metrics of Arial, Times New Roman and Courier New (Debian's fonts-croscore,
# Apache License 2.0, unpacked by scripts/windows-prefix) for the PCs and Wine setups that lack
# those; the program registers them.
set(LEMMIK_WINDOWS_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "Arimo, Tinos, Cousine")
set(LEMMIK_WINDOWS_FONTS)
foreach(family Arimo Tinos Cousine)
  foreach(face Regular Bold Italic BoldItalic)
    list(APPEND LEMMIK_WINDOWS_FONTS ${family}-${face}.ttf)
  endforeach()
endforeach()

# lemmik_windows_runtime(<target> <folder>): copies the runtime into folder after target builds.
function(lemmik_windows_runtime target folder)
  set(commands)
  foreach(dll IN LISTS LEMMIK_WINDOWS_DLLS)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${LEMMIK_WINDOWS_PREFIX}/bin/${dll}" "${folder}/${dll}")
  endforeach()
  foreach(plugin IN LISTS LEMMIK_WINDOWS_PLUGINS)
    get_filename_component(kind "${plugin}" DIRECTORY)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/${kind}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
        "${LEMMIK_WINDOWS_PREFIX}/plugins/${plugin}" "${folder}/${plugin}")
  endforeach()
  list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/fonts")
  foreach(font IN LISTS LEMMIK_WINDOWS_FONTS)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${LEMMIK_WINDOWS_FONT_DIR}/${font}" "${folder}/fonts/${font}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()
