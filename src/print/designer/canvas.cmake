# The designer's canvas: the page with its bands and objects, the mouse tool, snapping, rulers.
# Included by this folder's CMakeLists.txt, which builds the sources into lemmik_designer.
set(LEMMIK_DESIGNER_CANVAS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/canvasedits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvasdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvasgrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvastexteditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selectionoverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/objectitem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/banditem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pageitem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/designerscene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mousetool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/designerview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rulerwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/designercanvas.cpp
)
