# Offscreen tests of the window: layout, tab order, the run and export buttons
# against real database files, shutdown, and the save dialog.
sqlc_test(app_gui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QtTestEnvironment.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainWindowCommandTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SaveFileDialogTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FileNameEditTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScriptEndToEndTest.cpp
  DEPS sqlc_app
  LABELS gui
  TURKISH)
