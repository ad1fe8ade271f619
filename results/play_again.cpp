/*
 * Puts the continue prompt on its screen and carries out the answer. Installing registers a layer
 * whose builder makes one shared Prompt, held by the root frame's commands and reached only weakly
 * from the input callback. The next screen is preset to the evaluation summary, so a timeout needs
 * no choice of its own, and only a taken continue changes it to song selection. Whatever sets the
 * next screen has to run before the prompt leaves.
 */
#include "results/play_again.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/menu_timer.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr const char* kScreen = kScreenPlayAgain;
// The order matters: place 0 stands on the left and opens with the focus. The same strings serve
// as actor names, as "OptionTitles" keys and as the text the Start branch compares.
constexpr std::array<const char*, 2> kChoices = {"Yes", "No"};

// What the prompt holds while it stands: the focus, its input callback and the answers.
struct Prompt {
  explicit Prompt(const ResultsContext& c) : cx(c) {}
  const ResultsContext& cx;
  int focus = 0;  // the place in kChoices
  Subscription input;
  // True only between "On" and leaving, and only with the MenuTimer preference on; a check already
  // queued sees false and ends the polling.
  bool watching = false;
  std::array<scene::ActorRef, 2> answers;
  scene::ActorRef change_sound, start_sound;

  void show_focus() {
    const Color current = cx.functions.call(fn::GetCurrentColor);
    for (std::size_t i = 0; i < answers.size(); ++i) {
      scene::Actor* a = answers[i].get();
      if (!a) continue;
      // Dropping the easing under way lets a quick second turn start from where the answer stands.
      // It also cuts short the opening fade, so the colours set below carry their own alpha.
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
  // Returns false on every path, so the prompt never takes an event from other listeners.
  // Releases, repeats and events without a player or button are ignored.
  bool handle(const InputEvent& event) {
    const auto* button = std::get_if<ButtonEvent>(&event);
    if (!button || !button->PlayerNumber || button->GameButton.empty()) return false;
    if (button->type != PressType::FirstPress) return false;
    const std::string& b = button->GameButton;
    if (b == "MenuRight" || b == "MenuLeft") {
      const int n = static_cast<int>(kChoices.size());
      // Adding n - 1 steps back without going negative: with two answers, MenuLeft from 0 gives (0
      // + 1) % 2 = 1, and from 1 gives 0.
      focus = (focus + (b == "MenuRight" ? 1 : n - 1)) % n;
      play(change_sound);
      show_focus();
    } else if (b == "Start") {
      const PlayerNumber pn = *button->PlayerNumber;
      // A side that is not enabled has to join before it can answer; a refused join leaves the
      // prompt standing with nothing counted. The join precedes TakeContinue, which looks up the
      // human players afresh.
      if (!cx.players.is_player_enabled(pn) && !cx.players.join_from_input(pn)) return false;
      play(start_sound);
      if (std::string(kChoices[static_cast<std::size_t>(focus)]) == "Yes")
        TakeContinue(cx);
      else
        cx.global().ScreenAfter.PlayAgain = kScreenEvaluationSummary;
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
      cx.screens.go_back();
    else
      cx.screens.go_next();
  }
};

std::unique_ptr<scene::Frame> PlayAgainLayer(const ResultsContext& cx) {
  auto prompt = std::make_shared<Prompt>(cx);
  // Set before any input can arrive, so that No and the timer running out lead to the same screen.
  cx.global().ScreenAfter.PlayAgain = kScreenEvaluationSummary;
  const double mid_x = cx.display.width() / 2, mid_y = cx.display.height() / 2;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  root->add(scene::Quad::make()
                .name("Dim")
                .size(cx.display.width(), cx.display.height())
                .xy(mid_x, mid_y)
                .diffuse(Color{0, 0, 0, 0.6}));
  root->add(scene::Text::make("Common Normal")
                .name("Question")
                .xy(mid_x, mid_y - 30)
                .settext(cx.theme.get_string(kScreen, "Continue")));
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    scene::Text& answer = root->add(scene::Text::make("Common Bold")
                                        .name(kChoices[i])
                                        .xy(mid_x + (i == 0 ? -100 : 100), mid_y + 50)
                                        .settext(cx.theme.get_string("OptionTitles", kChoices[i]))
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
    // show_focus is not used here because it eases and sets the grey answer's alpha to 1; these
    // colours have alpha 0 so that "On" can fade both answers in. Place 0 matches the initial
    // focus.
    const Color current = cx.functions.call(fn::GetCurrentColor);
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
    // The Prompt owns this subscription, so a shared pointer in the callback would be a cycle. The
    // locked copy keeps the Prompt alive through handle even while leave drops the subscription.
    std::weak_ptr<Prompt> weak = prompt;
    prompt->input = prompt->cx.screens.add_input_callback([weak](const InputEvent& e) {
      const std::shared_ptr<Prompt> live = weak.lock();
      return live && live->handle(e);
    });
  });
  root->on("On", [prompt](scene::Actor& self) {
    if (!EnginePrefBool(prompt->cx.system, "MenuTimer")) return;
    prompt->watching = true;
    self.sleep(0.5).queuecommand("TimerCheck");
  });
  // Polls every half second until the prompt leaves, so a timeout may be noticed up to about half
  // a second late. Without a timer it simply goes on polling.
  root->on("TimerCheck", [prompt](scene::Actor& self) {
    if (!prompt->watching) return;
    const MenuTimer* timer = prompt->cx.menu_timer;
    if (timer && timer->seconds_left() <= 0) {
      prompt->leave(false);
      return;
    }
    self.sleep(0.5).queuecommand("TimerCheck");
  });
  return root;
}

}  // namespace

// The style is taken by value because it is edited in place. With 4 coins a credit, "versus8"
// becomes "versus" and costs 8 under "Premium_Off", while "double" under
// "Premium_DoubleFor1Credit" costs 4.
int ContinuePrice(const std::string& coin_mode, const std::string& premium, std::string style,
                  int coins_per_credit) {
  if (coin_mode != "CoinMode_Pay") return 0;
  style.erase(std::remove(style.begin(), style.end(), '8'), style.end());
  const bool doubled = (premium == "Premium_DoubleFor1Credit" && style == "versus") ||
                       (premium == "Premium_Off" && (style == "versus" || style == "double"));
  return doubled ? 2 * coins_per_credit : coins_per_credit;
}

void TakeContinue(const ResultsContext& cx) {
  const int songs = static_cast<int>(EnginePrefNumber(cx.system, "SongsPerPlay", 3));
  for (PlayerNumber pn : HumanPlayers(cx))
    for (int i = 0; i < songs; ++i) cx.stages.add_stage_to_player(pn);
  const Style* style = cx.style.current_style();
  // With no current style the name is empty, which matches neither doubled style, so the price is
  // one credit's coins.
  const int coins =
      ContinuePrice(EnginePrefText(cx.system, "CoinMode"), EnginePrefText(cx.system, "Premium"),
                    style ? style->name : std::string(),
                    CoinsPerCredit(EnginePrefNumber(cx.system, "CoinsPerCredit", 1)));
  // The price is taken as a negative insertion; a free continue makes no call at all.
  if (coins > 0) cx.machine.InsertCoin(-coins);
  GlobalRecord& global = cx.global();
  global.Stages.Remaining = songs;
  global.ContinuesRemaining -= 1;
  global.ScreenAfter.PlayAgain =
      global.GameMode == "Casual" ? kScreenSelectMusicCasual : kScreenSelectMusic;
}

void InstallPlayAgain(const ResultsContext& cx) {
  cx.keep(
      cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return PlayAgainLayer(cx); }));
}

}  // namespace qlv::Results
