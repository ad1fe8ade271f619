# The demo keeps its profile's settings in its save folder: the speed it chose is in the profile's
# settings file, and a second session on a copy of that folder gets it back with no option set.
# cmake -DSAVE=<the demo's save folder> -DAGAIN=<scenario> -DOUT=<folder> -DPROGRAM=<program>
#       -P cmake/demo_settings.cmake
foreach(needed SAVE AGAIN OUT PROGRAM)
  if(NOT ${needed})
    message(FATAL_ERROR "demo_settings.cmake needs ${needed}")
  endif()
endforeach()
set(settings "${SAVE}/LocalProfiles/00000000/Quorlavine UserPrefs.ini")
if(NOT EXISTS "${settings}")
  message(FATAL_ERROR "the demo left no ${settings}")
endif()
file(READ "${settings}" text)
string(FIND "${text}" "SpeedMod=450\nSpeedModType=C\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${settings} does not keep the demo's speed:\n${text}")
endif()
# The second session plays on a copy, so that the demo's own folder stays as the demo left it.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
file(COPY "${SAVE}/" DESTINATION "${OUT}/Save")
execute_process(COMMAND "${PROGRAM}" --scenario "${AGAIN}" --out "${OUT}/out" --save "${OUT}/Save"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second session on the demo's save folder ended with status ${status}")
endif()
