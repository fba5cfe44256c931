# SPDX-License-Identifier: GPL-2.0-or-later
# Every project header is included by its path from the top of the tree, so that what a file
# sees is what the libraries it links give it.
add_test(NAME layering_includes COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_includes.sh
                                        ${PROJECT_SOURCE_DIR})
set_tests_properties(layering_includes PROPERTIES LABELS layering SKIP_RETURN_CODE 77 TIMEOUT 60)
