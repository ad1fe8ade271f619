/*
 * Makes the layer that covers song selection on the way out, with a line of text about the
 * options. Install registers Layer as a factory for the screen's Out layer; Layer hands its
 * timings and conditions to LeavingForSong::Make and then adds the line. The line starts hidden
 * and changes only through the commands it handles.
 */
#include "songselect/leaving.hpp"

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/leaving_for_song.hpp"
#include "look/glow_text.hpp"
#include "look/transitions.hpp"

namespace qlv::SongSelectLeaving {
namespace {

constexpr const char* kOptionsScreen = kScreenPlayerOptions;

}  // namespace

// The options screen counts as a song chosen, like the screens ToSong accepts; no next screen at
// all is checked before the dereference.
bool ChoseSong(const std::optional<std::string>& next) {
  return Transitions::ToSong(next) || (next && *next == kOptionsScreen);
}

std::unique_ptr<scene::Frame> Layer(System& sys) {
  LeavingForSong::Options o;
  o.name = "SongSelect out";
  o.dark_name = "Dark";
  // Going back rules out the song exit, whatever next screen is set.
  o.to_song = [](System& sys, scene::Actor* screen) {
    return !Transitions::GoingBack(sys, screen) && ChoseSong(sys.svc.screens.next_screen_name());
  };
  o.dark_seconds = kDarkSeconds;
  o.seconds = kSeconds;
  o.card_in = [](scene::Frame& card) {
    card.stoptweening().diffusealpha(0).sleep(kCardAfter).queuecommand("Appear");
  };
  std::unique_ptr<scene::Frame> layer = LeavingForSong::Make(sys, o);
  AddOptionsLine(sys, *layer);
  return layer;
}

std::string OptionsLineText(System& sys, bool entering) {
  // Entering takes precedence over the touch wording.
  const char* key = entering                ? "Entering Options..."
                    : Look::TouchFirst(sys) ? "Tap for Options"
                                            : "Press Start for Options";
  return sys.svc.theme.get_string(kScreenSelectMusic, key);
}

void AddOptionsLine(System& sys, scene::Frame& layer) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  scene::Frame& line = layer.add(Look::GlowText({.font = Look::Fonts.Wide16,
                                                 .text = OptionsLineText(sys, false),
                                                 .glow = Look::Colors.Cyan,
                                                 .glow_alpha = 0.6,
                                                 .Name = "OptionsLine"}));
  line.xy(w / 2, h / 2 + (IsPortraitScreen(sys) ? 245 : 145)).diffusealpha(0).visible(false);
  // Stopping the running tween first lets a show or hide take over from an unfinished one.
  line.on("ShowPressStartForOptions", [](scene::Actor& a) {
    a.stoptweening().visible(true).diffusealpha(0).sleep(0.3).linear(0.2).diffusealpha(1);
  });
  line.on("HidePressStartForOptions",
          [](scene::Actor& a) { a.stoptweening().linear(0.15).diffusealpha(0); });
  // The new words are queued after the fade-out, so they change while the line is transparent;
  // setting them directly would switch them in plain view.
  line.on("ShowEnteringOptions", [](scene::Actor& a) {
    a.stoptweening().visible(true).linear(0.125).diffusealpha(0);
    a.queuecommand("EnteringText").sleep(0.1).linear(0.125).diffusealpha(1);
  });
  line.on("EnteringText", [&sys](scene::Actor& a) {
    a.playcommand("SetText", Look::SetTextParams(OptionsLineText(sys, true)));
  });
}

void Install(System& sys) {
  // The course and casual selections fall back on it.
  sys.keep(sys.svc.screens.add_layer(kScreenSelectMusic, ScreenLayer::Out,
                                     [&sys] { return Layer(sys); }));
}

}  // namespace qlv::SongSelectLeaving
