#pragma once
// The host's own screen while the songs are read, before the system starts: the program's name,
// what it is doing with the counts ("Loading songs  12,345 / 200,000") and a progress bar, in
// the stand-in screens' look, laid out for the screen's shape (w x h theme units).

#include <cstddef>
#include <memory>
#include <string>

#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::host {

class StartUpScreen {
 public:
  // The name a picture of it is given.
  static constexpr const char* kName = "StartUp";

  StartUpScreen(const std::string& program, double w, double h);

  // Shows `read` of the `found` song folders looked at; the bar is as full as their share.
  void show(std::size_t read, std::size_t found);
  const scene::Frame& tree() const { return *root_; }

  // The counts as shown: "Loading songs" alone before any folder is found, else with
  // "<read> / <found>", each grouped by thousands.
  static std::string CountsText(std::size_t read, std::size_t found);

 private:
  std::unique_ptr<scene::Frame> root_;
  scene::Text* counts_ = nullptr;
  scene::Quad* fill_ = nullptr;
  std::string shown_;
};

}  // namespace qlv::host
