# Helpers shared by every folder: one library per folder built from the
# sources it holds, and one call that registers a test with its labels.

# sqlc_library(<target> DEPS <targets...>)
# Builds every .cpp in the current folder (not in subfolders) into a static library.
function(sqlc_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_src)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# sqlc_test(<name> SOURCES <files...> DEPS <targets...> LABELS <labels...>
#           [TURKISH])
# One GoogleTest executable; every test in it is registered with CTest and
# carries the given labels (unit, db, golden, reader, gui). TURKISH
# registers every test a second time, run in a Turkish session: with the
# suffix ".tr_TR" and SQLC_TEST_LOCALE=tr_TR.UTF-8, which the window tests put
# into LC_ALL before the application starts and the process tests hand to
# the programs they start (run them alone with `ctest -R 'tr_TR$'`).
function(sqlc_test name)
  cmake_parse_arguments(ARG "TURKISH" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SQLC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SQLC_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
  if(ARG_TURKISH)
    gtest_discover_tests(${name}
      TEST_SUFFIX ".tr_TR"
      PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "SQLC_TEST_LOCALE=tr_TR.UTF-8"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
