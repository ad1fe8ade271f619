#include "songselect/leaving.hpp"

#include "core/system.hpp"
#include "frontend/leaving_for_song.hpp"
#include "look/transitions.hpp"

namespace qlv::SongSelectLeaving {
namespace {

constexpr const char* kOptionsScreen = "ScreenPlayerOptions";

}  // namespace

bool ChoseSong(const std::optional<std::string>& next) {
  return Transitions::ToSong(next) || (next && *next == kOptionsScreen);
}

std::unique_ptr<scene::Frame> Layer(System& sys) {
  LeavingForSong::Options o;
  o.name = "SongSelect out";
  o.dark_name = "Dark";
  o.to_song = [](System& sys, scene::Actor* screen) {
    return !Transitions::GoingBack(sys, screen) && ChoseSong(sys.svc.screens.next_screen_name());
  };
  o.dark_seconds = kDarkSeconds;
  o.seconds = kSeconds;
  o.card_in = [](scene::Frame& card) {
    card.stoptweening().diffusealpha(0).sleep(kCardAfter).queuecommand("Appear");
  };
  return LeavingForSong::Make(sys, o);
}

void Install(System& sys) {
  // The course and casual selections fall back on it.
  sys.keep(sys.svc.screens.add_layer("ScreenSelectMusic", ScreenLayer::Out,
                                     [&sys] { return Layer(sys); }));
}

}  // namespace qlv::SongSelectLeaving
