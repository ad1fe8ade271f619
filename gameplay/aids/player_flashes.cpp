/*
 * Builds four small frames for one player's side of the gameplay screen, each through a static
 * maker that returns null when the mode, style or options call for none. The modifier list and the
 * danger flash are widgets that keep their parts and answer messages; the background filter and
 * the picture are plain frames whose "Off" handler finds its child by name. Three free functions
 * hold the decisions and touch no scene, so they can be followed apart from the tweens they lead
 * to. The "Off" handlers hold a reference to the System, which must outlive the frames.
 */
#include "gameplay/aids/player_flashes.hpp"

#include <array>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/widget.hpp"
#include "platform/stages.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

// The caller keeps in_danger between calls, and the flag tells a recovery from an ordinary change:
// Danger, then Alive gives OutOfDanger once, and a second Alive gives Hide. Dead leaves the flag
// as it is. With hide_danger the function returns before it reads or writes the flag, and an empty
// result means the flash stays as it stands.
std::optional<DangerLook> DangerLookFor(HealthState state, bool hide_danger, bool& in_danger) {
  if (hide_danger) {
    if (state == HealthState::Dead) return DangerLook::Dead;
    return std::nullopt;
  }
  switch (state) {
    case HealthState::Danger:
      in_danger = true;
      return DangerLook::Danger;
    case HealthState::Dead:
      return DangerLook::Dead;
    default: {
      const bool was = in_danger;
      in_danger = false;
      return was ? DangerLook::OutOfDanger : DangerLook::Hide;
    }
  }
}

bool NiceEnding(std::optional<int> combo, const std::string& percent) {
  std::string p = percent;
  if (!p.empty() && p.back() == '%') p.pop_back();
  // The percent is matched as text, so the two digits must be neighbours: "97.69" matches, while
  // "86.90" does not, its point standing between them. An empty combo leaves the percent alone to
  // decide.
  return (combo && *combo == 69) || p.find("69") != std::string::npos;
}

std::optional<int> FullComboGrade(const std::array<bool, 4>& full, int w) {
  // The limit of 4 keeps the index inside the array whatever w the caller derives. With full =
  // {false, true, true, true}, a w of 3 gives 2 and a w of 1 gives nothing.
  for (int i = 1; i <= w && i <= 4; ++i)
    if (full[static_cast<std::size_t>(i - 1)]) return i;
  return std::nullopt;
}

namespace {

// The modifier list: a widget that keeps its text, shown for five seconds as the screen starts
// and again as the player's options change.
class ModifierText final : public Look::Widget {
 public:
  ModifierText(System& sys, PlayerNumber pn) : Widget(sys), pn_(pn) {}

 private:
  void Build() override {
    System& sys = this->sys();
    double x = GetNotefieldX(sys, pn_).value_or(0);
    const Style* style = sys.svc.style.current_style();
    if (style && style->type == StyleType::TwoPlayersSharedSides)
      x /= pn_ == PlayerNumber::P1 ? 0.825 : 1.25;
    root().xy(x, 1.3 * sys.svc.display.height() / 4);
    text_ = add(scene::Text::make("Common Normal")
                    .name("Text")
                    .settext(GetPlayerOptionsString(sys, pn_))
                    .zoom(0.8)
                    .wrapwidthpixels(125 / 0.8)
                    .shadowlength(1)
                    .y(15));
    on(root(), "On", [this] { Show(); });
    on(root(), "PlayerOptionsChanged", [this](scene::Actor&, const Value& p) {
      // The message is heard for either player, so one about the other player must not bring this
      // list back.
      if (PlayerField(p) != pn_) return;
      text_->settext(GetPlayerOptionsString(this->sys(), pn_, ModsLevel::Song));
      Show();
    });
  }

  // Dropping the running tweens first lets a change during the fade start again at full alpha,
  // with a fresh five seconds, instead of queuing behind the old fade.
  void Show() { root().stoptweening().diffusealpha(1).sleep(5).decelerate(0.5).diffusealpha(0); }

  PlayerNumber pn_;
  Part<scene::Text> text_;
};

// The danger flash: a widget that keeps its quad and whether the player was in danger.
class DangerFlash final : public Look::Widget {
 public:
  DangerFlash(System& sys, PlayerNumber pn) : Widget(sys), pn_(pn) {}

 private:
  void Build() override {
    System& sys = this->sys();
    const double W = sys.svc.display.width(), H = sys.svc.display.height();
    const Style* style = sys.svc.style.current_style();
    int sides = 0;
    for (PlayerNumber p : kPlayers) sides += sys.svc.players.is_player_enabled(p) ? 1 : 0;
    // The flash covers the whole screen when the style spreads one player over both sides or has
    // two players share them, and also when a lone enabled player's field is centred. With two
    // sides enabled, the centring preference alone does not widen it.
    const bool whole = (style && (style->type == StyleType::OnePlayerTwoSides ||
                                  style->type == StyleType::TwoPlayersSharedSides)) ||
                       (IsCenter1Player(sys) && sides == 1);
    // Room for the longest flash (out of danger: up, then down), which first comes mid-song.
    flash_ = add(scene::Quad::make().name("Flash").diffuse(Color{1, 0, 0, 0}).reservetweens(2));
    if (whole) {
      flash_->size(W, H).xy(W / 2, H / 2);
    } else if (pn_ == PlayerNumber::P1) {
      // Each half fades out on its inner edge, the right one for player 1 and the left one for
      // player 2, so the colour does not end in a hard line at mid-screen.
      flash_->size(W / 2, H).xy(W / 4, H / 2).faderight(0.1);
    } else {
      flash_->size(W / 2, H).xy(W * 3 / 4, H / 2).fadeleft(0.1);
    }
    // Returning before the subscription below means that Changed never runs for a player who hides
    // the life bar.
    if (sys.player(pn_).ActiveModifiers.HideLifebar) {
      flash_->visible(false);
      return;
    }
    on(root(), GameplayMessages::HealthStateChanged,
       [this](scene::Actor&, const Value& p) { Changed(p); });
  }

  void Changed(const Value& p) {
    if (PlayerField(p, "PlayerNumber") != pn_) return;
    const std::string_view name = TextField(p, "HealthState");
    // A name that is none of these three counts as Alive, so it ends a danger look instead of
    // being ignored.
    const HealthState state = name == "HealthState_Danger" ? HealthState::Danger
                              : name == "HealthState_Dead" ? HealthState::Dead
                              : name == "HealthState_Hot"  ? HealthState::Hot
                                                           : HealthState::Alive;
    const std::optional<DangerLook> look =
        DangerLookFor(state, sys().player(pn_).ActiveModifiers.HideDanger, in_danger_);
    if (!look) return;
    scene::Quad& flash = *flash_;
    switch (*look) {
      case DangerLook::Danger:
        // Each look stops the effect and the tweens of the one before. Otherwise the pulse started
        // here would go on under a later look, and quick health changes would pile up more tweens
        // than Build reserved.
        flash.stopeffect().stoptweening().linear(0.3).diffusealpha(0.7);
        flash.diffuseshift()
            .effectcolor1(Color{1, 0, 0.24, 0.1})
            .effectcolor2(Color{1, 0, 0, 0.35});
        break;
      case DangerLook::Dead:
      case DangerLook::OutOfDanger: {
        const Color c = *look == DangerLook::Dead ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
        // The colour is set at once at full alpha, eases to 0.8 over 0.3 seconds and is gone at
        // 0.6. These are the two tweens reserved in Build.
        flash.stopeffect()
            .stoptweening()
            .diffuse(c)
            .linear(0.3)
            .diffusealpha(0.8)
            .linear(0.3)
            .diffusealpha(0);
        break;
      }
      case DangerLook::Hide:
        flash.stopeffect().stoptweening().linear(0.3).diffusealpha(0);
        break;
    }
  }

  PlayerNumber pn_;
  bool in_danger_ = false;
  Part<scene::Quad> flash_;
};

}  // namespace

std::unique_ptr<scene::Frame> PlayerFlashes::ModifierList(System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "Casual") return nullptr;
  return Look::Widget::Mount<ModifierText>(sys, "DisplayMods", pn).first;
}

std::unique_ptr<scene::Frame> PlayerFlashes::Danger(System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "Casual") return nullptr;
  if (sys.svc.options.player_options(pn, ModsLevel::Preferred).fail_type == FailType::Off)
    return nullptr;
  return Look::Widget::Mount<DangerFlash>(sys, "Danger" + std::string(ShortName(pn)), pn).first;
}

std::unique_ptr<scene::Frame> PlayerFlashes::BackgroundFilter(System& sys, PlayerNumber pn) {
  const std::string& filter = sys.player(pn).ActiveModifiers.BackgroundFilter;
  if (filter == "Off") return nullptr;
  const Style* style = sys.svc.style.current_style();
  if (style && style->type == StyleType::TwoPlayersSharedSides &&
      pn != sys.svc.players.master_player())
    return nullptr;
  const Value fw = GetNotefieldWidth(sys);
  const double H = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("BackgroundFilter" + std::string(ShortName(pn))));
  root->add(scene::Quad::make()
                .name("Filter")
                .size(fw.is_number() ? fw.as_number() : 256, H)
                .xy(GetNotefieldX(sys, pn).value_or(0), H / 2)
                .diffuse(Color{0, 0, 0, FilterOpacity(filter, 0, 1)}));
  root->on("Off", [&sys, pn](scene::Actor& a) {
    const PlayerStageStats& s = sys.svc.stages.current_stage_stats(pn);
    // A full combo of Wi or better: no miss, no Way Off or Decent past i, every step at least
    // Wi (the engine's full-combo test by the counts).
    std::array<bool, 4> full{};
    // W5 is counted with the misses, so a single one leaves all four entries false.
    const bool misses = s.tap_count(TapResult::Miss) + s.tap_count(TapResult::W5) > 0;
    int worst = 0;
    // The scan keeps the last grade that has a count. With W1 and W2 steps only, worst is 2 and
    // full becomes {false, true, true, true}; with no steps at all, worst stays 0 and no entry is
    // set.
    for (int g = 1; g <= 5; ++g)
      if (s.tap_count(kTapGrades[static_cast<std::size_t>(g - 1)]) > 0) worst = g;
    for (int i = 1; i <= 4; ++i)
      full[static_cast<std::size_t>(i - 1)] = !misses && worst > 0 && worst <= i;
    const std::string threshold = [&] {
      const auto& prefs = sys.tl().Preferences;
      const auto it = prefs.find(sys.global().GameMode);
      if (it != prefs.end())
        for (const auto& [k, v] : it->second)
          if (k == "MinTNSToHideNotes" && v.is_text()) return v.as_text();
      return std::string("TapNoteScore_W3");
    }();
    // The grade is read from the last character, so "TapNoteScore_W3" gives 3. A value ending in a
    // letter gives a number far above 4, which FullComboGrade cuts to its own limit.
    const int w = threshold.empty() ? 3 : threshold.back() - '0';
    const std::optional<int> grade = FullComboGrade(full, w);
    if (!grade) return;
    const auto& all = sys.tl().JudgmentColors;
    const auto it = all.find(sys.global().GameMode);
    if (it == all.end()) return;
    Color c = ColorFromHex(it->second[static_cast<std::size_t>(*grade - 1)]);
    scene::Actor* filter = static_cast<scene::Frame&>(a).child("Filter");
    if (!filter) return;
    // The quad takes the grade's colour in 0.25 seconds, dissolves from both sides in the next 0.5
    // and loses its last alpha in 0.15, so the whole flash lasts 0.9 seconds.
    filter->stoptweening()
        .accelerate(0.25)
        .diffuse(c)
        .linear(0.5)
        .fadeleft(1)
        .faderight(1)
        .linear(0.15)
        .diffusealpha(0);
  });
  return root;
}

std::unique_ptr<scene::Frame> PlayerFlashes::Nice(System& sys, PlayerNumber pn) {
  if (ThemePrefNumber(sys, "nice") == 0) return nullptr;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Nice" + std::string(ShortName(pn))));
  root->add(scene::Sprite::make(sys.svc.theme.graphic_path("nice.png"))
                .name("Picture")
                .xy(GetNotefieldX(sys, pn).value_or(0), sys.svc.display.height() / 2)
                .zoom(0.5)
                .visible(false));
  root->on("Off", [&sys, pn](scene::Actor& a) {
    const PlayerStageStats& s = sys.svc.stages.current_stage_stats(pn);
    std::optional<int> combo;
    // Both runs are added, so a run of misses can make the number as well as a run of hits. With
    // the combo hidden no number is passed, and the percent alone decides.
    if (!sys.player(pn).ActiveModifiers.HideCombo) combo = s.current_combo + s.current_miss_combo;
    if (!NiceEnding(combo, PercentScoreText(s.percent_dp))) return;
    scene::Actor* picture = static_cast<scene::Frame&>(a).child("Picture");
    if (!picture) return;
    picture->visible(true).linear(0.8).addy(-50).zoom(3).diffusealpha(0);
  });
  return root;
}

}  // namespace qlv
