find_package(GTest REQUIRED)
include(GoogleTest)

# tanzo_add_test(<name> SOURCES <files...> LIBS <libs...>)
# One test executable; every GoogleTest case becomes a ctest test that runs on
# Qt's offscreen platform, so no display is needed.
function(tanzo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tanzo_test_main tanzo_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 120)
endfunction()
