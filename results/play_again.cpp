#include "results/play_again.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr const char* kScreen = kScreenPlayAgain;
constexpr std::array<const char*, 2> kChoices = {"Yes", "No"};

// What the prompt holds while it stands: the focus, its input callback and the answers.
struct Prompt {
  explicit Prompt(System& s) : sys(s) {}
  System& sys;
  int focus = 0;  // the place in kChoices
  Subscription input;
  bool watching = false;
  std::array<scene::ActorRef, 2> answers;
  scene::ActorRef change_sound, start_sound;

  void show_focus() {
    const Color current = sys.functions.call(fn::GetCurrentColor);
    for (std::size_t i = 0; i < answers.size(); ++i) {
      scene::Actor* a = answers[i].get();
      if (!a) continue;
      a->stoptweening().linear(0.15);
      if (static_cast<int>(i) == focus)
        a->zoom(1).diffuse(current).glow(Color{1, 1, 1, 0.5});
      else
        a->zoom(0.8)
            .diffuse(Color{0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0, 1})
            .glow(Color{1, 1, 1, 0});
    }
  }
  void play(const scene::ActorRef& sound) {
    if (auto* s = dynamic_cast<scene::Sound*>(sound.get())) s->play();
  }
  bool handle(const InputEvent& event) {
    const auto* button = std::get_if<ButtonEvent>(&event);
    if (!button || !button->PlayerNumber || button->GameButton.empty()) return false;
    if (button->type != PressType::FirstPress) return false;
    const std::string& b = button->GameButton;
    if (b == "MenuRight" || b == "MenuLeft") {
      const int n = static_cast<int>(kChoices.size());
      focus = (focus + (b == "MenuRight" ? 1 : n - 1)) % n;
      play(change_sound);
      show_focus();
    } else if (b == "Start") {
      const PlayerNumber pn = *button->PlayerNumber;
      if (!sys.svc.players.is_player_enabled(pn) && !sys.svc.players.join_from_input(pn))
        return false;
      play(start_sound);
      if (std::string(kChoices[static_cast<std::size_t>(focus)]) == "Yes")
        TakeContinue(sys);
      else
        sys.global().ScreenAfter.PlayAgain = kScreenEvaluationSummary;
      // The callback goes first, so that a second press cannot count a second continue.
      leave(false);
    } else if (b == "Back") {
      leave(true);
    }
    return false;
  }
  void leave(bool back) {
    input = {};
    watching = false;
    if (back)
      sys.svc.screens.go_back();
    else
      sys.svc.screens.go_next();
  }
};

std::unique_ptr<scene::Frame> PlayAgainLayer(System& sys) {
  auto prompt = std::make_shared<Prompt>(sys);
  sys.global().ScreenAfter.PlayAgain = kScreenEvaluationSummary;
  const double cx = sys.svc.display.width() / 2, cy = sys.svc.display.height() / 2;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  root->add(scene::Quad::make()
                .name("Dim")
                .size(sys.svc.display.width(), sys.svc.display.height())
                .xy(cx, cy)
                .diffuse(Color{0, 0, 0, 0.6}));
  root->add(scene::Text::make("Common Normal")
                .name("Question")
                .xy(cx, cy - 30)
                .settext(sys.svc.theme.get_string(kScreen, "Continue")));
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    scene::Text& answer =
        root->add(scene::Text::make("Common Bold")
                      .name(kChoices[i])
                      .xy(cx + (i == 0 ? -100 : 100), cy + 50)
                      .settext(sys.svc.theme.get_string("OptionTitles", kChoices[i]))
                      .diffusealpha(0));
    answer.on("On", [](scene::Actor& a) { a.linear(0.15).diffusealpha(1); });
    prompt->answers[i] = answer.ref();
  }
  prompt->change_sound = root->add(scene::Sound::make()
                                       .name("change_sound")
                                       .load_theme("ScreenSelectMaster", "change")
                                       .action(true))
                             .ref();
  prompt->start_sound =
      root->add(scene::Sound::make().name("start_sound").load_theme("Common", "start").action(true))
          .ref();
  // The focus is drawn without easing as the prompt is built.
  {
    const Color current = sys.functions.call(fn::GetCurrentColor);
    for (std::size_t i = 0; i < kChoices.size(); ++i)
      if (scene::Actor* a = prompt->answers[i].get()) {
        if (i == 0)
          a->zoom(1).diffuse(Color{current.r, current.g, current.b, 0}).glow(Color{1, 1, 1, 0.5});
        else
          a->zoom(0.8).diffuse(Color{0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0, 0});
      }
  }
  root->on("Init", [prompt](scene::Actor& self) { self.queuecommand("Capture"); });
  root->on("Capture", [prompt](scene::Actor&) {
    std::weak_ptr<Prompt> weak = prompt;
    prompt->input = prompt->sys.svc.screens.add_input_callback([weak](const InputEvent& e) {
      const std::shared_ptr<Prompt> live = weak.lock();
      return live && live->handle(e);
    });
  });
  root->on("On", [prompt](scene::Actor& self) {
    if (!EnginePrefBool(prompt->sys, "MenuTimer")) return;
    prompt->watching = true;
    self.sleep(0.5).queuecommand("TimerCheck");
  });
  root->on("TimerCheck", [prompt](scene::Actor& self) {
    if (!prompt->watching) return;
    const MenuTimer* timer = prompt->sys.svc.menu_timer;
    if (timer && timer->seconds_left() <= 0) {
      prompt->leave(false);
      return;
    }
    self.sleep(0.5).queuecommand("TimerCheck");
  });
  return root;
}

}  // namespace

int ContinuePrice(const std::string& coin_mode, const std::string& premium, std::string style,
                  int coins_per_credit) {
  if (coin_mode != "CoinMode_Pay") return 0;
  style.erase(std::remove(style.begin(), style.end(), '8'), style.end());
  const bool doubled = (premium == "Premium_DoubleFor1Credit" && style == "versus") ||
                       (premium == "Premium_Off" && (style == "versus" || style == "double"));
  return doubled ? 2 * coins_per_credit : coins_per_credit;
}

void TakeContinue(System& sys) {
  const int songs = static_cast<int>(EnginePrefNumber(sys, "SongsPerPlay", 3));
  for (PlayerNumber pn : HumanPlayers(sys))
    for (int i = 0; i < songs; ++i) sys.svc.stages.add_stage_to_player(pn);
  const Style* style = sys.svc.style.current_style();
  const int coins = ContinuePrice(EnginePrefText(sys, "CoinMode"), EnginePrefText(sys, "Premium"),
                                  style ? style->name : std::string(),
                                  CoinsPerCredit(EnginePrefNumber(sys, "CoinsPerCredit", 1)));
  if (coins > 0) sys.svc.machine.InsertCoin(-coins);
  GlobalRecord& global = sys.global();
  global.Stages.Remaining = songs;
  global.ContinuesRemaining -= 1;
  global.ScreenAfter.PlayAgain =
      global.GameMode == "Casual" ? kScreenSelectMusicCasual : kScreenSelectMusic;
}

void InstallPlayAgain(System& sys) {
  sys.keep(sys.svc.screens.add_layer(kScreen, ScreenLayer::Underlay,
                                     [&sys] { return PlayAgainLayer(sys); }));
}

}  // namespace qlv::Results
