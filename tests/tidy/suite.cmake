# SPDX-License-Identifier: GPL-2.0-or-later
# clang-tidy over the program's sources with the checked-in configuration; any finding fails.
if(TURFO_SANITIZE OR TURFO_FUZZ)
  return()
endif()
find_program(CLANG_TIDY NAMES clang-tidy-14 clang-tidy)
if(NOT CLANG_TIDY)
  return()
endif()
add_test(NAME clang_tidy COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../tools/run-clang-tidy
                                 ${PROJECT_BINARY_DIR})
set_tests_properties(clang_tidy PROPERTIES LABELS "tidy;slow" TIMEOUT 1800
                                           ENVIRONMENT CLANG_TIDY=${CLANG_TIDY})
