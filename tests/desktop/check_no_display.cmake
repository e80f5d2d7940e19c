# cmake -DGAME=.../stampede -P check_no_display.cmake
# With no display to show it, the window mode says so in one line and exits 1
# instead of playing where nobody can see.
string(RANDOM LENGTH 10 suffix)
if(DEFINED ENV{TMPDIR})
  set(DATA $ENV{TMPDIR}/stampede-no-display-${suffix})
else()
  set(DATA /tmp/stampede-no-display-${suffix})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${GAME} --frames 120 --data-dir ${DATA}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
file(REMOVE_RECURSE ${DATA})
string(STRIP "${err}" err)
string(FIND "${err}" "\n" newline)
if(NOT status EQUAL 1 OR NOT newline EQUAL -1 OR NOT err MATCHES "^stampede: no display")
  message(FATAL_ERROR "expected one line about the display and exit status 1, got ${status}:\n${out}${err}")
endif()
