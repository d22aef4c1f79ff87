# Designs whose numbers give no meaningful band, refused by Check, the key
# readout, Generate Code and Find through the real window.
tanzo_add_test(design_refusal_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_refusal_window_test.cpp
  LIBS tanzo_calculator_window tanzo_solver Qt6::Test
)
