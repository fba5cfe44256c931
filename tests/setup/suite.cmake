# SPDX-License-Identifier: GPL-2.0-or-later
# The README's two set-up commands, run one after the other in a scratch clone.
if(NOT TARGET turfomaximatic OR TURFO_SANITIZE OR TURFO_FUZZ)
  return()
endif()
add_test(NAME setup_readme_commands
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/readme_commands.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(setup_readme_commands PROPERTIES LABELS "setup;slow" TIMEOUT 900
                                                      SKIP_RETURN_CODE 77)
