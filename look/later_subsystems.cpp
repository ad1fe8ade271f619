/*
 * Registers stock answers for services that later subsystems may take over, and builds the banner
 * sprite that uses one of them. The two install functions fill the system's function registry and
 * define one hidden module each. The banner sprite shows a local path at once, but sends an
 * address to fn::Banners::Request and waits for the callback. With the stock answer that callback
 * brings no path, so such a banner stays hidden.
 */
#include "look/later_subsystems.hpp"

#include "core/system.hpp"
#include "look/chrome.hpp"
#include "look/glow_text.hpp"
#include "platform/songs.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"

namespace qlv {
namespace {

// A missing text becomes an empty one, so callers get a plain string either way.
std::string MatchCaps(const std::optional<std::string>& text) {
  return text ? Look::AllCapitals(*text) : std::string();
}

// A module whose subsystem is not built yet: it shows nothing and needs no calls.
std::unique_ptr<scene::Actor> HiddenModule(const std::string& name) {
  return std::make_unique<scene::Frame>(scene::Frame::make().name(name).visible(false));
}

}  // namespace

namespace Banners {

scene::Sprite Actor(System& sys, std::function<std::string()> get_url,
                    const std::function<void(scene::Sprite&)>& on_init, double width,
                    double height) {
  scene::Sprite banner = scene::Sprite::make().visible(false);
  if (on_init) on_init(banner);
  const auto show = [width, height](scene::Sprite& s, const std::string& path) {
    s.load(path).cropto(width, height).visible(true);
  };
  // The handler works on the actor it is given, because the local banner is returned by value. It
  // holds sys by reference, so sys has to outlive the sprite.
  banner.on("SetBanner", [&sys, get_url = std::move(get_url), show](scene::Actor& a) {
    auto& sprite = static_cast<scene::Sprite&>(a);
    const std::string url = get_url ? get_url() : std::string();
    if (url.starts_with("/")) {
      show(sprite, url);
      return;
    }
    // Hiding comes before the request, so the previous banner does not stay up under a new address
    // while the answer is awaited.
    sprite.visible(false);
    if (url.empty()) return;
    // The answer may come after the sprite is gone, or once it shows another banner.
    sys.functions.call(
        fn::Banners::Request, url,
        [ref = sprite.ref(), url, get_url, show](const std::optional<std::string>& path) {
          auto* s = static_cast<scene::Sprite*>(ref.get());
          // Asking get_url again catches a change made while waiting: if address A was requested
          // and the sprite now stands for B, A's picture is dropped. A missing path leaves the
          // sprite hidden.
          if (!s || !path || !get_url || get_url() != url) return;
          show(*s, *path);
        });
  });
  return banner;
}

}  // namespace Banners

void InstallMoneyMatchServices(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::MoneyMatch::Live, [] { return false; });
  f.define_default(fn::MoneyMatch::LocalLive, [] { return false; });
  f.define_default(fn::MoneyMatch::Showing, [] { return false; });
  f.define_default(fn::MoneyMatch::NeedsCount, [] { return 0; });
  f.define_default(fn::MoneyMatch::FromTitle, [] {});
  f.define_default(fn::MoneyMatch::FooterName,
                   [](PlayerNumber) { return std::optional<std::string>(); });
  f.define_default(fn::MoneyMatch::Caps, MatchCaps);
  f.define_default(fn::MoneyMatch::Current, [] { return std::optional<MoneyMatch::Match>(); });
  f.define_default(fn::MoneyMatch::SongNumber,
                   [](const MoneyMatch::Match&) { return MoneyMatch::SongCount{}; });
  f.define_default(fn::MoneyMatch::PickerName,
                   [](const MoneyMatch::Match&) { return std::optional<std::string>(); });
  f.define_default(fn::MoneyMatch::PickedSide, [] { return std::optional<PlayerNumber>(); });
  f.define_default(fn::MoneyMatch::OnSide,
                   [](PlayerNumber) { return std::optional<std::string>(); });
  Look::DefineGraphic(sys, "_modules/QLV MoneyMatch Notice",
                      [](System&) { return HiddenModule("QLV MoneyMatch Notice"); });
}

void InstallLibraryServices(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::AddSongs::None, [&sys] { return sys.svc.songs.songs().empty(); });
  f.define_default(fn::AddSongs::Possible, [] { return false; });
  // Without songs PLAY and EDIT lead to the screen that adds them.
  const auto add_songs_first = [&sys]() -> std::optional<std::string> {
    // The question goes through the registry rather than straight to the song list, so a
    // replacement for None also changes where PLAY and EDIT lead.
    if (sys.functions.call(fn::AddSongs::None)) return kAddSongsScreen;
    return std::nullopt;
  };
  f.define_default(fn::AddSongs::PlayScreen, add_songs_first);
  f.define_default(fn::AddSongs::EditScreen, add_songs_first);
  f.define_default(fn::AddSongs::FromPlay, [] {});
  f.define_default(fn::AddSongs::FromEdit, [] {});
  f.define_default(fn::LibraryFromTitle, [] {});
  f.define_default(fn::Library::Open, [] { return false; });
  f.define_default(fn::OtherGames::ToRead, [] { return false; });
  f.define_default(fn::OtherGames::LinkUnderWay, [] { return false; });
  f.define_default(fn::OtherGames::AskOnMenu, [] {});
  f.define_default(fn::OtherGames::SongsOn, [] { return false; });
  f.define_default(fn::OtherGames::SetSongsOn, [](bool) {});
  // The callback is answered before the call returns, so a caller must be ready for done to run
  // inside its own request.
  f.define_default(
      fn::Banners::Request,
      [](const std::string&, const fn::Banners::BannerDone& done) { done(std::nullopt); });
  Look::DefineGraphic(sys, "_modules/Quorlavine Downloads",
                      [](System&) { return HiddenModule("Quorlavine Downloads"); });
}

}  // namespace qlv
