#pragma once
// A root on screen: the trees attached here are updated each frame and hear messages. An
// object's handlers named after messages are subscribed as its tree is attached (or as it joins
// an attached tree) and end as it leaves: detached, removed from its frame or destroyed.
// Destroying the scene detaches everything first, so no subscription outlives what it calls.
//
// The screen manager holds one per layer (or per screen); a tree kept across screens is
// detached from one scene and attached to the next. Each scene has a runtime (its host's fonts,
// pictures, sounds and render targets) that the objects attached to it use.

#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/messages.hpp"
#include "scene/actor.hpp"
#include "scene/beat.hpp"
#include "scene/runtime.hpp"

namespace qlv::scene {

class Scene {
 public:
  // The beat this scene's effects follow; null: beat 0. The runtime its objects use; null: the
  // one in scope whenever asked.
  explicit Scene(MessageBus& bus, const BeatSource* beat = nullptr, Runtime* runtime = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Takes the tree over (it must have no parent); Init runs in it where it has not yet.
  template <class T>
  requires std::derived_from<std::remove_cvref_t<T>, Actor> std::remove_cvref_t<T>
  &attach(T&& tree) {
    using U = std::remove_cvref_t<T>;
    return attach(std::make_unique<U>(std::move(tree)));
  }
  template <class T>
  requires std::derived_from<T, Actor> T& attach(std::unique_ptr<T> tree) {
    T& ref = *tree;
    adopt(std::move(tree));
    return ref;
  }
  // Gives a tree back (null when it is not one of this scene's); it hears nothing more.
  std::unique_ptr<Actor> detach(Actor& tree);

  std::size_t tree_count() const { return trees_.size(); }
  Actor& tree(std::size_t i) const { return *trees_[i]; }

  // One frame: every tree, in the order attached.
  void update(double dt);

  MessageBus& bus() const { return bus_; }
  Runtime& runtime() const { return runtime_ ? *runtime_ : Runtime::Current(); }
  double beat(bool without_offset = false) const {
    if (!beat_) return 0;
    return without_offset ? beat_->beat_no_offset() : beat_->beat();
  }
  // How many objects hear a message now.
  std::size_t listener_count(CommandName message) const;

 private:
  friend class Actor;
  struct Channel {
    CommandName name;
    Subscription subscription;
    std::vector<Actor*> listeners;  // null: left during a delivery
  };
  void adopt(std::unique_ptr<Actor> tree);
  void listen(CommandName message, Actor* actor);
  void forget(CommandName message, Actor* actor);
  void deliver(CommandName message, const Value& params);
  void compact();

  MessageBus& bus_;
  const BeatSource* beat_;
  Runtime* runtime_;
  std::vector<std::unique_ptr<Actor>> trees_;
  std::vector<Channel> channels_;
  int delivering_ = 0;
  bool needs_compaction_ = false;
};

}  // namespace qlv::scene
