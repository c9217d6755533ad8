# Tests of the Excel workbook writer and its compound document container.
set(_xls_dir "${CMAKE_CURRENT_LIST_DIR}")
sqlc_test(compound_doc_golden_tests
  SOURCES "${_xls_dir}/CompoundDocWriterTest.cpp"
  DEPS sqlc_writers
  LABELS golden)
sqlc_test(xls_golden_tests
  SOURCES "${_xls_dir}/XlsWorkbookGoldenTest.cpp"
  DEPS sqlc_writers
  LABELS golden)
sqlc_test(xls_unit_tests
  SOURCES "${_xls_dir}/XlsUnitTest.cpp"
  DEPS sqlc_writers
  LABELS unit)
sqlc_test(xls_reader_tests
  SOURCES "${_xls_dir}/XlsReaderTest.cpp"
  DEPS sqlc_writers
  LABELS reader)
