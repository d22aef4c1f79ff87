# The solver's handlers through the real calculator window: the find, the
# check, the input check, stale marking and the series choice; the warning
# label that shows their messages.
tanzo_add_test(solver_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/solver_window_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/warnings_label_test.cpp
  LIBS tanzo_calculator_window tanzo_solver Qt6::Test
)
