cmake_minimum_required(VERSION 3.25)
# The dependency rule: each folder includes only what it may use.
#   platform/  -> platform
#   scene/     -> platform, scene
#   core/      -> platform, scene, core
#   look/      -> platform, scene, core, look
#   frontend/  -> platform, scene, core, look, frontend
#   host/      -> platform, scene, host
# Run as: cmake -DROOT=<repo> -P check_dependencies.cmake
set(allowed_platform "platform")
set(allowed_scene "platform;scene")
set(allowed_core "platform;scene;core")
set(allowed_look "platform;scene;core;look")
set(allowed_frontend "platform;scene;core;look;frontend")
set(allowed_host "platform;scene;host")
set(failures "")
foreach(folder platform scene core look frontend host)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      if(NOT target IN_LIST allowed_${folder})
        string(APPEND failures "${f}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that break the dependency rule:\n${failures}")
endif()
