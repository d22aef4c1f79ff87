# The calculator window's form: its tables and streams, and the window built
# from them on the offscreen platform.
tanzo_add_test(calculator_window_form_tables_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/form_tables_test.cpp
  LIBS tanzo_calculator_window)
