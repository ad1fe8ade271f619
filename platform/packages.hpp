#pragma once
// The product's native package service (optional): downloads waiting to be read.

#include <string_view>

namespace qlv {

class PackageService {
 public:
  virtual ~PackageService() = default;
  // True when packs were downloaded or granted since the songs were last read.
  virtual bool songs_reload_needed() const = 0;
  virtual void clear_reload_needed(std::string_view what) = 0;
};

}  // namespace qlv
