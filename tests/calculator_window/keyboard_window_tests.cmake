# The keyboard in the real calculator window: chords in fields, Return on
# buttons and in fields.
tanzo_add_test(keyboard_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keyboard_window_test.cpp
  LIBS tanzo_calculator_window Qt6::Test
)
