#include "gameplay/entrance.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/chart_stats.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "look/transitions_layers.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"

namespace qlv {

namespace Intro {

std::array<double, 16> Snares() {
  std::array<double, 16> t{};
  for (int i = 0; i < 4; ++i) t[static_cast<std::size_t>(i)] = i * 0.5 * kBeat;
  for (int i = 0; i < 4; ++i) t[static_cast<std::size_t>(4 + i)] = (2 + i * 0.25) * kBeat;
  for (int i = 0; i < 8; ++i) t[static_cast<std::size_t>(8 + i)] = (3 + i * 0.125) * kBeat;
  return t;
}

double SnareStrength(int i) {
  return 0.35 + 0.65 * std::pow((i - 1) / 15.0, 1.3);
}

double SnareFlicker(std::optional<double> t) {
  if (!t || *t >= kDrop) return 0;
  static const std::array<double, 16> times = Snares();
  double strongest = 0;
  for (std::size_t i = 0; i < times.size() && times[i] <= *t; ++i)
    strongest = std::max(strongest, 0.13 * SnareStrength(static_cast<int>(i) + 1) *
                                        std::exp((times[i] - *t) / 0.05));
  return strongest;
}

}  // namespace Intro

namespace {

struct EntranceState {
  std::optional<double> build_began;
  RestartCount restarts;
  scene::ActorRef underlay, overlay;
};

EntranceState& State(System& sys) {
  return sys.part<EntranceState>();
}

// The first run of digits in a measure counter's value ("16th" -> 16).
std::optional<int> CounterThreshold(const std::string& value) {
  auto digit = std::find_if(value.begin(), value.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  int n = 0;
  bool any = false;
  for (; digit != value.end() && std::isdigit(static_cast<unsigned char>(*digit)) && n < 10000;
       ++digit, any = true)
    n = n * 10 + (*digit - '0');
  if (!any || n <= 0) return std::nullopt;
  return n;
}

}  // namespace

void PrepareStage(System& sys, int song_in_course) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    PlayerRecord& player = sys.player(pn);
    player.PlayerOptionsString = GetPlayerOptionsString(sys, pn, ModsLevel::Preferred);
    const std::string& counter = player.ActiveModifiers.MeasureCounter;
    if (counter.empty() || counter == "None") continue;
    const std::optional<int> threshold = CounterThreshold(counter);
    if (!threshold) continue;
    const Steps* steps = sys.svc.selection.current_steps(pn);
    if (sys.svc.style.is_course_mode()) {
      const Trail* trail = sys.svc.selection.current_trail(pn);
      const auto index = static_cast<std::size_t>(std::max(0, song_in_course));
      steps = trail && index < trail->entries.size() ? trail->entries[index].steps : nullptr;
    }
    if (!steps) continue;
    ParseChartInfo(sys, *steps, pn);
    player.Streams.Measures = GetStreamSequences(player.Streams.NotesPerMeasure, *threshold);
  }
}

bool IsPlayingScreen(const std::string& screen) {
  return screen == "ScreenGameplay" || screen == "ScreenGameplayTutorial" ||
         screen == "ScreenGameplayEmbed";
}

void CountRestart(RestartCount& restarts, const std::string& song) {
  restarts.count = restarts.song == song ? restarts.count + 1 : 1;
  restarts.song = song;
}

void KeepUnderlay(System& sys, scene::Frame* underlay) {
  State(sys).underlay = underlay ? underlay->ref() : scene::ActorRef();
}

void KeepOverlay(System& sys, scene::Frame* overlay) {
  State(sys).overlay = overlay ? overlay->ref() : scene::ActorRef();
}

std::function<void()> HideHud(System& sys) {
  EntranceState& state = State(sys);
  std::vector<std::pair<scene::ActorRef, bool>> hidden;
  auto hide = [&hidden](scene::Actor& a) {
    hidden.emplace_back(a.ref(), a.state().visible);
    a.visible(false);
  };
  if (scene::Actor* underlay = state.underlay.get())
    for (std::size_t i = 0; i < underlay->child_count(); ++i)
      if (scene::Actor* child = underlay->child_at(i); child && child->name() != "Stage")
        hide(*child);
  if (scene::Actor* overlay = state.overlay.get()) hide(*overlay);
  const bool fields = !sys.svc.gameplay || sys.svc.gameplay->note_fields_shown();
  if (sys.svc.gameplay) sys.svc.gameplay->show_note_fields(false);
  return [&sys, hidden, fields] {
    for (const auto& [ref, was] : hidden)
      if (scene::Actor* a = ref.get()) a->visible(was);
    if (sys.svc.gameplay) sys.svc.gameplay->show_note_fields(fields);
  };
}

std::unique_ptr<scene::Frame> GameplayIn(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("GameplayIn"));
  PrepareStage(sys, 0);
  auto song_in_course = std::make_shared<int>(1);
  root->on("CurrentSongChanged", [&sys, song_in_course](scene::Actor&) {
    if (!sys.svc.style.is_course_mode()) return;
    PrepareStage(sys, (*song_in_course)++);
  });

  auto cover = [w, h](Color c) {
    return scene::Quad::make().size(w, h).xy(w / 2, h / 2).diffuse(c);
  };
  scene::Actor& darkness = root->add(cover(Color{0, 0, 0, 1}));
  scene::Actor& flicker =
      root->add(cover(Look::Colors.Text).blend(scene::BlendMode::Add).diffusealpha(0));
  flicker.set_update_function([&sys](scene::Actor& a, double) {
    a.diffusealpha(Intro::SnareFlicker(sys.functions.call(fn::Intro::Time)));
  });
  scene::Frame* card = nullptr;
  if (std::unique_ptr<scene::Frame> made = sys.functions.call(fn::Intro::TitleCard))
    card = &root->add(std::move(made));
  scene::Actor& flash =
      root->add(cover(Look::Colors.Text).blend(scene::BlendMode::Add).diffusealpha(0));
  scene::Sound& sound =
      root->add(scene::Sound::make().name("Sound").load_theme("", "QLV game start").action(true));

  auto restore = std::make_shared<std::function<void()>>();
  scene::Actor* self = root.get();
  root->on("On", [&sys, self, &darkness, card, &flash, &sound, restore](scene::Actor&) {
    const std::string screen = sys.svc.screens.top_screen_name();
    const bool playing = IsPlayingScreen(screen);
    const bool build = playing && !sys.global().GameplayReloadCheck;
    EntranceState& state = State(sys);
    const Song* song = sys.svc.selection.current_song();
    if (!build) {
      if (playing) CountRestart(state.restarts, song ? song->dir : std::string());
      self->visible(false);
      sys.global().GameplayReloadCheck = true;
      return;
    }
    state.restarts.song.clear();
    sys.functions.call(fn::Intro::Begin);
    *restore = HideHud(sys);
    sound.play();
    darkness.sleep(0.15)
        .decelerate(Intro::kDrop - 0.35)
        .diffusealpha(0.18)
        .sleep(0.2)
        .visible(false);
    if (card) {
      if (!Transitions::TakeCard(sys)) card->playcommand("Appear");
      card->sleep(0.35).queuecommand("Settle");
    }
    self->sleep(Intro::kDrop).queuecommand("Drop");
    self->on("Drop", [&sys, card, &flash, restore](scene::Actor& layer) {
      if (*restore) (*restore)();
      if (card) card->playcommand("Burst");
      flash.stoptweening().diffusealpha(0.6).decelerate(0.5).diffusealpha(0);
      layer.sleep(0.6).queuecommand("Done");
    });
    self->on("Done", [&sys](scene::Actor& layer) {
      layer.visible(false);
      sys.global().GameplayReloadCheck = true;
    });
  });
  return root;
}

std::unique_ptr<scene::Frame> GameplayOut(System& sys) {
  return sys.functions.call(fn::Intro::Bow, EveryPlayerFailed(sys));
}

void DefineIntroFunctions(System& sys) {
  sys.functions.define_default(fn::Intro::Begin,
                               [&sys] { State(sys).build_began = sys.svc.clock.seconds(); });
  sys.functions.define_default(fn::Intro::Time, [&sys]() -> std::optional<double> {
    std::optional<double>& began = State(sys).build_began;
    if (!began) return std::nullopt;
    const double t = sys.svc.clock.seconds() - *began;
    if (t > Intro::kMusic) {
      began.reset();  // over for good
      return std::nullopt;
    }
    return t;
  });
  sys.functions.define_default(fn::Intro::TitleCard,
                               []() -> std::unique_ptr<scene::Frame> { return nullptr; });
  sys.functions.define_default(
      fn::Intro::Bow, [&sys](bool) { return Transitions::Layer(sys, "_fade out normal"); });
}

}  // namespace qlv
