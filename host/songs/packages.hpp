#pragma once
// The package service: a flag that downloaded packs wait to be read.

#include <string_view>

#include "platform/packages.hpp"

namespace qlv::host {

class HostPackageService : public PackageService {
 public:
  bool songs_reload_needed() const override { return songs_reload_needed_; }
  // Clears the flag named by `what` ("Songs"); other names are not flags of this service.
  void clear_reload_needed(std::string_view what) override {
    if (what == "Songs") songs_reload_needed_ = false;
  }
  void set_songs_reload_needed(bool on) { songs_reload_needed_ = on; }

 private:
  bool songs_reload_needed_ = false;
};

}  // namespace qlv::host
