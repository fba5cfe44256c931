# SPDX-License-Identifier: GPL-2.0-or-later
# Every tracked source file carries the licence line, so files added later are caught too.
add_test(NAME licence_headers COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_headers.sh
                                      ${PROJECT_SOURCE_DIR})
set_tests_properties(licence_headers PROPERTIES LABELS licence SKIP_RETURN_CODE 77 TIMEOUT 60)
