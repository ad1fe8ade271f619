#pragma once
// What a fuzz target does when a check fails: says so on one line that scripts/fuzz.sh finds,
// then stops, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzCheckFailed(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}
