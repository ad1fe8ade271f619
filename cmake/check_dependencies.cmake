cmake_minimum_required(VERSION 3.25)
# The dependency rule: each folder includes only what it may use.
#   platform/  -> platform
#   scene/     -> platform, scene
#   each subsystem (cmake/subsystems.cmake, in order) -> platform, scene, itself and those before it
#   host/      -> platform, scene, host
#   tests/support/ (the test tools: the local test service, the pictures' check) -> platform,
#              scene, host, tests; never the system's folders nor the program
# Run as: cmake -DROOT=<repo> -P check_dependencies.cmake
include(${CMAKE_CURRENT_LIST_DIR}/subsystems.cmake)
set(allowed_platform "platform")
set(allowed_scene "platform;scene")
set(allowed_host "platform;scene;host")
set(allowed_tests/support "platform;scene;host;tests")
set(earlier "platform;scene")
foreach(folder ${QLV_SUBSYSTEMS})
  list(APPEND earlier ${folder})
  set(allowed_${folder} "${earlier}")
endforeach()
set(failures "")
foreach(folder platform scene ${QLV_SUBSYSTEMS} host tests/support)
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
