# SPDX-License-Identifier: GPL-2.0-or-later
# The live player run as a user runs it, under a private Xvfb display.
if(NOT TARGET turfomaximatic OR NOT TARGET turfomaximatic-render)
  return()
endif()

set(turfo_live_checks ${CMAKE_CURRENT_SOURCE_DIR}/sdl/live_checks.sh)
foreach(check IN ITEMS space-ends-show close-window stop-signals no-display arguments
                      farewell-stays quit-keys pause busy-machine pictures jumps window
                      modifiers messages space-ending-stays
                      quiet-start flash-warning calm sound-keys)
  add_test(NAME sdl_live_${check}
           COMMAND bash ${turfo_live_checks} ${check} $<TARGET_FILE:turfomaximatic>
                   $<TARGET_FILE:turfomaximatic-render>)
  # Each check has the machine to itself: run beside the other checks' X servers starting and
  # stopping, a player was seen, rarely, failing to reach its own running server.
  set_tests_properties(sdl_live_${check} PROPERTIES LABELS "e2e;sdl" SKIP_RETURN_CODE 77
                                                    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
# It plays about 35 s of the show in real time.
set_tests_properties(sdl_live_space-ends-show PROPERTIES LABELS "e2e;sdl;slow")
