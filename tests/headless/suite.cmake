# SPDX-License-Identifier: GPL-2.0-or-later
# The render tool's tests run the built program.
if(TARGET headless_render_tool_test AND TARGET turfomaximatic-render)
  add_dependencies(headless_render_tool_test turfomaximatic-render)
endif()
