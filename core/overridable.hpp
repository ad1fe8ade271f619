#pragma once
// Overridable functions: globals of the script model that a later script may define again
// (colour and banner functions, margin functions, the play modes' services, session helpers).
// Each has a name and a signature; the system keeps one registry of them. A stock definition is
// a default: it answers only while nothing overrides it, so a reload that registers the stock
// definitions again never puts them back over a later subsystem's definition.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace qlv {

// The name of an overridable function together with its signature, e.g.
// `inline constexpr Overridable<bool()> On{"QLV.Tutorial.On"};`.
template <typename Signature>
struct Overridable {
  std::string_view name;
};

class FunctionRegistry {
 public:
  // The stock definition: used while no override stands. Replaces an earlier stock definition.
  template <typename Sig>
  void define_default(Overridable<Sig> f, std::type_identity_t<std::function<Sig>> fn) {
    slot<Sig>(f.name).stock = Wrap(std::move(fn));
  }
  // A later definition: replaces every earlier one. An empty function withdraws the override,
  // so that the stock definition answers again.
  template <typename Sig>
  void define(Overridable<Sig> f, std::type_identity_t<std::function<Sig>> fn) {
    slot<Sig>(f.name).override = Wrap(std::move(fn));
  }

  // The definition in force; nothing when there is none or it has another signature.
  template <typename Sig>
  const std::function<Sig>* find(Overridable<Sig> f) const {
    auto it = slots_.find(f.name);
    if (it == slots_.end() || it->second.type != std::type_index(typeid(Sig))) return nullptr;
    const auto& fn = it->second.override ? it->second.override : it->second.stock;
    return static_cast<const std::function<Sig>*>(fn.get());
  }

  // Calls the definition in force. Calling a function nothing defines is a programming fault.
  template <typename R, typename... A, typename... Args>
  R call(Overridable<R(A...)> f, Args&&... args) const {
    const std::function<R(A...)>* fn = find(f);
    if (!fn) throw std::logic_error("No function " + std::string(f.name) + " of that signature");
    return (*fn)(std::forward<Args>(args)...);
  }

  // The answer of the definition in force, or `fallback` when nothing defines it: a later
  // subsystem's absence.
  template <typename R, typename... A, typename... Args>
  R call_or(Overridable<R(A...)> f, R fallback, Args&&... args) const {
    const std::function<R(A...)>* fn = find(f);
    return fn ? (*fn)(std::forward<Args>(args)...) : std::move(fallback);
  }

  bool overridden(std::string_view name) const {
    auto it = slots_.find(name);
    return it != slots_.end() && it->second.override;
  }

 private:
  struct Slot {
    std::type_index type;
    std::shared_ptr<const void> stock;
    std::shared_ptr<const void> override;
  };

  template <typename Sig>
  static std::shared_ptr<const void> Wrap(std::function<Sig> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<Sig>>(std::move(fn));
  }

  template <typename Sig>
  Slot& slot(std::string_view name) {
    const std::type_index type(typeid(Sig));
    auto it = slots_.find(name);
    if (it == slots_.end()) it = slots_.emplace(std::string(name), Slot{type, {}, {}}).first;
    if (it->second.type != type)
      throw std::logic_error("Function " + std::string(name) + " defined with another signature");
    return it->second;
  }

  std::map<std::string, Slot, std::less<>> slots_;
};

}  // namespace qlv
