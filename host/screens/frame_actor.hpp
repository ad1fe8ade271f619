#pragma once
// A named actor with children: what the host's screens expose of their parts by name
// ("PlayerP1", ...).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.hpp"

namespace qlv::host {

class FrameActor : public Actor {
 public:
  explicit FrameActor(std::string name, scene::Actor* drawn = nullptr)
      : name_(std::move(name)), drawn_(drawn) {}
  std::string_view name() const override { return name_; }
  scene::Actor* display_object() const override { return drawn_; }
  std::vector<Actor*> children() const override {
    std::vector<Actor*> out;
    for (const auto& c : children_) out.push_back(c.get());
    return out;
  }
  // The handler of the commands run on this object.
  using CommandHandler = std::function<bool(std::string_view command, const Value& params)>;
  void on_command(CommandHandler handler) { handler_ = std::move(handler); }
  bool run_command(std::string_view command, const Value& params) override {
    return handler_ && handler_(command, params);
  }
  // A part by name; `drawn`, when given, is the display object it is drawn as.
  FrameActor& add_child(std::string name, scene::Actor* drawn = nullptr) {
    children_.push_back(std::make_unique<FrameActor>(std::move(name), drawn));
    return *children_.back();
  }

 private:
  std::string name_;
  scene::Actor* drawn_ = nullptr;
  CommandHandler handler_;
  std::vector<std::unique_ptr<FrameActor>> children_;
};

}  // namespace qlv::host
