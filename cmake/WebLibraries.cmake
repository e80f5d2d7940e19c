# The browser build's libraries: the ones script/web-deps built for
# WebAssembly from Debian's source packages, under the target names the
# desktop build gets from find_package and pkg-config, so the layers link
# the same way on both. Archives are named by path: emcc reads some `-l`
# names as requests to download its own ports.
if(NOT STAMPEDE_WEB_DEPS OR NOT EXISTS "${STAMPEDE_WEB_DEPS}/done")
  message(FATAL_ERROR "the web preset needs the web libraries: run script/web, or set STAMPEDE_WEB_DEPS "
                      "to the folder script/web-deps prints")
endif()
set(web_lib ${STAMPEDE_WEB_DEPS}/lib)
set(web_include ${STAMPEDE_WEB_DEPS}/include)
list(APPEND CMAKE_FIND_ROOT_PATH ${STAMPEDE_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${STAMPEDE_WEB_DEPS})

# emcc's libc++ 13 lacks a few C++20 pieces; platform/web/std fills them in
# ahead of its own headers. The desktop build never sees this folder.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-isystem${CMAKE_SOURCE_DIR}/platform/web/std>)
# Exceptions carry errors in the engine (a failing callback is logged and the
# frame goes on); emcc turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(stampede_web_library name)
  cmake_parse_arguments(lib "" "" "INCLUDES;ARCHIVES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(archive IN LISTS lib_ARCHIVES)
    list(APPEND archives ${web_lib}/lib${archive}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${lib_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${archives}" INTERFACE_LINK_OPTIONS "${lib_LINK_OPTIONS}")
endfunction()

# One thread: the page needs no shared memory, so no special headers.
stampede_web_library(Threads::Threads)
stampede_web_library(glm::glm INCLUDES ${web_include})
stampede_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
stampede_web_library(SQLite::SQLite3 INCLUDES ${web_include} ARCHIVES sqlite3)
stampede_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet
                     ARCHIVES BulletDynamics BulletCollision LinearMath)
# WebGL 2 is OpenGL ES 3.
stampede_web_library(PkgConfig::STAMPEDE_DESKTOP INCLUDES ${web_include} ${web_include}/SDL2
                     ARCHIVES SDL2_ttf freetype SDL2_mixer SDL2_image SDL2
                     LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# A program run by Node (the test suites, the headless runner): the real file
# system, Node's environment, and the exit status of main.
function(stampede_under_node target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/node/environment.js")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/node/environment.js)
endfunction()
