#include "library/downloads_line.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "library/context.hpp"
#include "library/model.hpp"
#include "look/chrome.hpp"
#include "look/play_link.hpp"
#include "platform/display.hpp"
#include "platform/library.hpp"
#include "platform/library_changes.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {

namespace {

constexpr double kTop = 46, kBackingHeight = 22, kPadding = 20, kZoom = 0.7;
// The line looks twice a second in any case: not every change of progress is announced.
constexpr double kLookEvery = 0.5;

constexpr std::array<std::string_view, 5> kHiddenOn = {
    "ScreenGameplay", "ScreenEdit", "ScreenQuorlavineLibrary", "ScreenInit", "ScreenLogo"};

}  // namespace

bool HidesDownloadsLine(std::string_view screen) {
  for (std::string_view start : kHiddenOn)
    if (screen.starts_with(start)) return true;
  return false;
}

std::unique_ptr<scene::Frame> DownloadsLineTree(const LibraryContext& cx) {
  const double w = cx.display.width();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("QuorlavineDownloads"));
  // The timer stays on the outer frame, which is always shown; the line itself hides.
  auto& line = root->add(scene::Frame::make().name("Line").xy(w / 2, kTop).visible(false));
  auto& backing = line.add(scene::Quad::make()
                               .name("Backing")
                               .size(kPadding, kBackingHeight)
                               .diffuse(Color{0, 0, 0, 0.75}));
  auto& label = line.add(scene::Text::make("Common Normal")
                             .name("Label")
                             .zoom(kZoom)
                             .maxwidth(std::max(0.0, w - 200) / kZoom));
  // What the line last showed: while the service's answers and the screen's say stay the same,
  // a look costs nothing (the service counts its changes).
  struct Seen {
    std::uint64_t changes = 0;
    bool hidden = false;
  };
  // The pieces belong to the root that keeps this handler, so they outlive it.
  const auto* counted = dynamic_cast<const LibraryChanges*>(cx.library);
  const auto show = [&cx, line = &line, backing = &backing, label = &label, counted,
                     seen = std::make_shared<Seen>()](scene::Actor&) {
    const bool hidden =
        cx.functions.call(fn::PlayLink::CardUp) || HidesDownloadsLine(cx.screens.top_screen_name());
    const std::uint64_t changes = counted ? counted->Changes() : 0;
    if (changes != 0 && changes == seen->changes && hidden == seen->hidden) return;
    seen->changes = changes;
    seen->hidden = hidden;
    const std::optional<std::string> text = StatusText(cx);
    // Without a text the label keeps its last one, unseen.
    if (text && label->text() != *text) label->settext(*text);
    backing->setwidth(label->zoomed_width() + kPadding);
    line->visible(text && !hidden);
  };
  root->every(kLookEvery, show);
  root->on("Init", show);
  for (const char* message : {kQuorlavineDownloads, "ScreenChanged", "PlayLinkCard"})
    root->on(message, show);
  return root;
}

void InstallDownloadsLine(const LibraryContext& cx) {
  Look::DefineGraphic(
      cx.system, "_modules/Quorlavine Downloads",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return DownloadsLineTree(cx); });
}

}  // namespace qlv::library
