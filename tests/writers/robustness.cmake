# Export onto symbolic links and the writers fed with the fuzzers' seed grids.
set(_rb_dir "${CMAKE_CURRENT_LIST_DIR}")
sqlc_test(export_link_tests
  SOURCES "${_rb_dir}/ExportThroughLinkTest.cpp"
  DEPS sqlc_writers
  LABELS unit)
sqlc_test(fuzz_seed_workbook_tests
  SOURCES "${_rb_dir}/FuzzSeedWorkbookTest.cpp"
  DEPS sqlc_fuzz_support
  LABELS reader)
