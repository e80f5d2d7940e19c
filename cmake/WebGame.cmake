# The browser game: stampede.js, stampede.wasm and stampede.data (the assets
# and the font) beside the page, platform/web/page/index.html. The frame loop
# belongs to the browser (emscripten_set_main_loop), so no ASYNCIFY.
set(STAMPEDE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(stampede app/web/WebMain.cpp)
target_compile_options(stampede PRIVATE ${STAMPEDE_WARNINGS})
target_link_libraries(stampede PRIVATE stampede_app)
target_link_options(stampede PRIVATE -sENVIRONMENT=web -lidbfs.js
                    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/BrowserSaves.js"
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                    "SHELL:--preload-file ${STAMPEDE_FONT}@/assets/fonts/DejaVuSans.ttf"
                    "SHELL:-sEXPORTED_RUNTIME_METHODS=[ccall]")
set_target_properties(stampede PROPERTIES LINK_DEPENDS "${STAMPEDE_FONT};${CMAKE_SOURCE_DIR}/platform/web/BrowserSaves.js")
add_custom_command(TARGET stampede POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/platform/web/page/index.html
                           ${CMAKE_BINARY_DIR}/index.html)

# The headless game under Node, with the real file system, so the scenario
# scripts run in the web build as on the desktop.
add_executable(stampede_node app/main.cpp)
target_compile_options(stampede_node PRIVATE ${STAMPEDE_WARNINGS})
target_link_libraries(stampede_node PRIVATE stampede_app)
stampede_under_node(stampede_node)
