# The solver's handlers through the real calculator window: the find, the
# check, the input check, stale marking and the series choice.
tanzo_add_test(solver_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/solver_window_test.cpp
  LIBS tanzo_calculator_window tanzo_solver Qt6::Test
)
