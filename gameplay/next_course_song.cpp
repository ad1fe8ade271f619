/*
 * Covers the change between course songs with the next song's background and, in course mode, lets
 * players adjust their speed until the first judgment. The picture is loaded by the message sent
 * before the next song loads, then the cover fades in on ChangeIn and out on ChangeOut. The speed
 * change is a separate frame whose input handler is added and dropped by messages.
 */
#include "gameplay/next_course_song.hpp"

#include <array>
#include <cmath>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "gameplay/speed_mods.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv {

double CourseCoverFadeOut(double music_rate) {
  // A rate of 2 shortens the fade to 0.5 seconds. Rates of 1 or less, and ones that are not
  // finite, keep the full second.
  return std::isfinite(music_rate) && music_rate > 1 ? 1 / music_rate : 1.0;
}

std::optional<double> SpeedAfterMenuButton(const ButtonEvent& event, char speed_type,
                                           double speed) {
  // Anything but a release counts, so a held button's repeats go on stepping the speed.
  if (event.type == PressType::Release) return std::nullopt;
  const bool up = event.button == "MenuRight";
  if (!up && event.button != "MenuLeft") return std::nullopt;
  return SteppedSpeed(speed_type, speed, up);
}

namespace {

// The speed change before a course song's first note (`ChangeSpeedModBeforeFirstNote`).
std::unique_ptr<scene::Frame> SpeedChange(System& sys) {
  struct State {
    // Each human player's speed at the song level as the layer loaded, then as changed.
    std::array<std::optional<PlayerOptions>, 2> kept;
    Subscription input;
  };
  auto state = std::make_shared<State>();
  // The slot of a player who is not human stays empty, and the handler ignores that player's
  // presses.
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn))
      state->kept[static_cast<std::size_t>(pn)] =
          sys.svc.options.player_options(pn, ModsLevel::Song);
  auto handle = [&sys, state](const InputEvent& event) {
    const auto* button = std::get_if<ButtonEvent>(&event);
    if (!button || !button->PlayerNumber || button->GameButton.empty()) return false;
    const PlayerNumber pn = *button->PlayerNumber;
    std::optional<PlayerOptions>& kept = state->kept[static_cast<std::size_t>(pn)];
    if (!kept || !sys.svc.players.is_human_player(pn)) return false;
    const std::optional<double> speed =
        SpeedAfterMenuButton(*button, kept->speed_type, kept->speed);
    if (!speed) return false;
    // The kept speed is updated so the next press steps from it, not from the speed at load. The
    // broadcast comes last, after the stored modifier and the engine have the new speed, so
    // listeners do not read the old one.
    kept->speed = *speed;
    sys.player(pn).ActiveModifiers.SpeedMod = *speed;
    sys.svc.options.apply_game_command(pn, SpeedCommand(kept->speed_type, *speed));
    Value params = Value::table();
    params.as_table().set("Player", EngineName(pn));
    sys.svc.messages.broadcast("PlayerOptionsChanged", params);
    return false;  // the screen still sees the press
  };
  auto arm = [&sys, state, handle](scene::Actor&) {
    // Assigning over the old subscription leaves a single handler when both On and a song change
    // arm it; two would step the speed twice for one press.
    state->input = sys.svc.screens.add_input_callback(handle);
  };
  auto disarm = [state](scene::Actor&) { state->input.reset(); };
  return std::make_unique<scene::Frame>(scene::Frame::make()
                                            .name("ChangeSpeedModBeforeFirstNote")
                                            .on("On", arm)
                                            .on(GameplayMessages::CurrentSongChanged, arm)
                                            .on(GameplayMessages::Judgment, disarm)
                                            .on("Off", disarm));
}

}  // namespace

std::unique_ptr<scene::Frame> NextCourseSongLayer(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("ScreenGameplay next course song"));
  scene::Frame& cover = root->add(scene::Frame::make().name("Cover").visible(false));
  cover.add(
      scene::Quad::make().name("Black").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 1}));
  scene::Sprite& picture = cover.add(scene::Sprite::make().name("Background").xy(w / 2, h / 2));
  scene::Sprite* shown = &picture;
  // The cover is still hidden from its creation or its last fade when this loads the picture. With
  // no gameplay or no next song, an empty path is loaded.
  picture.on(GameplayMessages::BeforeLoadingNextCourseSong, [&sys, shown](scene::Actor&) {
    const Song* next = sys.svc.gameplay ? sys.svc.gameplay->next_course_song() : nullptr;
    shown->load(next ? next->background.str() : std::string());
  });
  // Cropping waits until ChangeIn because it has to fit the picture loaded by then.
  picture.on(CourseSongCommands::ChangeIn, [shown, w, h](scene::Actor&) { shown->cropto(w, h); });
  cover.on(CourseSongCommands::ChangeIn, [](scene::Actor& a) {
    // A fade still running from the last change is dropped, and the cover starts transparent so
    // that showing it does not flash.
    a.stoptweening().visible(true).diffusealpha(0);
    a.sleep(kCourseCoverWait).decelerate(kCourseCoverFadeIn).diffusealpha(1);
  });
  cover.on(CourseSongCommands::ChangeOut, [&sys](scene::Actor& a) {
    const double out = CourseCoverFadeOut(sys.global().ActiveModifiers.MusicRate());
    // Half the time holds the cover and half fades it: at a rate of 2, 0.25 seconds each.
    a.stoptweening().sleep(out / 2).accelerate(out / 2).diffusealpha(0).visible(false);
  });
  if (sys.svc.style.is_course_mode()) root->add(SpeedChange(sys));
  return root;
}

void InstallNextCourseSong(System& sys) {
  // The system keeps the layer's handle, so the registration outlasts this call.
  sys.keep(sys.svc.screens.add_layer(kScreenGameplay, ScreenLayer::NextCourseSong,
                                     [&sys] { return NextCourseSongLayer(sys); }));
}

}  // namespace qlv
