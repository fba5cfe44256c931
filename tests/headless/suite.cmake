# SPDX-License-Identifier: GPL-2.0-or-later
# The render tool's tests run the built program.
if(TARGET turfomaximatic-render)
  foreach(test IN ITEMS headless_render_tool_test headless_render_outputs_test
                        headless_render_video_test headless_render_calm_test
                        headless_render_clip_test)
    if(TARGET ${test})
      add_dependencies(${test} turfomaximatic-render)
    endif()
  endforeach()
endif()
