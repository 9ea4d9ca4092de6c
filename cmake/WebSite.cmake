# The browser build: the game compiled to WebAssembly (tiderun.js and tiderun.wasm), its content
# and fonts packed into tiderun.data, and the page around it, all in ${TIDERUN_WEB_SITE}.
set(TIDERUN_WEB_SITE "${CMAKE_CURRENT_BINARY_DIR}/site" CACHE PATH "Where the browser build's site is made")
set(TIDERUN_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "The folder holding DejaVuSans.ttf")

add_executable(tiderun game/platform/web/WebMain.cpp game/platform/web/BrowserProbe.cpp)
target_link_libraries(tiderun PRIVATE tiderun_game)
set_target_properties(tiderun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TIDERUN_WEB_SITE}")
# Linked to a .js, not an .html: the page is our own (game/platform/web/site).
target_link_options(tiderun PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's sound over Web Audio calls these; a list in a file, as make would eat the dollars.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/cmake/web-library-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','addRunDependency','removeRunDependency','pauseMainLoop']"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "--exclude-file=${CMAKE_CURRENT_SOURCE_DIR}/content/scenes/test"
  "--preload-file=${TIDERUN_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "--preload-file=${TIDERUN_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

find_program(TIDERUN_RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB TIDERUN_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/platform/web/site/*)
add_custom_target(tiderun_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TIDERUN_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy ${TIDERUN_WEB_PAGE} "${TIDERUN_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/app/tiderun.svg" "${TIDERUN_WEB_SITE}/icon.svg"
  # The home screen's icons, from the game's own.
  COMMAND ${TIDERUN_RSVG_CONVERT} -w 192 -h 192 -o "${TIDERUN_WEB_SITE}/icon-192.png" "${CMAKE_CURRENT_SOURCE_DIR}/app/tiderun.svg"
  COMMAND ${TIDERUN_RSVG_CONVERT} -w 512 -h 512 -o "${TIDERUN_WEB_SITE}/icon-512.png" "${CMAKE_CURRENT_SOURCE_DIR}/app/tiderun.svg"
  DEPENDS ${TIDERUN_WEB_PAGE} "${CMAKE_CURRENT_SOURCE_DIR}/app/tiderun.svg"
  COMMENT "The page around the game")

# Last, once every other file of the site is there: the service worker that keeps them all.
add_custom_target(tiderun_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${TIDERUN_WEB_SITE}
    -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/game/platform/web/sw.js.in
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMENT "The service worker that keeps the site offline")
add_dependencies(tiderun_service_worker tiderun tiderun_site)
