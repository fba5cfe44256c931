# The live player run as a user runs it, under a private Xvfb display.
if(NOT TARGET turfomaximatic OR NOT TARGET turfomaximatic-render)
  return()
endif()

set(turfo_live_checks ${CMAKE_CURRENT_SOURCE_DIR}/sdl/live_checks.sh)
foreach(check IN ITEMS space-ends-show close-window stop-signals no-display arguments)
  add_test(NAME sdl_live_${check}
           COMMAND bash ${turfo_live_checks} ${check} $<TARGET_FILE:turfomaximatic>
                   $<TARGET_FILE:turfomaximatic-render>)
  set_tests_properties(sdl_live_${check} PROPERTIES LABELS "e2e;sdl" SKIP_RETURN_CODE 77
                                                    TIMEOUT 300)
endforeach()
# It plays about 35 s of the show in real time; other load could make the sound fall behind.
set_tests_properties(sdl_live_space-ends-show PROPERTIES RUN_SERIAL TRUE LABELS "e2e;sdl;slow")
