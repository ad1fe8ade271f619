# Fails when a run's log holds a warning or an error: a clean run logs neither.
# cmake -DLOG=<log.txt> -P cmake/clean_log.cmake
if(NOT LOG)
  message(FATAL_ERROR "clean_log.cmake needs LOG")
endif()
file(STRINGS "${LOG}" lines REGEX " (warning|error): ")
if(lines)
  list(JOIN lines "\n" shown)
  message(FATAL_ERROR "${LOG} is not clean:\n${shown}")
endif()
