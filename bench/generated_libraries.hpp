#pragma once
// The generated song libraries the song selection and search benchmarks share: one of each size,
// made on first use and kept for the program's run.

#include <cstdint>
#include <map>
#include <memory>

#include "host/songs/generated_library.hpp"

namespace qlv::bench {

inline const host::GeneratedSongLibrary& GeneratedLibrary(std::int64_t songs) {
  static std::map<std::int64_t, std::unique_ptr<host::GeneratedSongLibrary>> made;
  auto& lib = made[songs];
  if (!lib) lib = std::make_unique<host::GeneratedSongLibrary>(static_cast<std::size_t>(songs));
  return *lib;
}

}  // namespace qlv::bench
