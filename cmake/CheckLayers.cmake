# Fails the build when an engine file includes a game header or a header of an engine module
# that does not lie below its own, or when a folder of the game's components includes one above
# it. Run by the build before the engine compiles (see CMakeLists.txt), so a wrong include stops
# `cmake --build`, not only a later review.
#
#   cmake -DROOT=<source folder> -DSTAMP=<file to touch when all is well> -P CheckLayers.cmake
#
# A module is a folder of engine/ (engine/render/...); the files directly in engine/ are the
# core. Each module may include itself and the modules listed for it, nothing else.

cmake_minimum_required(VERSION 3.25)

# What the platforms differ in (threads, coroutines), below everything.
set(layer_platform "")
set(layer_settings platform)
set(layer_core platform settings)
set(layer_store platform core settings)
set(layer_input platform core settings)
set(layer_physics platform core settings)
set(layer_anim platform core settings)
set(layer_audio platform core settings)
set(layer_scene platform core settings)
set(layer_render platform core settings anim)
set(layer_ui platform core settings anim audio input render)
# The built-in registration sits on top: it names every module's components.
set(layer_builtin platform core settings store input physics anim audio scene render ui)

# Folders of the game; an engine file never includes from them.
set(game_folders app game level swimmer runner world menus screenshots tests bench fuzz tools)

function(module_of relative out)
  if(relative MATCHES "^engine/([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE engine_files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
list(SORT engine_files)
set(faults "")
foreach(file IN LISTS engine_files)
  module_of("${file}" module)
  if(NOT DEFINED layer_${module})
    string(APPEND faults "  ${file}: engine/${module}/ has no place in the engine's layers; add it to cmake/CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1;\\2" parsed "${line}")
    list(GET parsed 0 bracket)
    list(GET parsed 1 header)
    string(REGEX MATCH "^[^/]+" first "${header}")
    if(header MATCHES "^engine/")
      module_of("${header}" included)
      if(NOT included STREQUAL module AND NOT included IN_LIST layer_${module})
        string(APPEND faults "  ${file}: includes ${header}, but engine/${module} may not use engine/${included}\n")
      endif()
    elseif(first IN_LIST game_folders OR header MATCHES "^\\.\\./")
      string(APPEND faults "  ${file}: includes the game header ${header}; the engine knows nothing of the game\n")
    elseif(bracket STREQUAL "\"")
      string(APPEND faults "  ${file}: includes \"${header}\"; engine files name engine headers by their full path, engine/...\n")
    endif()
  endforeach()
endforeach()

# The game's component folders, lowest first; each may also include the engine.
set(game_layer_level "")
set(game_layer_world level)
set(game_layer_runner level world)
set(game_layer_swimmer level world runner)
set(game_layer_menus level)
set(game_layer_screenshots "")
set(component_folders level world runner swimmer menus screenshots)
foreach(folder IN LISTS component_folders)
  file(GLOB_RECURSE folder_files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(SORT folder_files)
  foreach(file IN LISTS folder_files)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" first "${header}")
      if(first STREQUAL "engine" OR first STREQUAL folder OR first IN_LIST game_layer_${folder})
        continue()
      endif()
      string(APPEND faults "  ${file}: includes ${header}, but ${folder}/ may use only the engine and: ${game_layer_${folder}}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The layers are broken:\n${faults}")
endif()
file(TOUCH "${STAMP}")
