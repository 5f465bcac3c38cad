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
