/*
 * Runs the screen on which players enter a name for their high scores with a wheel of letters. A
 * button goes from the input callback to the player's entry state, which changes the name or the
 * focus and answers with a sound; the handler then redraws what changed and copies the name and
 * the entering flag into the player's record. The commands on the root frame read those records:
 * once neither player is entering, or when the menu timer runs out, the names go to the scores and
 * the screen moves on. One shared Entry holds the state and the references to the actors, and is
 * filled while the frame is built, before input is taken.
 */
#include "results/name_entry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "platform/display.hpp"
#include "platform/high_scores.hpp"
#include "platform/menu_timer.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/high_score_list.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {

// The wheel is a ring, so a position outside it is valid too. The remainder of a negative number
// is negative in C++, hence the second addition: -1 comes out as the last place.
std::string NameWheelEntry(int position) {
  const int p = ((position % kNameWheelSize) + kNameWheelSize) % kNameWheelSize;
  if (p == kWheelBack) return "&BACK;";
  if (p == kWheelOk) return "&OK;";
  // The two special places are dealt with above, so what is left counts from the first letter's
  // place into the ranking characters.
  return std::string(1, kRankingNameCharacters[static_cast<std::size_t>(p - kWheelA)]);
}

// What the wheel draws for a place, as opposed to what the place stands for: the two special
// entries get a short sign, a character stands for itself.
std::string NameWheelLabel(int position) {
  const std::string entry = NameWheelEntry(position);
  if (entry == "&BACK;") return "\u2190";
  if (entry == "&OK;") return "OK";
  return entry;
}

// Shared by Select and the wheel's back place. An empty name is refused before pop_back, which is
// undefined on an empty string.
NameSound NameEntryPlayer::remove_last() {
  if (name.empty()) return NameSound::Invalid;
  name.pop_back();
  return NameSound::Delete;
}

// Changes only this player's state and reports the outcome as a sound; drawing and storing are
// left to the caller, which compares the state before and after.
NameSound NameEntryPlayer::press(std::string_view button) {
  if (!entering) return NameSound::None;
  if (button == "MenuRight" || button == "MenuLeft") {
    // A step left is taken as size - 1 steps right, so the focus never goes below 0: from place 0
    // it lands on the last one.
    focus = (focus + (button == "MenuRight" ? 1 : kNameWheelSize - 1)) % kNameWheelSize;
    return NameSound::Move;
  }
  if (button == "Select") return remove_last();
  if (button != "Start") return NameSound::None;
  if (focus == kWheelOk) {
    entering = false;
    return NameSound::Enter;
  }
  if (focus == kWheelBack) return remove_last();
  NameSound sound = NameSound::Invalid;
  // A full name takes no further character and answers Invalid.
  if (name.size() < kRankingNameLength) {
    name += NameWheelEntry(focus);
    sound = NameSound::Enter;
  }
  // Also reached when the character just added filled the name, so the next Start confirms it
  // without turning the wheel.
  if (name.size() >= kRankingNameLength) focus = kWheelOk;
  return sound;
}

namespace {

constexpr const char* kScreen = kScreenNameEntryTraditional;
constexpr double kStageSeconds = 4;
constexpr double kPanelOffset = 160;
constexpr double kItemSpacing = 40;
constexpr int kWheelItems = 7, kFocusItem = 2;  // the third item holds the focus
// Distances from the middle between the two letter windows. With a panel offset of 160, player 1's
// five letters stand at -240 to -80, all inside 55 to 272, while a sixth at -40 would fall
// outside.
constexpr double kWindowOuter = 272, kWindowInner = 55;
constexpr double kSlideSeconds = 0.075;
// The layout's own height: the strips keep the sizes they have on a 480-high screen, and the
// whole stands in the middle of a taller one.
constexpr double kLayoutHeight = 480;

const char* SideName(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "P1" : "P2";
}

// What the screen holds while it stands.
struct Entry {
  // The context is held by reference and must outlive the screen's frame.
  explicit Entry(const ResultsContext& c) : cx(c) {}
  const ResultsContext& cx;
  struct Side {
    bool human = false;
    NameEntryPlayer player;
    // These stay unset for a player who has no name to enter, so each use checks the actor first.
    scene::ActorRef name_text, cursor, wheel;
    std::vector<scene::ActorRef> played_names;  // the rows of this game's scores in the lists
    std::array<scene::ActorRef, kWheelItems> items;
    double window_x = 0;  // the panel's offset from the letters' window's middle
  };
  std::array<Side, 2> sides;
  scene::ActorRef root;
  std::array<scene::ActorRef, 4> sounds;  // by NameSound - 1
  // Reset by finish(), so that no button is taken once the names are handed over.
  Subscription input;
  double mid_x = 0;

  static std::size_t At(PlayerNumber pn) { return pn == PlayerNumber::P1 ? 0 : 1; }

  // Player 1 is heard on the left, player 2 on the right. None has to leave early, as its index
  // would be -1.
  void play(NameSound sound, PlayerNumber pn) {
    if (sound == NameSound::None) return;
    if (auto* s = dynamic_cast<scene::Sound*>(sounds[static_cast<int>(sound) - 1].get()))
      s->balance(pn == PlayerNumber::P1 ? -1 : 1).play();
  }

  // Draws the wheel's letters around the focus; `moved` slides them in from where they stood.
  void draw_wheel(Side& side, int moved) {
    for (int j = 0; j < kWheelItems; ++j) {
      auto* item = dynamic_cast<scene::Text*>(side.items[static_cast<std::size_t>(j)].get());
      if (!item) continue;
      const double x = (j - kFocusItem) * kItemSpacing;
      // Measured from the middle between the windows, not from the panel's own middle.
      const double on_screen = std::abs(side.window_x + x);
      // Places 6 and 7 stay clear, and nothing shows outside the window over each panel.
      const bool shown = j < 5 && on_screen <= kWindowOuter && on_screen >= kWindowInner;
      // Ends a slide still running, so quick presses don't queue up; each letter is then placed
      // anew from its target.
      item->stoptweening();
      // The focus less two can be negative, or run past the end to the right; the label wraps it
      // round.
      item->settext(NameWheelLabel(side.player.focus + j - kFocusItem));
      item->diffuse(j == kFocusItem ? Look::Colors.Text : Look::Colors.Dim);
      item->diffusealpha(shown ? 1 : 0);
      if (moved == 0) {
        item->x(x);
      } else {
        // The labels are already the new ones, so the letters start where they stood: after a step
        // right each begins 40 to the right of its place and slides left.
        item->x(x + moved * kItemSpacing).linear(kSlideSeconds).x(x);
      }
    }
  }

  // Also writes the name into the rows of the score lists that hold this game's scores, so they
  // follow the typing.
  void draw_name(Side& side) {
    if (auto* text = dynamic_cast<scene::Text*>(side.name_text.get()))
      text->settext(side.player.name);
    for (const scene::ActorRef& row : side.played_names)
      if (auto* text = dynamic_cast<scene::Text*>(row.get())) text->settext(side.player.name);
  }

  void fade_out(Side& side) {
    for (const scene::ActorRef& part : {side.cursor, side.wheel})
      if (scene::Actor* a = part.get()) a->stoptweening().linear(0.25).diffusealpha(0);
  }

  // Takes one button event for one player and returns false on every path. Releases are dropped;
  // events that follow the first press while a button is held still reach the wheel.
  bool handle(const InputEvent& event) {
    const auto* button = std::get_if<ButtonEvent>(&event);
    if (!button || !button->PlayerNumber || button->GameButton.empty()) return false;
    if (button->type == PressType::Release) return false;
    const PlayerNumber pn = *button->PlayerNumber;
    Side& side = sides[At(pn)];
    if (side.human && side.player.entering) {
      const int before = side.player.focus;
      const std::size_t length = side.player.name.size();
      const NameSound sound = side.player.press(button->GameButton);
      play(sound, pn);
      // A press adds or removes at most one character, so a change of length is enough to tell
      // that the name changed.
      if (side.player.name.size() != length) draw_name(side);
      if (side.player.focus != before) {
        const int step = side.player.focus - before;
        // The direction comes from the button, since the difference in focus is misleading where
        // the ring closes: from the last place to the first is one step right. A jump to OK after
        // the final letter has no direction and is drawn without a slide.
        const int moved = button->GameButton == "MenuRight"  ? 1
                          : button->GameButton == "MenuLeft" ? -1
                                                             : 0;
        draw_wheel(side, step == 0 ? 0 : moved);
      }
      if (!side.player.entering) fade_out(side);
      // The commands work from these records and not from the wheel's state: the flag decides
      // whether the screen may finish, the name is what finish() hands out. Both must be written
      // before AttemptToFinish is queued below.
      cx.player(pn).HighScores.EnteringName = side.player.entering;
      cx.player(pn).HighScores.Name = side.player.name;
    }
    // Stands outside the check above, so a Start from a player who is already done, or never had a
    // name to enter, tries to finish as well. Repeats of a held Start don't.
    if (button->GameButton == "Start" && button->type == PressType::FirstPress)
      if (scene::Actor* r = root.get()) r->queuecommand("AttemptToFinish");
    return false;
  }

  // Gives every human player's name to the scores they earned this game and keeps it as their
  // profile's last used name; then the screen goes on.
  void finish() {
    input = {};
    for (PlayerNumber pn : kPlayers) {
      if (!cx.players.is_human_player(pn)) continue;
      const std::string& name = cx.player(pn).HighScores.Name;
      // Without a high score store the names are dropped, but the screen still goes on.
      if (HighScores* scores = cx.high_scores) {
        scores->give_ranking_name(pn, name);
        const std::optional<ProfileInfo> profile = cx.players.profile(pn);
        if (profile && profile->persistent) scores->set_last_used_name(pn, name);
      }
    }
    cx.screens.go_next();
  }
};

// Shows an object of stage s (from 1) of n in turn: s's 4 seconds of every 4 n.
void CycleWithStages(scene::Actor& a, int s, int n) {
  // A single stage stays on show and needs no timing.
  if (n <= 1) return;
  a.visible(false);
  // With stage 3 of 4, the object waits 8 s, shows until 12 s and hides for another 12 s, so it is
  // back at 24 s, one full round of 16 s after its first showing. Objects started together
  // therefore stay in step.
  a.on("On", [s](scene::Actor& self) {
    if (s > 1) self.sleep(kStageSeconds * (s - 1));
    self.queuecommand("ShowStage");
  });
  a.on("ShowStage", [](scene::Actor& self) {
    self.visible(true);
    self.sleep(kStageSeconds).queuecommand("HideStage");
  });
  a.on("HideStage", [n](scene::Actor& self) {
    self.visible(false);
    self.sleep(kStageSeconds * (n - 1)).queuecommand("ShowStage");
  });
}

// A stage's song or course, by the name its global record keeps.
struct StageShown {
  // At most one of the two is set; both are null for a name that is found nowhere.
  const Song* song = nullptr;
  const Course* course = nullptr;
};
StageShown StageOf(const ResultsContext& cx, const std::string& stored) {
  StageShown shown;
  shown.song = cx.songs.find(stored);
  // Courses are searched only when no song has the name, so a song wins over a course stored under
  // the same one.
  if (!shown.song && cx.courses) shown.course = cx.courses->find_course(stored);
  return shown;
}

void AddStages(const ResultsContext& cx, scene::Frame& root, double top) {
  const GlobalRecord& global = cx.global();
  const int n = global.Stages.PlayedThisGame;
  const double mid_x = cx.display.width() / 2;
  const std::string fallback = cx.functions.call(fn::GetFallbackBanner);
  scene::Frame& stages = root.add(scene::Frame::make().name("Stages"));
  // Lies under the stages' banners at the same place and size, so something shows there even when
  // no stage was played.
  stages.add(scene::Sprite::make(fallback)
                 .name("FallbackBanner")
                 .xy(mid_x, top + 80)
                 .zoomto(418 * 0.7, 164 * 0.7));
  // Stages count from 1. One without a record still gets its turn, with an empty title and the
  // fallback banner.
  for (int s = 1; s <= n; ++s) {
    const auto record = global.Stages.Stats.find(s);
    const StageShown shown =
        record == global.Stages.Stats.end() ? StageShown{} : StageOf(cx, record->second.song);
    const std::string title = shown.course ? shown.course->title
                              : shown.song ? shown.song->title.str()
                                           : std::string();
    // A course has no song here, so its stage shows the fallback banner under the course's title.
    const std::string banner =
        shown.song && !shown.song->banner.empty() ? shown.song->banner.str() : fallback;
    scene::Frame& stage = stages.add(scene::Frame::make().name("Stage" + std::to_string(s)));
    stage.add(scene::Text::make("Common Bold")
                  .name("Title")
                  .xy(mid_x, top + 10)
                  .maxwidth(294)
                  .settext(title)
                  .diffuse(Look::Colors.Text));
    stage.add(scene::Sprite::make(banner)
                  .name("Banner")
                  .xy(mid_x, top + 80)
                  .zoomto(418 * 0.7, 164 * 0.7));
    CycleWithStages(stage, s, n);
  }
}

std::unique_ptr<scene::Frame> Underlay(const ResultsContext& cx) {
  // The root's commands share ownership of the entry, which keeps it alive after this function
  // returns.
  auto entry = std::make_shared<Entry>(cx);
  const double w = cx.display.width(), h = cx.display.height();
  const double mid_x = w / 2;
  entry->mid_x = mid_x;
  // The strips are sized from at most 480 of height, so they don't grow on a taller screen.
  const double unit = std::min(h, kLayoutHeight);
  int humans = 0;
  for (PlayerNumber pn : kPlayers) humans += cx.players.is_human_player(pn) ? 1 : 0;
  const NameEntryPlace place = PlaceNameEntry(w, h, humans);
  const double top = place.top, name_y = place.name_y;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("NameEntry"));
  entry->root = root->ref();
  AddStages(cx, *root, top);
  const GlobalRecord& global = cx.global();
  const int stages = global.Stages.PlayedThisGame;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    Entry::Side& side = entry->sides[Entry::At(pn)];
    side.human = true;
    HighScoreEntry& kept = cx.player(pn).HighScores;
    side.player.entering = kept.EnteringName;
    // The order matters: a player about to enter starts blank, a persistent profile then puts in
    // its last used name, and the check below clears what isn't a ranking name.
    if (side.player.entering) kept.Name.clear();
    const std::optional<ProfileInfo> profile = cx.players.profile(pn);
    if (profile && profile->persistent) kept.Name = profile->last_used_high_score_name;
    // Only a ranking name is ever entered or kept.
    if (!IsRankingName(kept.Name)) kept.Name.clear();
    side.player.name = kept.Name;
    const bool has_name = profile && profile->persistent && !kept.Name.empty();
    // A player whose last name was found starts on OK and can confirm it with one Start; the
    // others start at the first letter.
    side.player.focus = has_name ? kWheelOk : kWheelA;
    const double s = pn == PlayerNumber::P1 ? -1 : 1;
    // Kept at the side's offset even when a single panel stands in the middle of the screen, so
    // the test in draw_wheel shows the same five letters there.
    side.window_x = s * kPanelOffset;
    const Color color = Look::PlayerColor(pn);
    scene::Frame& panel =
        root->add(scene::Frame::make()
                      .name(std::string("PlayerNameAndDecorations_") + SideName(pn))
                      .xy(place.one_panel ? mid_x : mid_x + side.window_x, name_y)
                      .zoom(place.zoom));
    // With a unit of 480 the three strips meet almost without a gap: the name strip reaches 34
    // below the panel's origin, the wheel strip spans 34 to 82 and the list strip 82 to 202.
    panel.add(scene::Quad::make()
                  .name("NameStrip")
                  .size(300, unit / 7)
                  .diffuse(Look::Colors.Panel)
                  .diffusealpha(0.9));
    // Two high and moved down by 1, so it lies just inside the upper edge of the name strip.
    panel.add(scene::Quad::make().name("Line").size(300, 2).y(-unit / 14 + 1).diffuse(color));
    panel.add(scene::Quad::make()
                  .name("WheelStrip")
                  .size(300, unit / 10)
                  .y(58)
                  .diffuse(Look::Colors.Panel)
                  .diffusealpha(0.75));
    panel.add(scene::Quad::make()
                  .name("ListStrip")
                  .size(300, unit / 4)
                  .y(142)
                  .diffuse(Look::Colors.Panel)
                  .diffusealpha(0.55));
    if (side.player.entering) {
      side.name_text = panel
                           .add(scene::Text::make("QLV Display 48")
                                    .name("PlayerName")
                                    .x(-140)
                                    .halign(0)
                                    .zoom(0.9)
                                    .settext(side.player.name)
                                    .diffuse(Look::Colors.Text))
                           .ref();
      scene::Frame cursor =
          Look::Panel(cx.system, {.w = 40, .h = 40, .color = color, .glow = true});
      // At the wheel's height and in the panel's middle, where the focused letter stands. It is
      // added before the wheel so that the letters draw over it.
      cursor.name("Cursor").y(58);
      side.cursor = panel.add(std::move(cursor)).ref();
      scene::Frame& wheel = panel.add(scene::Frame::make()
                                          .name(std::string("AlphabetWheel_") + SideName(pn))
                                          .y(58)
                                          .diffusealpha(0));
      wheel.on("On", [](scene::Actor& a) { a.linear(0.25).diffusealpha(1); });
      // The items start without text; draw_wheel gives them their letters and places when Capture
      // runs.
      for (int j = 0; j < kWheelItems; ++j)
        side.items[static_cast<std::size_t>(j)] =
            wheel.add(scene::Text::make("Common Bold").name("Item" + std::to_string(j + 1))).ref();
      side.wheel = wheel.ref();
    } else {
      panel.add(scene::Text::make("Common Bold")
                    .name("OutOfRanking")
                    .y(58)
                    .maxwidth(280)
                    .settext(cx.theme.get_string(kScreen, "OutOfRanking"))
                    .diffuse(color));
    }
    // Each stage's machine list for this player's chart, in step with the banners.
    for (int st = 1; st <= stages; ++st) {
      const auto record = global.Stages.Stats.find(st);
      const auto own = cx.player(pn).Stages.Stats.find(st);
      // A list needs the stage in both the global record and the player's own.
      if (record == global.Stages.Stats.end() || own == cx.player(pn).Stages.Stats.end()) continue;
      const StageShown shown = StageOf(cx, record->second.song);
      // A course's stage lists the course's scores for the trail the player played it with.
      const Course* current = cx.selection.current_course();
      // The trail at hand is that of the current course, so it is used only if this stage was that
      // course, compared by name. Without a trail or steps there is nothing to list.
      const Trail* trail = shown.course && current && current->name == shown.course->name
                               ? cx.selection.current_trail(pn)
                               : nullptr;
      if (!own->second.steps && !trail) continue;
      HighScoreListArgs args;
      args.player = pn;
      // Counts back from the latest stage, which is 1: of three stages the first is 3 rounds ago.
      args.rounds_ago = stages - (st - 1);
      args.song = shown.song;
      args.song_given = true;
      args.steps = own->second.steps;
      args.course = trail ? shown.course : nullptr;
      args.trail = trail;
      args.row_height = 22;
      scene::ActorRef played;
      // Asks for the row that shows this game's score, so that it can follow the typing; not
      // needed when no name is entered.
      if (side.player.entering) args.played_name = &played;
      std::unique_ptr<scene::Frame> list = HighScoreList(cx, args);
      if (played) side.played_names.push_back(played);
      list->name("HighScoreList" + std::to_string(st) + SideName(pn)).y(142 - 2 * 22).zoom(0.75);
      // Uses the same stage number and count as the banners, which keeps list and banner together.
      // It has to come before the list is moved into the panel.
      CycleWithStages(*list, st, stages);
      panel.add(std::move(list));
    }
  }
  // The order must match NameSound, as play() takes the sound's value less one as the index here.
  const std::array<std::pair<const char*, std::array<const char*, 2>>, 4> sounds = {{
      {"move", {"MusicWheel", "change"}},
      {"enter", {"Common", "start"}},
      {"delete", {"Common", "_change value"}},
      {"invalid", {"Common", "invalid"}},
  }};
  for (std::size_t i = 0; i < sounds.size(); ++i)
    entry->sounds[i] = root->add(scene::Sound::make()
                                     .name(sounds[i].first)
                                     .load_theme(sounds[i].second[0], sounds[i].second[1])
                                     .action(true))
                           .ref();
  // Init only queues the work, so the wheels are filled and input is taken in a later command and
  // not within Init itself.
  root->on("Init", [](scene::Actor& self) { self.queuecommand("Capture"); });
  root->on("Capture", [entry](scene::Actor&) {
    for (Entry::Side& side : entry->sides)
      if (side.human && side.player.entering) {
        entry->draw_wheel(side, 0);
        entry->draw_name(side);
      }
    // The entry owns the subscription, so a callback that owned the entry would keep both alive; a
    // weak reference lets a late event find nothing and pass.
    std::weak_ptr<Entry> weak = entry;
    entry->input = entry->cx.screens.add_input_callback([weak](const InputEvent& e) {
      const std::shared_ptr<Entry> live = weak.lock();
      return live && live->handle(e);
    });
  });
  root->on("AttemptToFinish", [entry](scene::Actor& self) {
    // Reads both records without asking who takes part, so the flag of an absent player must be
    // false too for the screen to finish.
    if (!entry->cx.player(PlayerNumber::P1).HighScores.EnteringName &&
        !entry->cx.player(PlayerNumber::P2).HighScores.EnteringName)
      self.queuecommand("Finish");
  });
  // Doesn't wait for the entering flags but queues Finish directly. Each press has already stored
  // its result, so the name goes out as far as it was typed.
  root->on("MenuTimerExpired", [entry](scene::Actor& self) {
    for (PlayerNumber pn : kPlayers) {
      Entry::Side& side = entry->sides[Entry::At(pn)];
      if (!side.human || !side.player.entering) continue;
      entry->fade_out(side);
      entry->play(NameSound::Enter, pn);
    }
    self.queuecommand("Finish");
  });
  root->on("Finish", [entry](scene::Actor&) { entry->finish(); });
  return root;
}

// The screen opens under black that lifts over 0.4 s.
std::unique_ptr<scene::Frame> InTransition(const ResultsContext& cx) {
  Transitions::TakeBlack(cx.system);  // it begins on black either way
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  root->add(scene::Quad::make()
                .name("Black")
                .size(cx.display.width(), cx.display.height())
                .xy(cx.display.width() / 2, cx.display.height() / 2)
                .diffuse(Color{0, 0, 0, 1})
                .on("On", [](scene::Actor& a) { a.linear(0.4).diffusealpha(0); }));
  return root;
}

}  // namespace

NameEntryPlace PlaceNameEntry(double w, double h, int humans) {
  NameEntryPlace p;
  const double unit = std::min(h, kLayoutHeight);
  if (h <= w) {
    p.top = (h - unit) / 2 + 60;
    p.name_y = p.top + 190;
    return p;
  }
  // The title and the banner take 137 down from the top; the panel reaches half its name strip
  // above its name line and its list's strip below.
  constexpr double kBanner = 137, kGap = 20, kList = 142;
  p.one_panel = humans == 1;
  // A lone panel is widened to the screen less 10 at each side, between its own size and double:
  // 480 wide gives about 1.53, 720 stops at 2.
  if (p.one_panel) p.zoom = std::clamp((w - 20) / 300, 1.0, 2.0);
  const double above = unit / 14 * p.zoom, below = (kList + unit / 8) * p.zoom;
  // At 720 x 1280 with one player the panel reaches about 69 above and 404 below its name line, so
  // the block is about 630 high, its top at 325 and the name line near 551.
  const double block = kBanner + kGap + above + below;
  p.top = std::max(60.0, (h - block) / 2);
  p.name_y = p.top + kBanner + kGap + above;
  return p;
}

// The context keeps the registrations, and the makers refer back to it, so it must outlive the
// screen.
void InstallNameEntry(const ResultsContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return Underlay(cx); }));
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::In, [&cx] { return InTransition(cx); }));
  ScreenBehaviour b;
  b.begin = [&cx] {
    // The time is looked up under a shorter name than the screen's own; without an entry there the
    // timer is left as it stands.
    const auto timer = cx.global().MenuTimer.find("ScreenNameEntry");
    if (cx.menu_timer && timer != cx.global().MenuTimer.end())
      cx.menu_timer->set_seconds(timer->second);
  };
  cx.keep(cx.screens.add_behaviour(kScreen, std::move(b)));
}

}  // namespace qlv::Results
