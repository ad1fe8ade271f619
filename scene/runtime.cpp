/*
 * Holds the table that maps texture names to render targets and the chain of scopes that decides
 * which runtime is current. Current() reads the innermost scope and falls back to one shared
 * default runtime. The table does not own its targets: they enter and leave through claim,
 * hand_over and release, and a runtime that ends first tells them so.
 */
#include "scene/runtime.hpp"

#include "scene/render_target.hpp"

namespace qlv::scene {

namespace {

class FixedMetrics : public FontMetrics {
 public:
  FixedMetrics(double advance, double line_height) : advance_(advance), line_(line_height) {}
  double advance(char32_t) const override { return advance_; }
  double line_height() const override { return line_; }

 private:
  double advance_, line_;
};

// The innermost live scope; each scope links to the one it covers and the one covering it.
Runtime::Scope*& Innermost() {
  static Runtime::Scope* innermost = nullptr;
  return innermost;
}

}  // namespace

FixedAdvanceFonts::FixedAdvanceFonts(double advance, double line_height)
    : metrics_(std::make_shared<FixedMetrics>(advance, line_height > 0 ? line_height : advance)) {}

std::shared_ptr<const FontMetrics> FixedAdvanceFonts::metrics(std::string_view) {
  return metrics_;
}

Runtime::Runtime(Fonts* fonts, TextureInfo* textures, SoundPlayer* sounds)
    : fonts_(fonts), textures_(textures), sounds_(sounds) {}

Runtime::~Runtime() {
  // Targets may outlive the runtime; once let go, their destructors no longer reach into this
  // table.
  for (auto& [name, target] : targets_) target->let_go();
}

Fonts& Runtime::fonts() const {
  if (fonts_) return *fonts_;
  static FixedAdvanceFonts fallback(10, 20);
  return fallback;
}

RenderTarget* Runtime::find_render_target(std::string_view texture_name) const {
  auto it = targets_.find(texture_name);
  return it == targets_.end() ? nullptr : it->second;
}

bool Runtime::claim(const std::string& texture_name, RenderTarget* target) {
  // emplace leaves an existing entry untouched, so the first claim wins and a second returns
  // false, even from the same target.
  return targets_.emplace(texture_name, target).second;
}

void Runtime::hand_over(std::string_view texture_name, RenderTarget* from, RenderTarget* to) {
  auto it = targets_.find(texture_name);
  if (it != targets_.end() && it->second == from) it->second = to;
}

void Runtime::release(std::string_view texture_name, const RenderTarget* target) {
  auto it = targets_.find(texture_name);
  // The entry goes only if this very target holds it, so another holder of the name keeps its
  // place.
  if (it != targets_.end() && it->second == target) targets_.erase(it);
}

Runtime& Runtime::Current() {
  return Innermost() ? Innermost()->runtime_ : Defaults();
}

Runtime& Runtime::Defaults() {
  static Runtime defaults;
  return defaults;
}

Runtime::Scope::Scope(Runtime& runtime) : runtime_(runtime), outer_(Innermost()) {
  if (outer_) outer_->inner_ = this;
  Innermost() = this;
}

// With A opened before B, ending A first sets B's outer_ to null and leaves B innermost; ending B
// then leaves no scope, and Current() returns the defaults.
Runtime::Scope::~Scope() {
  // Unlinked wherever it sits, so a scope ending out of order leaves the others as they were.
  if (outer_) outer_->inner_ = inner_;
  if (inner_)
    inner_->outer_ = outer_;
  else
    Innermost() = outer_;
}

}  // namespace qlv::scene
