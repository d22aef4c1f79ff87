# The key grid, the key readout and the input field reactions, driven through
# the real calculator window, plus the pure helpers behind the readout.
tanzo_add_test(grid_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/grid_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_window_test_readout.cpp
  LIBS tanzo_calculator_window Qt6::Test
)

# Check, readout and generated text of recorded designs through the window.
tanzo_add_test(recorded_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recorded_window_test.cpp
  LIBS tanzo_calculator_window tanzo_solver Qt6::Test
)
target_compile_definitions(recorded_window_tests PRIVATE
  TANZO_WINDOW_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
