include(GoogleTest)

# Environment of tests that are not GoogleTest executables (the GoogleTest main sets its own,
# sanitizer options included: see tests/support/TestMain.cpp).
set(HALVO_TEST_ENV
  "TZ=UTC"
  "LANG=C.UTF-8"
  "LC_ALL=C.UTF-8"
  "QT_QPA_PLATFORM=offscreen"
  "QT_QUICK_BACKEND=software"
  "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
  # A window that looks up call-sheet locations without a fake of its own reaches a closed
  # local port, never the public services.
  "ZURIRE_HALVO_GEOCODER_URL=http://127.0.0.1:9"
  "ZURIRE_HALVO_FORECAST_URL=http://127.0.0.1:9"
  )
# halvo_test_environment(<target> [<NAME=value>...]): the discovered tests of a GoogleTest
# target run (and are listed) under HALVO_TEST_ENV and the given entries. gtest_discover_tests
# passes a list-valued ENVIRONMENT property on as separate arguments, so only its first entry
# would reach the test; the target's launcher carries the environment instead.
function(halvo_test_environment target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "env;${HALVO_TEST_ENV};${ARGN}")
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# halvo_add_gtest(<name> SOURCES <files...> LIBS <targets...>): a GoogleTest executable whose
# cases CTest discovers when it runs.
function(halvo_add_gtest name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE halvo_test_main ${arg_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${name}")
endfunction()
