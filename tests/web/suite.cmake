# SPDX-License-Identifier: GPL-2.0-or-later
# The web edition in headless Chromium, against the native render tool. The site is built by
# emscripten (tools/web --no-serve) into TURFO_WEB_SITE; playwright-core comes from the npm
# registry at the version of the lock file, installed into the build folder by the first test.
if(NOT TARGET turfomaximatic-render OR TURFO_SANITIZE OR TURFO_FUZZ)
  return()
endif()
find_program(TURFO_NODE_PROGRAM NAMES node nodejs)
find_program(TURFO_NPM npm)
find_program(TURFO_CHROMIUM chromium)
if(NOT TURFO_NODE_PROGRAM OR NOT TURFO_NPM OR NOT TURFO_CHROMIUM)
  message(STATUS "Web checks left out: they need node, npm and chromium (tools/install-deps --test)")
  return()
endif()
set(TURFO_WEB_SITE ${PROJECT_SOURCE_DIR}/build-web/site CACHE PATH "The web site the web checks open")

set(web_dir ${CMAKE_CURRENT_LIST_DIR})
set(web_node ${PROJECT_BINARY_DIR}/web-node)
configure_file(${web_dir}/package.json ${web_node}/package.json COPYONLY)
configure_file(${web_dir}/package-lock.json ${web_node}/package-lock.json COPYONLY)
add_test(NAME web_npm_install
         COMMAND ${TURFO_NPM} ci --no-audit --no-fund --loglevel=error
         WORKING_DIRECTORY ${web_node})
set_tests_properties(web_npm_install PROPERTIES FIXTURES_SETUP web_npm LABELS "web;e2e"
                                                TIMEOUT 300)

foreach(check IN ITEMS scripted-logs scripted-pictures bad-parameters live-clock start-overlay
                      silent-clock page-keyboard page-start page-layout page-contrast
                      page-failures page-accessibility page-introduction page-moments
                      page-pause-scenes page-touch-keys page-spoken-lines calm-switch
                      calm-presentation)
  add_test(NAME web_${check}
           COMMAND ${TURFO_NODE_PROGRAM} ${web_dir}/site_checks.mjs ${check} ${TURFO_WEB_SITE}
                   $<TARGET_FILE:turfomaximatic-render> ${PROJECT_BINARY_DIR}/web-checks/${check})
  set_tests_properties(web_${check} PROPERTIES
                       FIXTURES_REQUIRED web_npm LABELS "web;e2e" SKIP_RETURN_CODE 77 TIMEOUT 300
                       ENVIRONMENT "NODE_PATH=${web_node}/node_modules;TURFO_CHROMIUM=${TURFO_CHROMIUM}")
endforeach()
# These follow a clock in real time: they have the machine to themselves, so that a busy machine
# does not starve the page and fail them. The live clock and the accessibility audit play about
# 35 s of the show, the spoken lines its last 23 s.
set_tests_properties(web_live-clock web_start-overlay web_silent-clock web_page-accessibility
                     web_page-layout web_page-pause-scenes web_page-touch-keys web_page-spoken-lines
                     web_calm-presentation PROPERTIES RUN_SERIAL TRUE)
set_tests_properties(web_live-clock web_page-accessibility web_page-spoken-lines
                     PROPERTIES LABELS "web;e2e;slow")
