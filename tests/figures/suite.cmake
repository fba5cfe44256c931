# SPDX-License-Identifier: GPL-2.0-or-later
# The README's figures come from bench/figures: its rows that read the benchmark programs run
# against this build, so that a benchmark renamed or gone cannot leave the command broken.
if(NOT TURFO_BENCH OR NOT TURFO_HEADLESS)
  return()
endif()
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  return()
endif()
add_test(NAME figures_benchmark_rows
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/bench/figures
                 --build ${PROJECT_BINARY_DIR} --only drawing,show,frames --runs 1)
set_tests_properties(figures_benchmark_rows PROPERTIES LABELS figures TIMEOUT 300)

# The web page's load times, left out (and the test skipped) while the site or the web checks'
# node modules are not built; it runs after those modules are installed, and with the browser
# checks (e2e), not in the builds that run only the fast tests.
add_test(NAME figures_web_load_row
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/bench/figures
                 --build ${PROJECT_BINARY_DIR} --only web-load --runs 1)
set_tests_properties(figures_web_load_row PROPERTIES LABELS "figures;e2e" TIMEOUT 300
                                                     FIXTURES_REQUIRED web_npm
                                                     SKIP_REGULAR_EXPRESSION "left out: ")
