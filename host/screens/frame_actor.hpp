#pragma once
// A named actor with children: what the host's screens expose of their parts by name
// ("PlayerP1", ...).

#include <memory>
#include <string>
#include <vector>

#include "platform/scene.hpp"

namespace qlv::host {

class FrameActor : public Actor {
 public:
  explicit FrameActor(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  std::vector<Actor*> children() const override {
    std::vector<Actor*> out;
    for (const auto& c : children_) out.push_back(c.get());
    return out;
  }
  FrameActor& add_child(std::string name) {
    children_.push_back(std::make_unique<FrameActor>(std::move(name)));
    return *children_.back();
  }

 private:
  std::string name_;
  std::vector<std::unique_ptr<FrameActor>> children_;
};

}  // namespace qlv::host
