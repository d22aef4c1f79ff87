find_package(GTest REQUIRED)
include(GoogleTest)

# Tests get a home and config folder of their own in the build tree: nothing
# a test does (a file dialog's state, a cache) lands in the user's.
set(TANZO_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${TANZO_TEST_HOME})
set(TANZO_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;HOME=${TANZO_TEST_HOME}"
  "XDG_CONFIG_HOME=${TANZO_TEST_HOME}/.config;XDG_DATA_HOME=${TANZO_TEST_HOME}/.local/share"
  "XDG_CACHE_HOME=${TANZO_TEST_HOME}/.cache")

# tanzo_add_test(<name> SOURCES <files...> LIBS <libs...> [TIMEOUT <seconds>])
# One test executable; every GoogleTest case becomes a ctest test that runs on
# Qt's offscreen platform, so no display is needed. A case may take 120 s
# unless TIMEOUT says otherwise.
function(tanzo_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tanzo_test_main tanzo_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${TANZO_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
