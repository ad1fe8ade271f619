/*
 * Owns the attached trees, steps them each frame and passes bus messages to the objects that
 * listen. Each message name has one channel with a single bus subscription, made at the first
 * listener and dropped with the last. Objects may leave while a message is being delivered: their
 * slots are set to null and swept once the outermost delivery ends, so the running loops keep
 * their positions.
 */
#include "scene/scene.hpp"

#include <algorithm>

namespace qlv::scene {

Scene::Scene(MessageBus& bus, const BeatSource* beat, Runtime* runtime)
    : bus_(bus), beat_(beat), runtime_(runtime) {}

Scene::~Scene() {
  // Trees leave while the channels still exist, and the subscriptions end before any tree is
  // destroyed.
  for (auto& t : trees_) t->detach();
  channels_.clear();
}

void Scene::adopt(std::unique_ptr<Actor> tree) {
  Actor& t = *tree;
  trees_.push_back(std::move(tree));
  // The tree is stored and attached before init, so Init handlers already have a scene.
  t.attach(this);
  t.init();
}

std::unique_ptr<Actor> Scene::detach(Actor& tree) {
  return Actor::take_out(trees_, tree);
}

void Scene::update(double dt) {
  const TimeUnits units = UnitsIn(dt);
  // The index and the fresh size allow for a tree attached during the pass: the vector may
  // reallocate, and the newcomer is updated in the same frame.
  for (std::size_t i = 0; i < trees_.size(); ++i) trees_[i]->update_units(units);
}

std::size_t Scene::listener_count(CommandName message) const {
  for (const Channel& c : channels_)
    if (c.name == message)
      return static_cast<std::size_t>(
          std::count_if(c.listeners.begin(), c.listeners.end(), [](Actor* a) { return a; }));
  return 0;
}

void Scene::listen(CommandName message, Actor* actor) {
  for (Channel& c : channels_)
    if (c.name == message) {
      c.listeners.push_back(actor);
      return;
    }
  Channel& c = channels_.emplace_back();
  c.name = message;
  c.listeners.push_back(actor);
  c.subscription = bus_.subscribe(
      message.text(), [this, message](const Value& params) { deliver(message, params); });
}

void Scene::forget(CommandName message, Actor* actor) {
  for (Channel& c : channels_) {
    if (c.name != message) continue;
    auto it = std::find(c.listeners.begin(), c.listeners.end(), actor);
    if (it == c.listeners.end()) return;
    // Erasing here would shift later listeners down, and the running loop would skip one.
    if (delivering_ > 0) {
      *it = nullptr;
      needs_compaction_ = true;
    } else {
      c.listeners.erase(it);
      // A message nobody here hears any more is unsubscribed.
      if (c.listeners.empty())
        std::erase_if(channels_, [](const Channel& x) { return x.listeners.empty(); });
    }
    return;
  }
}

void Scene::deliver(CommandName message, const Value& params) {
  // An index is used, not a reference, because a handler that starts listening to a new message
  // can grow channels_ and move its elements.
  std::size_t channel = 0;
  while (channel < channels_.size() && channels_[channel].name != message) ++channel;
  if (channel == channels_.size()) return;
  // Handlers can send further messages, so this counts nested deliveries; the destructor lowers
  // the count even if a handler throws.
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  };
  {
    Depth depth(delivering_);
    // Channels are removed only outside deliveries, so the index holds; objects that join during
    // the delivery first hear the next message.
    const std::size_t n = channels_[channel].listeners.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Actor* a = channels_[channel].listeners[i]) a->run_handler(message, params);
  }
  // The block above has closed, so the count is 0 here only after the outermost delivery.
  if (delivering_ == 0 && needs_compaction_) compact();
}

void Scene::compact() {
  needs_compaction_ = false;
  for (Channel& c : channels_)
    c.listeners.erase(std::remove(c.listeners.begin(), c.listeners.end(), nullptr),
                      c.listeners.end());
  std::erase_if(channels_, [](const Channel& c) { return c.listeners.empty(); });
}

}  // namespace qlv::scene
