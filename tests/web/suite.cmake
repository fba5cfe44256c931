# SPDX-License-Identifier: GPL-2.0-or-later
# The web edition in headless Chromium and Firefox, against the native render tool. The site is
# built by emscripten (tools/web --no-serve) into TURFO_WEB_SITE; playwright-core (Chromium) and
# puppeteer-core (Firefox, through WebDriver BiDi) come from the npm registry at the versions of
# the lock file, installed into the build folder by the first test. Firefox plays its sound
# into a private PulseAudio server of the check's own.
if(NOT TARGET turfomaximatic-render OR TURFO_SANITIZE OR TURFO_FUZZ)
  return()
endif()
find_program(TURFO_NODE_PROGRAM NAMES node nodejs)
find_program(TURFO_NPM npm)
find_program(TURFO_CHROMIUM chromium)
find_program(TURFO_FIREFOX firefox-esr)
find_program(TURFO_PULSEAUDIO pulseaudio)
if(NOT TURFO_NODE_PROGRAM OR NOT TURFO_NPM OR NOT TURFO_CHROMIUM)
  message(STATUS "Web checks left out: they need node, npm and chromium (tools/install-deps --test)")
  return()
endif()
set(TURFO_WEB_SITE ${PROJECT_SOURCE_DIR}/build-web/site CACHE PATH "The web site the web checks open")

set(web_dir ${CMAKE_CURRENT_LIST_DIR})
set(web_browsers chromium)
if(TURFO_FIREFOX AND TURFO_PULSEAUDIO)
  list(APPEND web_browsers firefox)
else()
  message(STATUS "Web checks in Firefox left out: they need firefox-esr and pulseaudio (tools/install-deps --test)")
endif()
set(web_node ${PROJECT_BINARY_DIR}/web-node)
configure_file(${web_dir}/package.json ${web_node}/package.json COPYONLY)
configure_file(${web_dir}/package-lock.json ${web_node}/package-lock.json COPYONLY)
add_test(NAME web_npm_install
         COMMAND ${TURFO_NPM} ci --no-audit --no-fund --loglevel=error
         WORKING_DIRECTORY ${web_node})
set_tests_properties(web_npm_install PROPERTIES FIXTURES_SETUP web_npm LABELS "web;e2e"
                                                TIMEOUT 300)

set(web_checks scripted-logs scripted-pictures bad-parameters long-keys live-clock live-sound
               start-overlay silent-clock
               page-keyboard page-start page-layout page-contrast page-failures
               page-accessibility page-introduction page-moments page-pause-scenes
               page-touch-keys page-spoken-lines calm-switch calm-presentation)
# What Firefox is asked: everything but touch and a reduced-motion preference, which only
# Chromium emulates, and an address of megabytes, which Firefox does not open.
set(web_checks_firefox ${web_checks})
list(REMOVE_ITEM web_checks_firefox page-start page-layout page-touch-keys calm-switch long-keys)
foreach(browser IN LISTS web_browsers)
  set(prefix web_)
  set(checks ${web_checks})
  if(browser STREQUAL firefox)
    set(prefix web_firefox_)
    set(checks ${web_checks_firefox})
  endif()
  foreach(check IN LISTS checks)
    add_test(NAME ${prefix}${check}
             COMMAND ${TURFO_NODE_PROGRAM} ${web_dir}/site_checks.mjs ${check} ${TURFO_WEB_SITE}
                     $<TARGET_FILE:turfomaximatic-render>
                     ${PROJECT_BINARY_DIR}/web-checks/${browser}/${check})
    set_tests_properties(${prefix}${check} PROPERTIES
                         FIXTURES_REQUIRED web_npm LABELS "web;e2e" SKIP_RETURN_CODE 77 TIMEOUT 300
                         ENVIRONMENT "NODE_PATH=${web_node}/node_modules;TURFO_BROWSER=${browser};TURFO_CHROMIUM=${TURFO_CHROMIUM};TURFO_FIREFOX=${TURFO_FIREFOX}")
  endforeach()
endforeach()
# These follow a clock in real time: they have the machine to themselves, so that a busy machine
# does not starve the page and fail them. The live clock and the accessibility audit play about
# 35 s of the show, the spoken lines its last 23 s.
foreach(prefix IN ITEMS web_ web_firefox_)
  foreach(check IN ITEMS live-clock live-sound start-overlay silent-clock page-accessibility
                         page-layout page-pause-scenes page-touch-keys page-spoken-lines
                         calm-presentation)
    if(TEST ${prefix}${check})
      set_tests_properties(${prefix}${check} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
  foreach(check IN ITEMS live-clock page-accessibility page-spoken-lines)
    if(TEST ${prefix}${check})
      set_tests_properties(${prefix}${check} PROPERTIES LABELS "web;e2e;slow")
    endif()
  endforeach()
endforeach()
