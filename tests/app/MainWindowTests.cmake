# Offscreen tests of the window: layout, tab order, the run and export buttons
# against real database files, work on the worker thread, cancel, keys,
# shutdown, and the save dialog.
find_package(Qt6 REQUIRED COMPONENTS Test)
sqlc_test(app_gui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QtTestEnvironment.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainWindowCommandTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainWindowBackgroundTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SaveFileDialogTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FileNameEditTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScriptEndToEndTest.cpp
  DEPS sqlc_app Qt6::Test
  LABELS gui
  TURKISH)
