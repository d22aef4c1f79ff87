# The key grid, the key readout and the input field reactions, driven through
# the real calculator window, plus the pure helpers behind the readout.
tanzo_add_test(grid_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/grid_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_window_test_readout.cpp
  LIBS tanzo_calculator_window Qt6::Test
)
