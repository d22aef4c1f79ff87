# "Generate Code" through the real window, with the save dialog and the
# message box replaced.
tanzo_add_test(codegen_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/codegen_window_test.cpp
  LIBS tanzo_calculator_window tanzo_codegen Qt6::Test
)
target_compile_definitions(codegen_window_tests PRIVATE
  TANZO_CODEGEN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/codegen/golden")
