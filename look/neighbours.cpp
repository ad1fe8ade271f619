/*
 * Gives the functions the front end calls on its neighbours an answer that works before the owning
 * subsystem defines its own. Most are constants or do nothing. The library ones look at the song
 * list when called, and the capitals one rewrites the text it is given.
 */
#include "look/neighbours.hpp"

#include "core/system.hpp"
#include "look/glow_text.hpp"
#include "platform/songs.hpp"

namespace qlv {
namespace {

constexpr std::string_view kMiddleDot = "\u00b7", kBullet = "\u2022";

std::string MatchCaps(const std::optional<std::string>& text) {
  if (!text) return {};
  std::string out = Look::Capitals(*text);
  // The search resumes behind the bullet just written, which is a byte longer than the dot: in
  // "a·b" the dot at 1 is replaced and the next search starts at 4, on "b".
  for (std::size_t at = out.find(kMiddleDot); at != std::string::npos;
       at = out.find(kMiddleDot, at + kBullet.size()))
    out.replace(at, kMiddleDot.size(), kBullet);
  return out;
}

}  // namespace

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
}

void InstallLibraryServices(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::AddSongs::None, [&sys] { return sys.svc.songs.songs().empty(); });
  f.define_default(fn::AddSongs::Possible, [] { return false; });
  // Without songs PLAY and EDIT lead to the screen that adds them.
  const auto add_songs_first = [&sys]() -> std::optional<std::string> {
    // Asked through the registry and not of the songs directly, so a later definition of None also
    // decides where PLAY and EDIT lead.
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
}

}  // namespace qlv
