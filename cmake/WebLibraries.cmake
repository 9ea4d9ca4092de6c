# The browser build's libraries: static archives that tools/web/build-libraries made from
# Debian's source packages into TIDERUN_WEB_LIBRARIES. They are linked by their paths under the
# names the native build's packages give them, so the rest of the build is the same for both.
if(NOT TIDERUN_WEB_LIBRARIES OR NOT EXISTS "${TIDERUN_WEB_LIBRARIES}/.complete")
  message(FATAL_ERROR "TIDERUN_WEB_LIBRARIES must name a folder made by tools/web/build-libraries")
endif()
set(web_include "${TIDERUN_WEB_LIBRARIES}/include")
set(web_lib "${TIDERUN_WEB_LIBRARIES}/lib")

function(tiderun_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_lib}/${archive}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

tiderun_web_library(SDL2::SDL2 libSDL2.a "${web_include}/SDL2")
tiderun_web_library(freetype::freetype libfreetype.a "${web_include}/freetype2")
tiderun_web_library(SDL2_image::SDL2_image libSDL2_image.a)
tiderun_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
tiderun_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2 freetype::freetype)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
tiderun_web_library(box2d::box2d libbox2d.a "${web_include}")
tiderun_web_library(SQLite::SQLite3 libsqlite3.a "${web_include}")

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
# No threads in the browser build: the engine does its background work between frames there.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The game throws and catches its own errors (a bad content file); emscripten turns that off
# unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Routines use <experimental/coroutine> there (engine/platform/Coroutine.h), which clang 14
# warns about once per coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
