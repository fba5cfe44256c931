# SPDX-License-Identifier: GPL-2.0-or-later
# Whole-program checks of the release: determinism across processes, memcheck, and the Debian
# package built as a distribution would, checked with lintian and run from a scratch root.
if(NOT TARGET turfomaximatic-render)
  return()
endif()
set(release_dir ${CMAKE_CURRENT_LIST_DIR})
set(render_tool $<TARGET_FILE:turfomaximatic-render>)

add_test(NAME release_determinism
         COMMAND ${release_dir}/determinism.sh ${render_tool})
set_tests_properties(release_determinism PROPERTIES LABELS release TIMEOUT 600)

if(NOT TURFO_SANITIZE AND NOT TURFO_FUZZ)
  find_program(VALGRIND valgrind)
  if(VALGRIND)
    add_test(NAME release_memcheck
             COMMAND ${VALGRIND} --error-exitcode=99 --leak-check=full
                     --errors-for-leak-kinds=definite,indirect,possible --show-leak-kinds=definite,indirect,possible
                     --suppressions=${release_dir}/dynamic-tls.supp
                     ${render_tool} --key 0:space --scenes /dev/null --fps 1
                     --video ${CMAKE_CURRENT_BINARY_DIR}/memcheck.mp4)
    set_tests_properties(release_memcheck PROPERTIES LABELS "release;slow" TIMEOUT 1800)
  endif()
  # A build of its own, configured as a distribution builds the package.
  add_test(NAME release_package
           COMMAND ${release_dir}/package.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/package)
  set_tests_properties(release_package PROPERTIES LABELS "release;slow" TIMEOUT 900
                                                  RUN_SERIAL TRUE)
endif()
