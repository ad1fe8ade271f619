# Makes TO a fresh copy of the folder FROM: whatever TO held before is removed first.
# cmake -DFROM=<folder> -DTO=<folder> -P cmake/fresh_copy.cmake
if(NOT FROM OR NOT TO)
  message(FATAL_ERROR "fresh_copy.cmake needs FROM and TO")
endif()
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
