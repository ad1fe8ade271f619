/*
 * Builds the frames of a gameplay HUD and hands the screen manager a factory for each, under the
 * layer's name. The per-player factories go through ForEachHuman, which calls the builder for each
 * human player and skips a null result. Places and texts that need only plain numbers are worked
 * out by free functions, which the builders call with the display's size and the player's
 * modifiers. Once built, a frame changes through the messages it listens to or through an update
 * function. Those handlers hold raw pointers to child actors, so a child must stay in its root for
 * as long as the root can receive messages.
 */
#include "gameplay/classic_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/stages.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

// The sign that mirrors an offset from the screen's centre: player 1 goes left, player 2 right.
double Side(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? -1 : 1;
}

// Text beyond 31 characters is cut off, as snprintf keeps the last place of the buffer for the
// terminator.
std::string Formatted(const char* format, double v) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), format, v);
  return text.data();
}

bool Human(const System& sys, PlayerNumber pn) {
  return sys.svc.players.is_human_player(pn);
}

// Starts the count from 0 whatever the caller left in it. The builders below use the count and
// ignore the returned flag.
bool HumanPlayers(const System& sys, int& count) {
  count = 0;
  for (PlayerNumber pn : kPlayers)
    if (Human(sys, pn)) ++count;
  return count > 0;
}

// A per-player piece for each human player, the frame itself when there is one.
}  // namespace

std::unique_ptr<scene::Frame> ForEachHuman(System& sys, const char* name,
                                           std::unique_ptr<scene::Frame> (*make)(System&,
                                                                                 PlayerNumber)) {
  std::string frame_name(name);
  std::replace(frame_name.begin(), frame_name.end(), '/', ' ');
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(frame_name));
  // A null piece is skipped, as from LifeMeter with the bar hidden or Score without a spot. The
  // layer then holds an empty frame, not a null one.
  for (PlayerNumber pn : kPlayers)
    if (Human(sys, pn))
      if (std::unique_ptr<scene::Frame> piece = make(sys, pn)) root->add(std::move(piece));
  return root;
}

MeterSpan StandardMeterSpan(double W, PlayerNumber pn, double back_reach) {
  // x is the meter's centre, so taking off 68, half of 136, gives the left edge.
  const double x = W / 2 + Side(pn) * TL_WideScale(W, 238, 288);
  MeterSpan s{x - 68, 136};
  // Only the left edge moves; the right edge stays, so the meter gets shorter instead of sliding
  // towards the centre. With left 20 and a reach of 40, the edge goes to 46 and the width from 136
  // to 110. A reach beyond the right edge gives width 0, not a negative one.
  if (pn == PlayerNumber::P1 && s.left < back_reach + 6) {
    const double right = s.left + s.width;
    s.left = back_reach + 6;
    s.width = std::max(0.0, right - s.left);
  }
  return s;
}

MeterSpot DifficultyMeterSpot(double W, PlayerNumber pn, double offset_x, double back_reach) {
  // The offset is mirrored as well: a positive one moves either player's meter away from the
  // centre.
  MeterSpot s{W / 2 + Side(pn) * TL_WideScale(W, 292.5, 342.5) + Side(pn) * offset_x, 56};
  // The square is 30 wide and centred on x, so x - 15 is its left edge. A reach of 60 that covers
  // this edge puts y at 79 and the square's top at 64, 4 below the reach. A reach of 37 or less
  // leaves y at 56.
  if (pn == PlayerNumber::P1 && s.x - 15 < back_reach) s.y = std::max(56.0, back_reach + 19);
  return s;
}

std::optional<std::string> ChosenLifeMeter(bool hide_lifebar, const std::string& game_mode,
                                           const std::string& type,
                                           const std::optional<std::string>& row_first) {
  if (hide_lifebar || game_mode != "ITG") return std::nullopt;
  if (!type.empty()) return type;
  return row_first.value_or("Standard");
}

// floor after adding 0.5 rounds halves up: 2.125 beats a second at rate 1 is 127.5 and shows 128.
// An infinite or NaN product gives 0, since converting it to int is undefined behaviour.
int ShownBpm(double bps, double rate) {
  const double bpm = bps * 60 * rate;
  return std::isfinite(bpm) ? static_cast<int>(std::floor(bpm + 0.5)) : 0;
}

// The test is on the formatted text, not the number, so a rate of 1.004 also reads "1.00" and
// gives an empty line. A rate that is not finite counts as 1.
std::string RateLine(double rate, const std::string& words) {
  const std::string shown = Formatted("%.2f", std::isfinite(rate) ? rate : 1.0);
  return shown == "1.00" ? std::string() : shown + words;
}

std::unique_ptr<scene::Frame> ClassicHud::DifficultyMeter(System& sys, PlayerNumber pn) {
  const MeterSpot spot = DifficultyMeterSpot(sys.svc.display.width(), pn,
                                             sys.player(pn).ActiveModifiers.NoteFieldOffsetX,
                                             Look::BackButtonRight(sys, true));
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("DifficultyMeter" + std::string(ShortName(pn))).xy(spot.x, spot.y));
  scene::Quad* square = &root->add(scene::Quad::make().name("Square").size(30, 30));
  scene::Text* meter = &root->add(
      scene::Text::make(Look::Fonts.Display22).name("Meter").zoom(0.4).diffuse(Color{0, 0, 0, 1}));
  // Runs once while building and again at each song change. Without a chart the square turns
  // transparent and the text empty, so the frame stays in place, ready for the next song.
  const auto set = [&sys, pn, square, meter] {
    const Steps* steps = sys.svc.selection.current_steps(pn);
    square->diffuse(steps ? sys.functions.call(fn::DifficultyColor, steps->difficulty)
                          : Color{1, 1, 1, 0});
    meter->settext(steps ? std::to_string(steps->meter) : std::string());
  };
  set();
  root->on(GameplayMessages::CurrentSongChanged, [set](scene::Actor&) { set(); });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::LifeMeter(System& sys, PlayerNumber pn) {
  const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  std::optional<std::string> first;
  if (std::optional<OptionRowDefinition> row = CustomOptionRow(sys, "LifeMeterType")) {
    // Values go before Choices. A first value that is not text falls through to the first choice,
    // and with neither the chooser gets no row default.
    if (row->Values && !row->Values->empty() && (*row->Values)[0].is_text())
      first = (*row->Values)[0].as_text();
    else if (!row->Choices.empty())
      first = row->Choices[0];
  }
  const std::optional<std::string> chosen =
      ChosenLifeMeter(mods.HideLifebar, sys.global().GameMode, mods.LifeMeterType, first);
  // Null tells ForEachHuman to leave this player out.
  if (!chosen) return nullptr;
  if (*chosen == "Surround") return SurroundLifeMeter(sys, pn);
  if (*chosen == "Vertical") return VerticalLifeMeter(sys, pn);
  // Any other name lands here, "Standard" as well as one no meter answers to.
  return StandardLifeMeter(sys, pn);
}

namespace {

// A meter's fill following the player's life, with the 0.1 s bounce, across or up.
void FollowLife(scene::Actor& root, PlayerNumber pn, scene::Quad* fill, scene::Quad* stripe,
                double length, bool upright) {
  // The message reaches both players' meters, so each one drops those meant for the other player.
  root.on(GameplayMessages::LifeChanged,
          [pn, fill, stripe, length, upright](scene::Actor&, const Value& p) {
            if (PlayerField(p) != pn) return;
            const Value life = p.get("Life");
            // A message without a numeric Life empties the bar. The clamp keeps the target length
            // within the meter.
            const double share = life.is_number() ? std::clamp(life.as_number(), 0.0, 1.0) : 0;
            for (scene::Quad* q : {fill, stripe}) {
              if (!q) continue;
              // Ending the running tween first keeps quick life changes from queueing up and
              // leaving the bar behind the real value.
              q->stoptweening().bounceend(0.1);
              // The quad is one unit long on this axis, so its zoom is its length: a life of 0.5
              // on a 136 wide meter zooms to 68.
              if (upright)
                q->zoomy(share * length);
              else
                q->zoomx(share * length);
            }
          });
}

}  // namespace

std::unique_ptr<scene::Frame> ClassicHud::StandardLifeMeter(System& sys, PlayerNumber pn) {
  const MeterSpan span =
      StandardMeterSpan(sys.svc.display.width(), pn, Look::BackButtonRight(sys, true));
  const Color colour = Look::PlayerColor(pn);
  // The origin is the meter's left edge, so the children's x runs from 0 to the span's width. The
  // frame stays hidden until the "On" handler below shows it.
  auto root = std::make_unique<scene::Frame>(scene::Frame::make()
                                                 .name("LifeMeter" + std::string(ShortName(pn)))
                                                 .xy(span.left, 20)
                                                 .visible(false));
  // 8 wider and 8 taller than the inside, which leaves a rim of 4 on each side.
  root->add(scene::Quad::make()
                .name("Border")
                .size(span.width + 8, 26)
                .x(span.width / 2)
                .diffuse(colour)
                .diffusealpha(0.9));
  root->add(scene::Quad::make()
                .name("Inside")
                .size(span.width, 18)
                .x(span.width / 2)
                .diffuse(Look::Colors.Night));
  // One unit wide, zoomed across to the life's share of the meter.
  scene::Quad* fill =
      &root->add(scene::Quad::make().name("Fill").size(1, 18).halign(0).zoomx(0).diffuse(colour));
  scene::Quad* stripe = &root->add(
      scene::Quad::make().name("Stripe").size(1, 18).halign(0).zoomx(0).diffusealpha(0.2));
  FollowLife(*root, pn, fill, stripe, span.width, false);
  root->on("On", [](scene::Actor& a) { a.visible(true); });
  // This message is read with "PlayerNumber" as the player's key, unlike LifeChanged, which uses
  // PlayerField's default. Any state other than hot brings back the player's colour and the faint
  // stripe.
  root->on("HealthStateChanged", [pn, fill, stripe, colour](scene::Actor&, const Value& p) {
    if (PlayerField(p, "PlayerNumber") != pn) return;
    const bool hot = TextField(p, "HealthState") == "HealthState_Hot";
    fill->diffuse(hot ? Color{1, 1, 1, 1} : colour);
    stripe->diffusealpha(hot ? 1 : 0.2);
  });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::SurroundLifeMeter(System& sys, PlayerNumber pn) {
  const double W = sys.svc.display.width(), H = sys.svc.display.height();
  // The name has an underscore before the player, which the other two meters' names lack; a search
  // by name has to allow for it.
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("LifeMeter_" + std::string(ShortName(pn))));
  const Style* style = sys.svc.style.current_style();
  std::string name = style ? style->name : std::string();
  // Drops each '8' from the style's name, so that "double8" is treated like "double".
  name.erase(std::remove(name.begin(), name.end(), '8'), name.end());
  const bool both = name == "double";
  std::vector<scene::Quad*> quads;
  for (PlayerNumber side : kPlayers) {
    // On a double style the one player gets both halves; otherwise only the half on their own
    // side.
    if (!both && side != pn) continue;
    const bool left = side == PlayerNumber::P1;
    // Fills its half of the screen below the top 80 units. At a height of 480 it is 400 high,
    // centred at y 280.
    scene::Quad& q = root->add(scene::Quad::make()
                                   .size(W / 2, H - 80)
                                   .xy(left ? W / 4 : 3 * W / 4, 80 + (H - 80) / 2)
                                   .diffuse(Color{0.2, 0.2, 0.2, 1}));
    // The fade is on the edge towards the screen's centre, so the colour is strongest at the outer
    // side.
    if (left)
      q.faderight(0.8);
    else
      q.fadeleft(0.8);
    quads.push_back(&q);
  }
  // Life is shown by cropping from the top: a share of 0.25 crops 0.75 and leaves the bottom
  // quarter. Until the first message the quads stand uncropped.
  root->on(GameplayMessages::LifeChanged, [pn, quads](scene::Actor&, const Value& p) {
    if (PlayerField(p) != pn) return;
    const Value life = p.get("Life");
    const double share = life.is_number() ? std::clamp(life.as_number(), 0.0, 1.0) : 0;
    for (scene::Quad* q : quads) q->stoptweening().smooth(0.2).croptop(1 - share);
  });
  // Death crops the quads away whatever share the last life message gave. Other states change
  // nothing here.
  root->on("HealthStateChanged", [pn, quads](scene::Actor&, const Value& p) {
    if (PlayerField(p, "PlayerNumber") != pn) return;
    if (TextField(p, "HealthState") != "HealthState_Dead") return;
    for (scene::Quad* q : quads) q->stoptweening().smooth(0.2).croptop(1);
  });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::VerticalLifeMeter(System& sys, PlayerNumber pn) {
  const double W = sys.svc.display.width();
  int humans = 0;
  HumanPlayers(sys, humans);
  const Style* style = sys.svc.style.current_style();
  double x = W / 2 + Side(pn) * TL_WideScale(W, 302, 400);
  const Value width = GetNotefieldWidth(sys);
  const bool doubles = style && style->type == StyleType::OnePlayerTwoSides;
  if (doubles || (IsCenter1Player(sys) && humans == 1)) {
    // Stands 10 outside the notefield's edge: a 256 wide field puts the meter 138 from the centre.
    // 256 also serves when the width is not a number.
    x = W / 2 + Side(pn) * ((width.is_number() ? width.as_number() : 256) / 2 + 10);
  } else if (W / sys.svc.display.height() > 21.0 / 9 && humans == 2 &&
             sys.player(pn).ActiveModifiers.DataVisualizations == "Step Statistics") {
    // Reached with two humans, Step Statistics for this player and a screen strictly wider than
    // 21:9. A ratio of 2560 to 1080, about 2.37, is over the limit of about 2.33.
    x = W / 2 + Side(pn) * 60;
  }
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("LifeMeter" + std::string(ShortName(pn))).xy(x, 260));
  root->add(scene::Quad::make().name("Border").size(18, 252));
  root->add(scene::Quad::make().name("Inside").size(16, 250).diffuse(Color{0, 0, 0, 1}));
  // Aligned by its foot at y 125, the lower edge of the 250 high inside, so a growing zoomy
  // extends the fill upwards.
  scene::Quad* fill =
      &root->add(scene::Quad::make().name("Fill").size(16, 1).valign(1).y(125).zoomy(0).diffuse(
          Look::PlayerColor(pn)));
  scene::Quad* stripe = &root->add(
      scene::Quad::make().name("Stripe").size(16, 1).valign(1).y(125).zoomy(0).diffusealpha(0.2));
  FollowLife(*root, pn, fill, stripe, 250, true);
  return root;
}

std::optional<ClassicHud::Spot> ClassicHud::ScoreSpot(System& sys, PlayerNumber pn) {
  const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  int humans = 0;
  HumanPlayers(sys, humans);
  const double W = sys.svc.display.width(), H = sys.svc.display.height();
  const bool ultrawide = W / H > 21.0 / 9;
  // HideScore wins over the rest. Two humans with the density graph at the top get a score only on
  // an ultrawide screen.
  if (mods.HideScore || (humans > 1 && mods.NPSGraphAtTop && !ultrawide)) return std::nullopt;
  // Limits how far the usual places spread from the centre: beyond a width of 854 they move with
  // the centre but no further apart.
  const double S = std::clamp(W, 640.0, 854.0);
  // The score text is right-aligned, so x is its right edge and the two places are not mirror
  // images. At a width of 640 they are about 171 for player 1 and 553 for player 2.
  const auto usual_x = [&](PlayerNumber p) {
    return p == PlayerNumber::P1 ? W / 2 - S / 4.3 : W / 2 + S / 2.75;
  };
  double x = usual_x(pn), y = 56;
  const Style* style = sys.svc.style.current_style();
  const bool doubles = style && style->type == StyleType::OnePlayerTwoSides;
  const PlayerNumber other = pn == PlayerNumber::P1 ? PlayerNumber::P2 : PlayerNumber::P1;
  // An unknown field position counts as not centred.
  const std::optional<double> field_x = GetNotefieldX(sys, pn);
  const bool centred = field_x && *field_x == W / 2;
  // Tested before the graph's branch, so with two humans on an ultrawide screen the graph does not
  // move the score.
  if (ultrawide && humans == 2) {
    x = pn == PlayerNumber::P1 ? 134 : W - 4;
    y = 238;
  } else if (mods.NPSGraphAtTop && !doubles) {
    // Two humans do not get this far: with this graph they were either refused a spot above or
    // placed by the ultrawide branch. The other player's side is therefore free to use.
    if (mods.DataVisualizations == "Step Statistics") {
      const std::string pane = "StepStatsPane" + std::string(ShortName(pn));
      const scene::Frame* top = sys.svc.screens.top_frame();
      // The pane is looked for at the moment the score is built. If it is not on the top screen by
      // then, the score keeps its usual place.
      if (top && scene::FindPath(top, pane)) {
        y = 282;
        x = usual_x(other) + (pn == PlayerNumber::P1
                                  ? (centred ? TL_WideScale(W, 94, 112.5) : TL_WideScale(W, 84, 60))
                                  : (centred ? -65.5 : TL_WideScale(W, 6, 2)));
      }
    } else if (!centred) {
      // Without Step Statistics, the score crosses to the other player's usual place, but only
      // when the field is off centre.
      x = usual_x(other);
    }
  }
  return Spot{x, y};
}

std::unique_ptr<scene::Frame> ClassicHud::Score(System& sys, PlayerNumber pn) {
  const std::optional<Spot> spot = ScoreSpot(sys, pn);
  if (!spot) return nullptr;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Score" + std::string(ShortName(pn))));
  scene::Text* text = &root->add(scene::Text::make(Look::Fonts.Count)
                                     .name(std::string(ShortName(pn)) + "Score")
                                     .halign(1)
                                     .valign(1)
                                     .zoom(0.9)
                                     .xy(spot->x, spot->y)
                                     .settext("0.00"));
  // The EX score is a separate path that returns early. The percent handlers below are not
  // attached, and the text changes only with "ExCountsChanged".
  if (sys.player(pn).ActiveModifiers.ShowExScore) {
    const auto& colours = sys.tl().JudgmentColors;
    // Uses the first colour of the "ITG" set; without such a set the text keeps its default
    // colour.
    if (auto it = colours.find("ITG"); it != colours.end())
      text->diffuse(ColorFromHex(it->second[0]));
    root->on("ExCountsChanged", [pn, text](scene::Actor&, const Value& p) {
      if (PlayerField(p) != pn) return;
      const Value v = p.get("ExScore");
      text->settext(Formatted("%.2f", v.is_number() ? v.as_number() : 0.0));
    });
    return root;
  }
  const auto percent = [&sys, pn, text] {
    // With no gameplay service the text stays as it was.
    if (!sys.svc.gameplay) return;
    std::string shown = PercentScoreText(sys.svc.gameplay->percent_dance_points(pn));
    // pop_back on an empty string is undefined behaviour, hence the check before the last
    // character is dropped.
    if (!shown.empty()) shown.pop_back();
    text->settext(shown);
  };
  // Judgments flagged as seeking are passed over; the ReplaySeek handler below brings the score up
  // to date instead.
  root->on(GameplayMessages::Judgment, [percent, &sys](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event || event->seeking) return;
    percent();
  });
  root->on(GameplayMessages::ReplaySeek, [percent](scene::Actor&) { percent(); });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::BPMDisplay(System& sys) {
  const double W = sys.svc.display.width();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("BPMDisplayFrame").xy(W / 2, 52).zoom(1.33));
  int humans = 0;
  HumanPlayers(sys, humans);
  // A lone player with a centred field and the density graph at the top has the display moved off
  // the field, player 1's to the right and player 2's to the left. At a width of 854, player 1's
  // goes from 427 to 683.2.
  if (humans == 1)
    for (PlayerNumber pn : kPlayers) {
      const std::optional<double> x = GetNotefieldX(sys, pn);
      if (Human(sys, pn) && x && *x == W / 2 && sys.player(pn).ActiveModifiers.NPSGraphAtTop)
        root->x(W / 2 + (pn == PlayerNumber::P1 ? 0.3 : -0.3) * W);
    }
  const std::string words = sys.svc.theme.has_string("OptionTitles", "MusicRateMultiplier")
                                ? sys.svc.theme.get_string("OptionTitles", "MusicRateMultiplier")
                                : std::string("x rate");
  const double rate = sys.global().ActiveModifiers.MusicRate();
  scene::Text* rate_line =
      &root->add(scene::Text::make(Look::Fonts.Body16)
                     .name("RatemodDisplay")
                     .zoom(0.5)
                     .y(12)
                     .settext(rate != 1 ? FormatNumber(rate) + "x rate" : std::string()));
  // The players share their timing when they play the same chart (a course: the same trail).
  const Steps* a = sys.svc.selection.current_steps(PlayerNumber::P1);
  // The comparison is by pointer: both players must have the same chart object, or both none, to
  // share one text. Two charts with equal timing still get a text each.
  const Steps* b = sys.svc.selection.current_steps(PlayerNumber::P2);
  const bool one = humans < 2 || a == b;
  std::vector<std::pair<PlayerNumber, scene::Text*>> texts;
  if (one) {
    // The single text follows the master player's timing.
    texts.push_back({sys.svc.players.master_player(),
                     &root->add(scene::Text::make(Look::Fonts.Body22).name("BPMDisplay"))});
  } else {
    for (PlayerNumber pn : kPlayers)
      texts.push_back({pn, &root->add(scene::Text::make(Look::Fonts.Body22)
                                          .name(pn == PlayerNumber::P1 ? "DisplayP1" : "DisplayP2")
                                          .x(pn == PlayerNumber::P1 ? -18 : 18)
                                          .shadowlength(1))});
  }
  // What the texts last showed. The -1 values differ from a normal rate and tempo, so the first
  // update writes both lines. It sits behind a shared pointer so that the update function can
  // change it and find it again at the next call.
  struct Shown {
    double rate = -1;
    std::array<int, 2> bpm{-1, -1};
  };
  auto shown = std::make_shared<Shown>();
  root->set_update_function([&sys, texts, rate_line, words, shown](scene::Actor&, double) {
    const double now = sys.svc.options.song_options(ModsLevel::Current).music_rate;
    // A new rate rewrites the line with the theme's words, replacing the text set while building.
    if (now != shown->rate) {
      shown->rate = now;
      rate_line->settext(RateLine(now, words));
    }
    // bpm is indexed by the position in texts, not by player, so texts must not grow beyond its
    // two places.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int bpm = ShownBpm(SongBeatsPerSecond(sys, texts[i].first), now);
      // The text is set only when the rounded number changes, not at each update.
      if (bpm == shown->bpm[i]) continue;
      shown->bpm[i] = bpm;
      texts[i].second->settext(std::to_string(bpm));
    }
  });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::Header(System& sys) {
  const double W = sys.svc.display.width();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("HeaderFrame"));
  // Centred at y 40 and 80 high, it covers the screen's top from 0 to 80, just above where the
  // surround meter's quads begin.
  root->add(scene::Quad::make()
                .name("Header")
                .size(W, 80)
                .xy(W / 2, 40)
                .diffuse(Look::Colors.Night)
                .diffusealpha(0.85));
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::SongInfoBar(System& sys) {
  const double W = sys.svc.display.width();
  const double w = TL_WideScale(sys, 310, 417), h = 22;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SongMeter").xy(W / 2, 20));
  root->add(
      scene::Quad::make().name("Border").size(w, h).diffuse(Look::Colors.Cyan).diffusealpha(0.85));
  root->add(scene::Quad::make().name("Inside").size(w - 4, h - 4).diffuse(Look::Colors.Night));
  // One unit wide and fixed at the inside's left edge, so zoomx is its length and it grows to the
  // right.
  scene::Quad* stream = &root->add(scene::Quad::make()
                                       .name("Stream")
                                       .size(1, 18)
                                       .halign(0)
                                       .x(-(w - 4) / 2)
                                       .zoomx(0)
                                       .diffuseleftedge(Look::Colors.Blue)
                                       .diffuserightedge(Look::Colors.Cyan));
  // The limit is divided by the zoom so that it holds for the drawn size: at a width of 640 the
  // title may take 246 units on screen, which is 307.5 before zooming.
  scene::Text* title = &root->add(scene::Text::make(Look::Fonts.Body22)
                                      .name("SongTitle")
                                      .zoom(0.8)
                                      .shadowlength(0.6)
                                      .maxwidth((W / 2.5 - 10) / 0.8));
  const auto set = [&sys, title] {
    const Song* song = sys.svc.selection.current_song();
    title->settext(song ? song->display_full_title() : std::string());
  };
  set();
  root->on(GameplayMessages::CurrentSongChanged, [set](scene::Actor&) { set(); });
  root->set_update_function([&sys, stream, w](scene::Actor&, double) {
    const Song* song = sys.svc.selection.current_song();
    // No song, or one without a length, gives share 0 and avoids a division by zero. The clamp
    // covers times before the start and after the last second. 30 of 120 seconds is 0.25, or 76.5
    // units when w is 310.
    const double length = song ? song->last_second : 0;
    const double share =
        length > 0 ? std::clamp(sys.svc.position.music_seconds() / length, 0.0, 1.0) : 0;
    stream->zoomx(share * (w - 4));
  });
  return root;
}

std::unique_ptr<scene::Frame> ClassicHud::Barely(System& sys) {
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("Barely").y(-20).diffusealpha(0));
  // Waits 2 seconds, then fades in while dropping from -20 to 10, hops up to -5 and falls back to
  // 10. The three moves take 0.2 seconds each, so it rests after 2.6 seconds.
  root->sleep(2).accelerate(0.2).diffusealpha(1).y(10).decelerate(0.2).y(-5).accelerate(0.2).y(10);
  const std::string word = sys.svc.theme.has_string("GraphDisplay", "Barely")
                               ? sys.svc.theme.get_string("GraphDisplay", "Barely")
                               : std::string("Barely");
  root->add(scene::Text::make(Look::Fonts.Body22).name("Word").settext(word).zoom(0.75));
  const std::string arrow =
      sys.svc.theme.graphic_path("ScreenSelectMusic overlay/PerPlayer/arrow.png");
  // The arrow is optional: without its image the marker is the word alone.
  if (sys.svc.files.exists(arrow))
    root->add(scene::Sprite::make(arrow)
                  .name("Arrow")
                  .y(10)
                  .rotationz(90)
                  .zoom(0.5)
                  .sleep(0.5)
                  .diffuseshift()
                  .effectcolor1(Color{1, 1, 1, 1})
                  .effectcolor2(Color{1, 1, 1, 0.2}));
  return root;
}

void ClassicHud::Install(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  struct PerPlayer {
    const char* name;
    std::unique_ptr<scene::Frame> (*make)(System&, PlayerNumber);
  };
  // Each factory copies p, because the loop's reference points into a temporary list that is gone
  // when Install returns. sys is held by reference and must outlive the registered layers.
  for (const PerPlayer& p : {PerPlayer{ClassicHudLayers::DifficultyMeter, &DifficultyMeter},
                             PerPlayer{ClassicHudLayers::LifeMeter, &LifeMeter},
                             PerPlayer{ClassicHudLayers::StandardLifeMeter, &StandardLifeMeter},
                             PerPlayer{ClassicHudLayers::SurroundLifeMeter, &SurroundLifeMeter},
                             PerPlayer{ClassicHudLayers::VerticalLifeMeter, &VerticalLifeMeter},
                             PerPlayer{ClassicHudLayers::Score, &Score}})
    sys.keep(screens.add_layer(p.name, ScreenLayer::Underlay,
                               [&sys, p] { return ForEachHuman(sys, p.name, p.make); }));
  struct Shared {
    const char* name;
    std::unique_ptr<scene::Frame> (*make)(System&);
  };
  // The shared pieces skip ForEachHuman: the factory returns the builder's frame directly, under
  // the name the builder gave it.
  for (const Shared& s : {Shared{ClassicHudLayers::BPMDisplay, &BPMDisplay},
                          Shared{ClassicHudLayers::Header, &Header},
                          Shared{ClassicHudLayers::SongInfoBar, &SongInfoBar},
                          Shared{ClassicHudLayers::Barely, &Barely}})
    sys.keep(screens.add_layer(s.name, ScreenLayer::Underlay, [&sys, s] { return s.make(sys); }));
}

}  // namespace qlv
