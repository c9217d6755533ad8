# Tests of the cell cache and the text, HTML and XML writers.
set(_tw "${CMAKE_CURRENT_LIST_DIR}")
sqlc_test(textwriters_unit_tests
  SOURCES ${_tw}/CellTableProviderTest.cpp ${_tw}/CellEncodingTest.cpp
          ${_tw}/TextWritersFailureTest.cpp
  DEPS sqlc_writers
  LABELS unit)
sqlc_test(textwriters_golden_tests
  SOURCES ${_tw}/TextWriterGoldenTest.cpp ${_tw}/HtmlWriterGoldenTest.cpp
          ${_tw}/XmlWriterGoldenTest.cpp
  DEPS sqlc_writers
  LABELS golden)
sqlc_test(textwriters_reader_tests
  SOURCES ${_tw}/TextWritersReaderTest.cpp
  DEPS sqlc_writers
  LABELS reader)
