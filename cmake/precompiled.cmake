# Precompiled headers. Nearly every file of the system reads core/system.hpp, which with the
# standard library and nlohmann/json is about 140,000 lines: parsed once per build instead of
# once per file, it more than halves the time each file takes. Three levels, each made once
# and reused by every target of its level (they are compiled with the same options):
#   base    the standard library and nlohmann/json (platform/, scene/, host/, the test tools)
#   system  base and core/system.hpp (core/ and every later folder, the program, benchmarks)
#   tests   system and GoogleTest (the test programs)
# QLV_PCH=OFF builds without them, which shows a file that forgets an include.
# A clang precompiled header holds the absolute paths of the headers it was made from, so the
# compiler cache serves none of a clang build to a clone in another folder. With ccache, clang
# builds (the sanitized one) therefore go without: a fresh clone then takes nearly every file from
# the cache, and the build shows any forgotten include. GCC's are served from the cache as they
# are.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CCACHE_PROGRAM)
  set(qlv_pch_default OFF)
else()
  set(qlv_pch_default ON)
endif()
option(QLV_PCH "Precompile the headers every file reads" ${qlv_pch_default})
# Read through a precompiled header, the standard library's inlined code is no longer taken for a
# system header's, so GCC's optimiser-driven bounds guesses on std::string copies (false alarms
# that a plain build never shows) would stop the build. Those few are left out with GCC; clang's
# build keeps its own bounds warnings and the sanitizers check every access as the tests run.
if(QLV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

set(qlv_pch_base
    <algorithm> <any> <array> <atomic> <bit> <cassert> <cctype> <charconv> <chrono> <cmath>
    <compare> <concepts> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <ctime> <deque>
    <exception> <filesystem> <fstream> <functional> <initializer_list> <iomanip> <iosfwd>
    <istream> <iterator> <limits> <map> <memory> <mutex> <numbers> <numeric> <optional> <ostream>
    <ranges> <set> <span> <sstream> <stdexcept> <string> <string_view> <system_error> <tuple>
    <type_traits> <typeindex> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <nlohmann/json.hpp>)
set(qlv_pch_system ${qlv_pch_base} ${CMAKE_CURRENT_SOURCE_DIR}/core/system.hpp)
set(qlv_pch_tests ${qlv_pch_system} <gtest/gtest.h> <gmock/gmock.h>)

# qlv_precompile(TARGET LEVEL): the target reads the level's precompiled headers; the first
# target of a level makes them.
function(qlv_precompile target level)
  if(NOT QLV_PCH)
    return()
  endif()
  get_property(maker GLOBAL PROPERTY qlv_pch_maker_${level})
  if(maker)
    target_precompile_headers(${target} REUSE_FROM ${maker})
  else()
    target_precompile_headers(${target} PRIVATE ${qlv_pch_${level}})
    set_property(GLOBAL PROPERTY qlv_pch_maker_${level} ${target})
  endif()
endfunction()
