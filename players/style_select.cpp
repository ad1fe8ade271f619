/*
 * Shows a row or column of style cards and turns the focused one into settled coins, joined sides
 * and an engine style. Buttons, taps, the menu timer, coin messages and the remote menu work on
 * one shared Run, which the underlay builds and its scene tree keeps alive. Reassess takes a fresh
 * money snapshot, asks Availability which cards can be chosen and dims the rest; Move then steps
 * over those. Choose ends the visit: it sets a latch, applies the choice, drops the input and goes
 * on. The rules near the end take plain values and touch no scene.
 */
#include "players/style_select.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/menu_timer_poll.hpp"
#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "frontend/visit_screen.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "platform/json.hpp"
#include "players/profile_panel.hpp"
#include "scene/all.hpp"

namespace qlv::StyleSelect {

namespace {

constexpr const char* kScreen = kScreenSelectStyle;
constexpr double kLeavingSeconds = 0.45;
constexpr double kTimerPoll = 0.25;
// A card's look with and without the focus: its size and its panel's glow.
constexpr double kUnfocusedZoom = 0.86, kUnfocusedGlow = 0.15, kFocusedGlow = 0.85;
constexpr double kFocusSeconds = 0.12;

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// Single has no branch of its own: it gets cyan, as does any style not named here.
Color Tint(const std::string& style) {
  if (style == "versus") return Look::Colors.Magenta;
  if (style == "double") return Look::Colors.Violet;
  if (style == "solo") return Look::Colors.Gold;
  return Look::Colors.Cyan;
}

// One card on screen.
struct Card {
  // The card's name, not the engine's; ApplyChoice translates it through EngineStyleName.
  std::string style;
  // The pointers below are borrowed from the scene tree, which owns the actors, so they hold no
  // longer than the tree does.
  scene::Frame* frame = nullptr;
  scene::Frame* panel = nullptr;
  scene::Quad* hit = nullptr;
  // The answer of the last Reassess, kept so that a press or tap need not work out the money
  // again.
  bool available = false;
};

// What one visit of the screen keeps.
struct Run {
  // In StyleList's order, so one index means the same card here, in the cursor and in the remote
  // menu's rows.
  std::vector<Card> cards;
  // Stays 0 when there are no cards, so check that `cards` is not empty before indexing with it.
  int cursor = 0;
  // Set once by Choose and not cleared within a visit; presses, taps and coin messages look at it
  // and stand aside.
  bool chosen = false;
  scene::Sound* change = nullptr;
  scene::Sound* start = nullptr;
  Subscription input;
};

Money MoneyNow(const System& sys) {
  Money m;
  m.event_mode = sys.svc.machine.is_event_mode();
  m.coin_mode = sys.svc.machine.coin_mode();
  m.premium = sys.svc.machine.premium();
  for (PlayerNumber pn : kPlayers) m.joined += sys.svc.players.is_side_joined(pn) ? 1 : 0;
  // Needs the count from the loop above. It is false once both sides have joined, which is why
  // Availability also accepts `joined == 2` for the cards that need two credits.
  m.enough_to_join = m.joined < 2 && SelectProfile::EnoughCreditsToJoin(sys);
  // This is the stored preference, while `coin_mode` is what the machine reports now.
  // SettleCredits goes by the preference, Charges by the machine.
  m.pref_pay = EnginePrefText(sys, "CoinMode", "") == EngineName(CoinMode::Pay);
  return m;
}

std::vector<bool> Available(const Run& run) {
  std::vector<bool> out;
  for (const Card& c : run.cards) out.push_back(c.available);
  return out;
}

std::vector<std::string> Names(const Run& run) {
  std::vector<std::string> out;
  for (const Card& c : run.cards) out.push_back(c.style);
  return out;
}

// Tells every card, not just the two that change. The handlers stop their running tween first, so
// a repeated command settles on the same look.
void Focus(Run& run) {
  for (std::size_t i = 0; i < run.cards.size(); ++i)
    run.cards[i].frame->playcommand(static_cast<int>(i) == run.cursor ? "GainFocus" : "LoseFocus");
}

// The availability rules again; a focused card no longer available hands the focus on.
void Reassess(System& sys, Run& run, bool moved_on_loss) {
  // The result runs parallel to `cards`, since Names lists them in order.
  const std::vector<bool> available = Availability(Names(run), MoneyNow(sys));
  for (std::size_t i = 0; i < run.cards.size(); ++i) run.cards[i].available = available[i];
  // Underlay passes false while building, so the starting cursor stays where it was put and the
  // focus is sent once, afterwards.
  if (moved_on_loss && !run.cards.empty() &&
      !run.cards[static_cast<std::size_t>(run.cursor)].available) {
    // When the second player joins on a charging machine, single stops being available, so a
    // cursor at 0 moves to versus at 1. If no other card is available, Move returns the same index
    // and the focus stays.
    run.cursor = Move(available, run.cursor, 1);
    Focus(run);
  }
  for (Card& c : run.cards) c.frame->playcommand("Enable", Value(c.available));
}

void MoveTo(Run& run, int cursor) {
  // Move returns the old cursor when it finds no other card; stopping here keeps that press
  // silent.
  if (cursor == run.cursor) return;
  run.cursor = cursor;
  Focus(run);
  if (run.change) run.change->play();
}

void Choose(System& sys, Run& run, std::optional<PlayerNumber> chooser) {
  // A press, a tap and the timer can each get here; the first one wins and later calls do nothing.
  if (run.chosen || run.cards.empty()) return;
  // Set before ApplyChoice touches the coins, so a CoinsChanged message from then on can't move
  // the cursor away from the card being applied.
  run.chosen = true;
  // The timer passes no chooser, so a choice made by running out of time plays no start sound.
  if (chooser && run.start) run.start->play();
  // A reference into `cards`, so the list must not change before ApplyChoice returns.
  const std::string& style = run.cards[static_cast<std::size_t>(run.cursor)].style;
  ApplyChoice(sys, style, chooser);
  for (std::size_t i = 0; i < run.cards.size(); ++i)
    run.cards[i].frame->playcommand(static_cast<int>(i) == run.cursor ? "Chosen" : "NotChosen");
  // Dropped before the screen moves on, so the players' presses no longer drive these cards while
  // it leaves.
  run.input = {};
  sys.svc.screens.go_next();
}

bool Press(System& sys, Run& run, const InputEvent& event) {
  const auto* button = std::get_if<ButtonEvent>(&event);
  // Events other than buttons are left untaken. Once past this line every path returns true, even
  // for buttons that do nothing here.
  if (!button) return false;
  // The screen takes every button of its players itself.
  if (button->type != PressType::FirstPress || !button->PlayerNumber ||
      button->GameButton.empty() || run.chosen)
    return true;
  const PlayerNumber pn = *button->PlayerNumber;
  const std::string& b = button->GameButton;
  const Money m = MoneyNow(sys);
  // A side that still has to pay can't steer the cards: its Start buys a join and its other
  // buttons are swallowed. Where no payment applies, an unjoined side falls through and can move
  // and choose like a joined one.
  if (m.coin_mode == CoinMode::Pay && m.premium != Premium::TwoPlayersFor1Credit &&
      m.enough_to_join && !sys.svc.players.is_side_joined(pn)) {
    if (b == "Start") {
      // The price is read before join_player changes how many sides are joined.
      const int coins = SelectProfile::CoinsNeededToJoin(sys);
      sys.svc.players.join_player(pn);
      // A negative count takes coins out of the machine.
      sys.svc.machine.InsertCoin(-coins);
      if (run.start) run.start->play();
      // The rules again for the coins the join took.
      Reassess(sys, run, true);
    }
    return true;
  }
  // Portrait stacks the cards, so up and down step through them as left and right do. In landscape
  // up and down are taken without effect.
  const bool portrait = IsPortraitScreen(sys);
  if (b == "MenuRight" || (portrait && b == "MenuDown")) {
    MoveTo(run, Move(Available(run), run.cursor, 1));
  } else if (b == "MenuLeft" || (portrait && b == "MenuUp")) {
    MoveTo(run, Move(Available(run), run.cursor, -1));
  } else if (b == "Start") {
    // The presser becomes the chooser. If player two presses Start on single, ApplyChoice joins
    // that side and unjoins the other.
    Choose(sys, run, pn);
  } else if (b == "Back") {
    run.input = {};
    sys.svc.screens.go_back();
  }
  return true;
}

// Works in two taps: the first on a card moves the focus there, and a tap on the card that has the
// focus chooses it.
void Tap(System& sys, Run& run, const Value& params) {
  if (run.chosen) return;
  const Value x = params.get("X"), y = params.get("Y");
  if (!x.is_number() || !y.is_number()) return;
  for (std::size_t i = 0; i < run.cards.size(); ++i) {
    const Card& c = run.cards[i];
    // Dimmed cards are passed over, so a tap on one falls out of the loop with the gesture left
    // unclaimed.
    if (!c.available || !c.hit->hit(x.as_number(), y.as_number())) continue;
    // Claimed only after an available card is hit. The touch service may be absent, and it is
    // asked whether it offers the call first.
    if (TouchControls* touch = sys.svc.touch; touch && touch->offers("SetGestureHandled"))
      touch->SetGestureHandled();
    if (static_cast<int>(i) == run.cursor) {
      std::optional<PlayerNumber> who;
      const Value p = params.get("PlayerNumber");
      if (p.is_text()) who = ParsePlayer(p.as_text());
      // A tap that names no player counts as the master player's. Choose thus gets a chooser and
      // plays the start sound, unlike for the timer.
      Choose(sys, run, who.value_or(sys.svc.players.master_player()));
    } else {
      MoveTo(run, static_cast<int>(i));
    }
    return;
  }
}

// A top view of one pad: its nine dim panels and the style's arrows over them, lit.
void AddPad(const System& sys, scene::Frame& card, double x, double y, double cell,
            const Color& tint, bool solo) {
  scene::Frame& pad = card.add(scene::Frame::make().name("Pad").xy(x, y));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // (x, y) is the middle panel's centre, so column or row 0 lies one cell before it and 2 one
      // cell after.
      scene::Sprite& panel = pad.add(scene::Sprite::make(Look::Texture(sys, "pad panel.png"))
                                         .xy((c - 1) * cell, (r - 1) * cell)
                                         .diffuse(Alpha(Look::Colors.Dim, 0.55)));
      // Two units short of the cell, which leaves a thin gap between neighbouring panels.
      panel.zoomto(cell - 2, cell - 2);
    }
  struct Arrow {
    int c, r;
    double rotation;
  };
  // Column, row and turn, with row 0 at the top. The arrow picture points up at 0, so {0, 1, -90}
  // is the left arrow and {1, 2, 180} the down arrow.
  std::vector<Arrow> arrows{{0, 1, -90}, {1, 2, 180}, {1, 0, 0}, {2, 1, 90}};
  if (solo) {
    // Solo adds the two upper corners to the four arrows.
    arrows.push_back({0, 0, -45});
    arrows.push_back({2, 0, 45});
  }
  for (const Arrow& a : arrows) {
    scene::Sprite& arrow = pad.add(scene::Sprite::make(Look::Texture(sys, "pad arrow.png"))
                                       .xy((a.c - 1) * cell, (a.r - 1) * cell)
                                       .rotationz(a.rotation)
                                       .diffuse(tint)
                                       .blend(scene::BlendMode::Add));
    arrow.zoomto(cell * 0.78, cell * 0.78);
  }
}

std::string StyleString(const System& sys, const std::string& style, const char* what) {
  // Keys read like "versus Title" or "solo Tagline". A string the theme lacks comes back empty, so
  // that line of the card is simply blank.
  const std::string key = style + " " + what;
  return sys.svc.theme.has_string("QLVStyles", key) ? sys.svc.theme.get_string("QLVStyles", key)
                                                    : std::string();
}

// Builds the card around its own centre; `n` only staggers its arrival. The handlers hold pointers
// to the card's children although the card is returned by value, so moving a Frame must leave its
// children in place.
scene::Frame MakeCard(const System& sys, const std::string& style, CardSize size, int n) {
  const Color tint = Tint(style);
  scene::Frame card = scene::Frame::make().name("Card_" + style);
  Look::PanelParams params;
  params.w = size.w;
  params.h = size.h;
  params.color = tint;
  params.glow = true;
  params.Name = "Panel";
  scene::Frame& panel = card.add(Look::Panel(sys, params));
  // Covers the whole card. Underlay finds it by this name for Tap, and the Opacity handler skips
  // it by the same name, so a rename touches all three places.
  card.add(scene::Quad::make().name("HitBox").size(size.w, size.h).diffuse(Color{0, 0, 0, 0.002}));

  // The pads over the upper part, the title and tagline under them.
  const double pads_y = -size.h * 0.14;
  const bool two = style == "versus" || style == "double";
  // Two pads span 6.2 cells plus 4 units. A 210 wide card gives (210 - 36) / 6.4, about 27.2 a
  // cell, so the pair takes about 173. A lone pad there is capped at 34 a cell, 102 wide.
  const double cell = two ? std::min(30.0, (size.w - 36) / 6.4) : std::min(34.0, size.w / 5.0);
  if (two) {
    // Half a pad is 1.5 cells, so each pad stops 0.1 cell and 2 units short of the card's middle
    // line.
    const double dx = cell * 1.6 + 2;
    AddPad(sys, card, -dx, pads_y, cell,
           style == "versus" ? Look::PlayerColor(PlayerNumber::P1) : tint, false);
    AddPad(sys, card, dx, pads_y, cell,
           style == "versus" ? Look::PlayerColor(PlayerNumber::P2) : tint, false);
  } else {
    AddPad(sys, card, 0, pads_y, cell, tint, style == "solo");
  }
  // Starts from the pad's lower edge. With a height of 250 and a cell of 34 that is -35 + 51 +
  // 27.5 + 12 = 55.5, and the tagline follows at 77.5, inside the card's edge at 125.
  const double title_y = pads_y + 1.5 * cell + 0.11 * size.h + 12;
  scene::Frame& title = card.add(Look::GlowText({.font = Look::Fonts.Display22,
                                                 .text = StyleString(sys, style, "Title"),
                                                 .color = Look::Colors.Text,
                                                 .glow = tint,
                                                 .maxwidth = size.w - 20,
                                                 .Name = "Title"}));
  title.y(title_y);
  card.add(scene::Text::make(std::string(Look::Fonts.Body12))
               .name("Tagline")
               .settext(StyleString(sys, style, "Tagline"))
               .y(title_y + 22)
               .maxwidth(size.w - 20)
               .diffuse(Look::Colors.Dim));

  // Focus moves the card's size and its panel's glow only: the panel itself stays as drawn, and
  // how available the card is (its pieces' opacity, below) is a look of its own.
  scene::Actor* glow = panel.child("Glow");
  card.zoom(kUnfocusedZoom).diffusealpha(0);
  if (glow) glow->diffusealpha(kUnfocusedGlow);
  // The moves are relative because Underlay places the card after it is made. Each card starts
  // 0.05 s after the one before it: card 2 waits 0.15 s.
  card.on("On", [n](scene::Actor& a) {
    a.addy(30).sleep(0.05 + n * 0.05).decelerate(0.3).addy(-30).diffusealpha(1);
  });
  card.on("LoseFocus", [glow](scene::Actor& a) {
    a.stoptweening().linear(kFocusSeconds).zoom(kUnfocusedZoom);
    if (glow) glow->stoptweening().linear(kFocusSeconds).diffusealpha(kUnfocusedGlow);
  });
  card.on("GainFocus", [glow](scene::Actor& a) {
    a.stoptweening().linear(kFocusSeconds).zoom(1);
    if (glow) glow->stoptweening().linear(kFocusSeconds).diffusealpha(kFocusedGlow);
  });
  scene::Quad& flash =
      card.add(scene::Quad::make().name("Flash").size(size.w, size.h).diffuse(Color{1, 1, 1, 0}));
  // finishtweening jumps to the end of a running arrival or focus change, so the card grows and
  // fades from its settled look, after the flash has peaked at 0.08 s.
  card.on("Chosen", [&flash](scene::Actor& a) {
    flash.stoptweening().linear(0.08).diffusealpha(0.8).linear(0.3).diffusealpha(0);
    a.finishtweening().sleep(0.08).linear(0.3).zoom(1.1).diffusealpha(0);
  });
  card.on("NotChosen",
          [](scene::Actor& a) { a.finishtweening().sleep(0.1).linear(0.2).diffusealpha(0); });
  card.on("Enable", [](scene::Actor& a, const Value& on) {
    a.playcommand("Opacity", Value(on.truthy() ? 1.0 : 0.3));
  });
  // HitBox and Flash are left out because they are near-clear quads: at full opacity the one would
  // cover the card in black, the other in white.
  card.on("Opacity", [](scene::Actor& a, const Value& alpha) {
    // The card's own alpha is its arrival's; its pieces carry how available it is.
    for (std::size_t i = 0; i < a.child_count(); ++i)
      if (scene::Actor* piece = a.child_at(i);
          piece->name() != "HitBox" && piece->name() != "Flash")
        piece->diffusealpha(alpha.as_number());
  });
  return card;
}

std::unique_ptr<scene::Frame> Underlay(System& sys) {
  auto run = std::make_shared<Run>();
  // The same run is shared with the visit here and captured by the root's Init handler below.
  sys.part<VisitOf<Run>>().run = run;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const bool portrait = IsPortraitScreen(sys);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("StyleSelect"));

  root->add(Look::Header(sys, {.title = sys.svc.theme.get_string("QLVScreens", "SelectStyle")}));
  root->add(
      Look::Hints(sys, {.text = sys.svc.theme.get_string("QLVScreens", "SelectStyleHints"),
                        .touch = Look::TouchFirst(sys) ? std::optional(sys.svc.theme.get_string(
                                                             "QLVScreens", "SelectStyleHintsTouch"))
                                                       : std::nullopt}));

  // With no current game the cards are those of dance.
  const std::vector<std::string> list = StyleList(sys.svc.style.current_game().value_or("dance"),
                                                  ThemePrefBool(sys, "AllowDanceSolo"));
  const int count = static_cast<int>(list.size());
  const CardSize size = CardSizeFor(w, portrait, count);
  // CardPlaces works out the card size again from the same width, orientation and count; pass both
  // calls the same values or the spacing won't fit the cards.
  const std::vector<CardPlace> places = CardPlaces(w, h, portrait, count);
  scene::Frame& cards = root->add(scene::Frame::make().name("Cards"));
  for (int i = 0; i < count; ++i) {
    scene::Frame& card = cards.add(MakeCard(sys, list[static_cast<std::size_t>(i)], size, i));
    card.xy(places[static_cast<std::size_t>(i)].x, places[static_cast<std::size_t>(i)].y);
    Card c;
    c.style = list[static_cast<std::size_t>(i)];
    c.frame = &card;
    // Both casts rely on MakeCard keeping the names "Panel" and "HitBox" on actors of these types.
    c.panel = static_cast<scene::Frame*>(card.child("Panel"));
    c.hit = static_cast<scene::Quad*>(card.child("HitBox"));
    run->cards.push_back(c);
  }
  run->change =
      &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "change").action(true));
  run->start = &root->add(scene::Sound::make().load_theme("common", "start").action(true));

  // Nobody joined gives clamp(-1) = 0 and one player gives 0, both single; two players give 1,
  // versus. This rests on StyleList putting those two first.
  int joined = 0;
  for (PlayerNumber pn : kPlayers) joined += sys.svc.players.is_side_joined(pn) ? 1 : 0;
  // Single with one player joined, versus with two.
  run->cursor = std::clamp(joined - 1, 0, std::max(0, count - 1));
  Reassess(sys, *run, false);
  Focus(*run);

  // A raw pointer is enough in these handlers: they live in the same tree whose Init handler holds
  // the run. The token covers the other captured object, the System.
  Run* r = run.get();
  auto alive = AliveToken(sys);
  for (const char* message : {"CoinsChanged", "CoinModeChanged"})
    root->on(message, [&sys, r, alive](scene::Actor&) {
      if (!alive.expired() && !r->chosen) Reassess(sys, *r, true);
    });
  root->on("TouchTap", [&sys, r, alive](scene::Actor&, const Value& params) {
    if (!alive.expired()) Tap(sys, *r, params);
  });
  // The run lives as long as its tree.
  root->on("Init", [run](scene::Actor&) {});
  // When the timer runs out the focused card is chosen for the players.
  root->on("On", [&sys, r, alive](scene::Actor& a) {
    if (alive.expired()) return;
    // No chooser is passed, so a choice other than versus goes to the master player.
    WatchMenuTimer(sys, a, kTimerPoll, [&sys, r, alive] {
      if (!alive.expired()) Choose(sys, *r, std::nullopt);
    });
  });
  return root;
}

}  // namespace

std::vector<std::string> StyleList(const std::string& game, bool allow_solo) {
  if (game == "dance" && allow_solo) return {"single", "versus", "double", "solo"};
  if (game == "kb7" || game == "para") return {"single", "versus"};
  return {"single", "versus", "double"};
}

bool Charges(const Money& m) {
  return !m.event_mode && m.coin_mode == CoinMode::Pay &&
         m.premium != Premium::TwoPlayersFor1Credit;
}

// Solo, like any style not named below, stays available while the machine charges. With one side
// joined, no coins for another and premium off, single, versus, double give {true, false, false};
// DoubleFor1Credit makes the last true.
std::vector<bool> Availability(const std::vector<std::string>& list, const Money& m) {
  std::vector<bool> out(list.size(), true);
  if (!Charges(m)) return out;
  const bool pairs = m.enough_to_join || m.joined == 2;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& s = list[i];
    if (s == "single")
      out[i] = m.joined == 1;
    else if (s == "versus")
      out[i] = pairs;
    else if (s == "double")
      out[i] = m.premium == Premium::DoubleFor1Credit || pairs;
  }
  return out;
}

int Move(const std::vector<bool>& available, int cursor, int direction) {
  const int n = static_cast<int>(available.size());
  for (int step = 1; step < n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n. From 0 going left
    // among three: -1 % 3 is -1, plus 3 is 2, the last card.
    const int i = ((cursor + direction * step) % n + n) % n;
    if (available[static_cast<std::size_t>(i)]) return i;
  }
  return cursor;
}

Settle SettleCredits(const Money& m, const std::string& style) {
  if (m.event_mode || !m.pref_pay || m.premium == Premium::TwoPlayersFor1Credit)
    return Settle::Nothing;
  if (m.premium == Premium::DoubleFor1Credit) {
    // Double costs one credit here, so only versus asks a lone player for a second. Two joined
    // players who pick double leave one side playing, and one credit goes back.
    if (m.joined == 1 && style == "versus") return Settle::TakeJoin;
    if (m.joined == 2 && style == "double") return Settle::GiveCredit;
    return Settle::Nothing;
  }
  // Without a premium, versus and double both cost two credits. Two joined players have already
  // paid them, so nothing moves.
  if (m.premium == Premium::Off && m.joined == 1 && (style == "versus" || style == "double"))
    return Settle::TakeJoin;
  return Settle::Nothing;
}

std::string EngineStyleName(const std::string& game, const std::string& card) {
  if (game == "techno") return card + "8";
  if (game == "vpx" && card == "double") return "double10";
  return card;
}

// A row past the end of `available` counts as disabled, so a shorter list can't be read out of
// bounds.
std::string RemoteMenuJson(const std::vector<std::string>& list, const std::vector<bool>& available,
                           int cursor) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < list.size(); ++i)
    rows.push_back({{"index", i},
                    {"label", list[i]},
                    {"value", ""},
                    {"disabled", i < available.size() ? !available[i] : true}});
  return Json{{"selected", cursor}, {"rows", rows}}.dump();
}

CardSize CardSizeFor(double screen_w, bool portrait, int count) {
  // Four cards are made lower in portrait and narrower in landscape. In portrait the width shrinks
  // once the screen is under 440 wide.
  if (portrait) return {std::min(360.0, screen_w - 80), count > 3 ? 200.0 : 230.0};
  const double scale = TL_WideScale(screen_w, 0.8, 1);
  return {(count > 3 ? 172.0 : 210.0) * scale, 250.0 * scale};
}

std::vector<CardPlace> CardPlaces(double screen_w, double screen_h, bool portrait, int count) {
  std::vector<CardPlace> out;
  const CardSize size = CardSizeFor(screen_w, portrait, count);
  for (int i = 0; i < count; ++i) {
    // The offset from the middle in cards: -1, 0, 1 for three and -1.5 to 1.5 for four, so either
    // count is centred.
    const double o = i - (count - 1) / 2.0;
    if (portrait)
      out.push_back({screen_w / 2, screen_h / 2 + 10 + o * (size.h + 18)});
    else
      out.push_back(
          {screen_w / 2 + o * (size.w + TL_WideScale(screen_w, 14, 30)), screen_h / 2 + 6});
  }
  return out;
}

bool ApplyChoice(System& sys, const std::string& card, std::optional<PlayerNumber> chooser) {
  Machine& machine = sys.svc.machine;
  Players& players = sys.svc.players;
  // Must come before any join below. Once versus had joined both sides, SettleCredits would count
  // two players and never take the second credit.
  switch (SettleCredits(MoneyNow(sys), card)) {
    case Settle::TakeJoin:
      machine.InsertCoin(-CoinsPerCredit(EnginePrefNumber(sys, "CoinsPerCredit", 1)));
      break;
    case Settle::GiveCredit:
      machine.InsertCoin(CoinsPerCredit(EnginePrefNumber(sys, "CoinsPerCredit", 1)));
      break;
    case Settle::Nothing:
      break;
  }
  if (card == "versus") {
    for (PlayerNumber pn : kPlayers) players.join_player(pn);
  } else {
    const PlayerNumber who = chooser.value_or(players.master_player());
    // Joined before the other side leaves, so there is no moment with nobody joined when a new
    // side takes over.
    players.join_player(who);
    players.unjoin_player(OtherPlayer(who));
  }
  const std::string name = EngineStyleName(sys.svc.style.current_game().value_or(""), card);
  // Coins and sides have already changed by now; the result speaks for the style name alone.
  if (sys.svc.style.set_style(name)) return true;
  sys.svc.log.error("Style selection: the game has no style named " + name);
  return false;
}

void InstallStyleSelect(System& sys) {
  InstallVisitScreen<Run>(
      sys, {.screen = kScreen,
            .underlay = [&sys] { return Underlay(sys); },
            .leaving = "SelectStyle leaving",
            .leaving_seconds = kLeavingSeconds,
            .press = [&sys](Run& run, const InputEvent& event) { return Press(sys, run, event); },
            .begun =
                [&sys](const std::weak_ptr<Run>& weak) {
                  if (auto* remote = sys.svc.screens.top<RemoteMenuScreen>())
                    remote->SetRemoteMenuReader([weak] {
                      // The reader holds the run weakly, so it doesn't prolong the visit, and if
                      // asked after the run has gone it returns an empty text.
                      const std::shared_ptr<Run> r = weak.lock();
                      return r ? RemoteMenuJson(Names(*r), Available(*r), r->cursor)
                               : std::string();
                    });
                }});
}

}  // namespace qlv::StyleSelect
