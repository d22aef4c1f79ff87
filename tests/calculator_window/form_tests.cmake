# The calculator window's form: its tables and streams, and the window built
# from them on the offscreen platform.
tanzo_add_test(calculator_window_form_tables_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/form_tables_test.cpp ${CMAKE_CURRENT_LIST_DIR}/form_values_test.cpp
  LIBS tanzo_calculator_window)

tanzo_add_test(calculator_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tanzo_wi_test.cpp
  LIBS tanzo_calculator_window)

# Not a test: writes a picture of the window as it opens (docs/screenshot.png).
add_executable(calculator_window_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot_main.cpp)
target_link_libraries(calculator_window_screenshot PRIVATE tanzo_calculator_window)
