# cmake -DBUILD_DIR=... -P check_install.cmake
# The prefix is outside the source tree, so only the installed assets can be found.
string(RANDOM LENGTH 10 suffix)
if(DEFINED ENV{TMPDIR})
  set(PREFIX $ENV{TMPDIR}/stampede-install-${suffix})
else()
  set(PREFIX /tmp/stampede-install-${suffix})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/stampede share/stampede/assets/TestAdmob_ID.json share/applications/stampede.desktop
             share/icons/hicolor/256x256/apps/stampede.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/stampede --headless --frames 30 --data-dir ${PREFIX}/data
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${PREFIX})
if(NOT ran EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the installed game failed (${ran}): ${out}${err}")
endif()
