#pragma once
// What a library service may add (platform/library.hpp): a count that moves on with every change
// of what its GetState, GetStatusText, GetDownload, OnDevice, Downloads and IsWhole answer, so
// that a reader can tell that nothing changed without asking them. A reader asks for it once
// (dynamic_cast from the service) and reads everything whenever the service does not offer it.

#include <cstdint>

namespace qlv {

class LibraryChanges {
 public:
  virtual ~LibraryChanges() = default;
  virtual std::uint64_t Changes() const = 0;
};

}  // namespace qlv
