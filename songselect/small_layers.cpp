/*
 * Builds small frames that song selection puts into its overlay, some with nothing to show. A
 * builder reads what it needs from the system, adds child actors and registers handlers; most of
 * the work then happens in those handlers, on a screen command, a message or the frame update. The
 * handlers outlive the builder, so they hold the system by reference, children of the returned
 * frame by reference or pointer, and changing state through shared pointers. Where a feature does
 * not apply, the caller gets a bare frame without handlers, or null for the menu button.
 */
#include "songselect/small_layers.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "look/glass.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "songselect/banner.hpp"
#include "songselect/overlay_shared.hpp"
#include "songselect/preview.hpp"
#include "songselect/wheel_menu_card.hpp"

namespace qlv {
namespace {

constexpr double kSettleSeconds = 0.25;
constexpr double kRemoteFetchSeconds = 0.6;
// The order is the sound level: a name's index plus 1 picks the matching "Difficulty1" to
// "Difficulty6" sound in SongSelectSounds, so the two must change together.
constexpr const char* kDifficulties[] = {"Beginner", "Easy", "Medium", "Hard", "Challenge", "Edit"};

bool OnSongSelection(const System& sys) {
  const std::string& top = sys.svc.screens.top_screen_name();
  return top == kScreenSelectMusic || top == kScreenSelectCourse;
}

}  // namespace

std::optional<int> DifficultySoundLevel(const std::string& difficulty) {
  std::string_view d = difficulty;
  // The prefix is 11 characters long and optional: "Difficulty_Hard" and "Hard" both match index 3
  // and give level 4. An empty string matches no name.
  if (d.starts_with("Difficulty_")) d.remove_prefix(11);
  for (int i = 0; i < 6; ++i)
    if (d == kDifficulties[i]) return i + 1;
  return std::nullopt;
}

std::unique_ptr<scene::Frame> PreserveMenuTimer(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PreserveMenuTimer"));
  // Read once as the frame is built; a preference changed later does not reach this frame.
  const bool timer_on = EnginePrefBool(sys, "MenuTimer");
  // Shared by the update function and the message handler. Once true it stays true, so the values
  // of the last frame before it remain in the global record.
  auto stopped = std::make_shared<bool>(false);
  root->set_update_function([&sys, timer_on, stopped](scene::Actor&, double) {
    if (*stopped || !OnSongSelection(sys)) return;
    // A chosen song ends the screen: from then on the options prompt runs, and nothing more is
    // kept (this host sends no prompt of its own).
    if (!sys.svc.screens.next_screen_name().empty()) {
      *stopped = true;
      return;
    }
    GlobalRecord& global = sys.global();
    if (timer_on && sys.svc.menu_timer) {
      // Made once because this runs every frame. The key is the music screen's name even while
      // course selection is on top.
      static const std::string kKey = kScreenSelectMusic;
      global.MenuTimer[kKey] = sys.svc.menu_timer->seconds_left();
    }
    // Kept with the menu timer off too; without a wheel it counts as unlocked.
    global.MusicWheelLocked = sys.svc.wheel && sys.svc.wheel->is_locked();
  });
  root->on("ShowPressStartForOptions", [stopped](scene::Actor&) { *stopped = true; });
  return root;
}

std::unique_ptr<scene::Frame> AutoSetStyle(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("AutoSetStyle"));
  if (!MetricBool(sys, "Common", "AutoSetStyle")) return root;
  // The charts are read before set_style below and put back on "On", so a style change in between
  // cannot lose them. Null stands for a player without a chart, who is skipped.
  std::array<const Steps*, 2> kept{};
  for (PlayerNumber pn : kPlayers)
    kept[static_cast<std::size_t>(pn)] = sys.svc.selection.current_steps(pn);
  int joined = 0;
  for (PlayerNumber pn : kPlayers) joined += sys.svc.players.is_side_joined(pn) ? 1 : 0;
  // Anything but two joined players, none included, gives "single".
  sys.svc.style.set_style(joined == 2 ? "versus" : "single");
  root->on("On", [&sys, kept](scene::Actor&) {
    for (PlayerNumber pn : kPlayers)
      if (const Steps* steps = kept[static_cast<std::size_t>(pn)])
        sys.svc.selection.set_current_steps(pn, steps);
  });
  return root;
}

std::unique_ptr<scene::Frame> ChosenDifficulty(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ChosenDifficulty"));
  SongSelection& selection = sys.svc.selection;
  if (!selection.offers_preferred_vpx_difficulty()) return root;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_side_joined(pn))
      selection.set_preferred_vpx_difficulty(pn, std::nullopt);
  // Covers a side that joins after the loop above has run; a message that names no player changes
  // nothing.
  root->on("PlayerJoined", [&selection](scene::Actor&, const Value& p) {
    if (const std::optional<PlayerNumber> pn = MessagePlayer(p))
      selection.set_preferred_vpx_difficulty(*pn, std::nullopt);
  });
  return root;
}

std::unique_ptr<scene::Frame> RemotePreview(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("RemotePreview"));
  if (sys.svc.display.platform_name() != "Web") return root;
  // The song folders whose music is being fetched; the fetches' answers may outlive the piece.
  auto fetching = std::make_shared<std::set<std::string>>();
  // The wait runs on its own actor, so cancelling it leaves the root's other commands alone.
  auto& wait = root->add(scene::Frame::make().name("FetchWait"));
  // The song the screen opens on counts as reached as the screen starts.
  auto reached = [&sys, &wait](scene::Actor&) {
    // Comes before the test for a remote song, so that moving on to a downloaded song also cancels
    // the pending fetch. Passing five remote songs 0.2 s apart fetches just the last, 0.6 s after
    // it is reached.
    wait.stoptweening();
    const Song* song = sys.svc.selection.current_song();
    if (song && song->remote) wait.sleep(kRemoteFetchSeconds).queuecommand("Fetch");
  };
  root->on("On", reached);
  root->on("CurrentSongChanged", reached);
  wait.on("Fetch", [&sys, fetching](scene::Actor&) {
    const Song* song = sys.svc.selection.current_song();
    // Looked up again because the selection or the song may have changed during the wait.
    if (!song || !song->remote || fetching->count(song->dir)) return;
    // A copy, since the answer may come after the song has been reloaded and the reference to it
    // is no longer good.
    const std::string dir = song->dir;
    fetching->insert(dir);
    const std::weak_ptr<const bool> alive = AliveToken(sys);
    auto done = [&sys, fetching, dir, alive](bool ok) {
      // Done before the other checks, on failure too, so that a later rest on this song can fetch
      // again. The set is shared, which keeps this valid after the frame is gone.
      fetching->erase(dir);
      // The token must be tested before the first use of `sys`, which may be gone when a late
      // answer comes.
      if (!ok || alive.expired()) return;
      const Song* now = sys.svc.selection.current_song();
      // The folder is compared rather than the pointer, as the fetch reloads the song.
      if (!sys.svc.screens.top_screen_name().starts_with(kScreenSelectMusic) || !now ||
          now->dir != dir)
        return;
      play_sample_music(sys);
    };
    // The folder is already in the set here, so an answer given at once, like the done(false)
    // below, takes it out again.
    if (const auto* fetch = sys.functions.find(fn::RemoteSongs::FetchMusic))
      (*fetch)(*song, done);
    else
      done(false);
  });
  return root;
}

std::unique_ptr<scene::Frame> SongSelectSounds(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("QLV Sounds"));
  auto& settle = root->add(
      scene::Sound::make().name("Settle").load_theme("Common", "QLV wheel settle").action(true));
  std::array<scene::Sound*, 6> levels{};
  for (int i = 0; i < 6; ++i)
    levels[static_cast<std::size_t>(i)] =
        &root->add(scene::Sound::make()
                       .name("Difficulty" + std::to_string(i + 1))
                       .load_theme("Common", "QLV difficulty " + std::to_string(i + 1))
                       .action(true));
  // The wait is the pulse's own actor's, so a song change restarts only it.
  auto& wait = root->add(scene::Frame::make().name("SettleWait"));
  root->on("CurrentSongChanged", [&wait](scene::Actor&) {
    // Each change drops the running wait and starts a new one: songs passing 0.1 s apart give one
    // pulse, after the last.
    wait.stoptweening().sleep(kSettleSeconds).queuecommand("Settle");
  });
  wait.on("Settle", [&sys, &settle](scene::Actor&) {
    // Silent where the wheel rests on a row without a song.
    if (sys.svc.selection.current_song()) settle.play();
  });
  root->on("ChangeSteps", [&sys, levels](scene::Actor&, const Value& p) {
    const std::optional<PlayerNumber> pn = MessagePlayer(p);
    if (!pn) return;
    std::string difficulty;
    // In course mode the difficulty comes from the player's trail, otherwise from the chart. With
    // neither it stays empty, which has no level and so no sound.
    if (sys.svc.style.is_course_mode()) {
      if (const Trail* trail = sys.svc.selection.current_trail(*pn)) difficulty = trail->difficulty;
    } else if (const Steps* steps = sys.svc.selection.current_steps(*pn)) {
      difficulty = steps->difficulty;
    }
    if (const std::optional<int> level = DifficultySoundLevel(difficulty))
      levels[static_cast<std::size_t>(*level - 1)]->play();
  });
  return root;
}

std::optional<WheelSpan> LitWheelRows(std::size_t listed, int above, int below) {
  if (listed == 0 || above < 0 || below < 0) return std::nullopt;
  // Held to the int range before the signed arithmetic below.
  const int n = static_cast<int>(std::min<std::size_t>(listed, std::numeric_limits<int>::max()));
  // The two limits split the n - 1 rows around the chosen one, the odd one going below. With 4
  // rows listed and 7 places each way, the span is -1 to 2: four places, each row once. One row
  // gives 0 to 0.
  return WheelSpan{std::max(-above, -(n - 1) / 2), std::min(below, n / 2)};
}

std::unique_ptr<scene::Frame> MusicWheelAnimation(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("MusicWheelAnimation"));
  // The covers lie on the wheel's own items: its rows' left edge, width and height, about the
  // chosen row's place.
  const double middle_y = SSMLayout::WheelY(sys), height = SSMLayout::ItemHeight(sys);
  const double left = SSMLayout::WheelX(sys) + SSMLayout::ItemLeft(sys);
  const double width = SSMLayout::ItemWidth(sys);
  const int above = SSMLayout::LitRowsAbove(sys), below = SSMLayout::LitRowsBelow(sys);
  struct Slot {
    int offset = 0;
    std::array<scene::Actor*, 2> halves{};
  };
  auto slots = std::make_shared<std::vector<Slot>>();
  for (int offset = -above; offset <= below; ++offset) {
    Slot& slot = slots->emplace_back(Slot{offset, {}});
    const double middle = middle_y + offset * height;
    for (std::size_t k = 0; k < 2; ++k) {
      const double side = k == 0 ? -1.0 : 1.0;
      // Each half is centred a quarter row from the middle. For a row 40 high, they cover -20 to 0
      // and 0 to 20 about its middle.
      auto& half = root->add(scene::Quad::make()
                                 .size(width, height / 2)
                                 .xy(left + width / 2, middle + side * height / 4)
                                 .diffuse(Color{0, 0, 0, 1})
                                 .visible(false));
      half.on("Gone", [](scene::Actor& self) { self.visible(false); });
      slot.halves[k] = &half;
    }
  }
  // Only the rows the wheel shows are covered, a short list's once each, counted from the
  // first shown: an empty slot has nothing to reveal.
  root->on("On", [&sys, slots, above, below, middle_y, height](scene::Actor&) {
    // Counted on "On" rather than at building, so the rows are those the wheel has as the screen
    // starts.
    const std::size_t listed = sys.svc.wheel ? sys.svc.wheel->rows().size() : 0;
    const std::optional<WheelSpan> lit = LitWheelRows(listed, above, below);
    for (Slot& slot : *slots) {
      const bool covered = lit && slot.offset >= lit->first && slot.offset <= lit->last;
      const int i = lit ? slot.offset - lit->first + 1 : 0;
      const double middle = middle_y + slot.offset * height;
      for (std::size_t k = 0; k < 2; ++k) {
        const double side = k == 0 ? -1.0 : 1.0;
        scene::Actor& half = *slot.halves[k];
        // Puts the half back to closed and opaque first, so a repeated "On" plays the whole
        // opening again.
        half.stoptweening().y(middle + side * height / 4).diffusealpha(1).visible(covered);
        if (!covered) continue;
        // The first shown row starts after 0.05 s, the third after 0.15 s. Each half moves out by
        // its own height, clearing the row, while it fades to a quarter, and is then hidden.
        half.sleep(i * 0.05)
            .linear(0.1)
            .addy(side * height / 2)
            .diffusealpha(0.25)
            .queuecommand("Gone");
      }
    }
  });
  return root;
}

std::unique_ptr<scene::Frame> InfoFramePanel(System& sys) {
  const bool wide = IsWideScreen(sys);
  const double zoom = BannerZoom(wide);
  const double cx = sys.svc.display.width() / 2 - (wide ? 170 : 165);
  const double bw = kBannerWidth * zoom;
  const double top = 34 - 6, bottom = SSMLayout::PaneTop(sys) - 4;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("InfoFrame"));
  auto& panel = root->add(Look::Panel(sys, {.w = bw + 12,
                                            .h = bottom - top,
                                            .color = Look::Colors.Cyan,
                                            .glow = true,
                                            .fill = 0.55,
                                            .Name = "Panel"}));
  panel.xy(cx, (top + bottom) / 2).diffusealpha(0);
  const double left_edge = cx - (bw + 12) / 2;
  root->on("On", [&sys, &panel, left_edge, bw, top, bottom, cx](scene::Actor&) {
    // On 4:3 the details reach the screen's edge: the frame keeps 4 units from it.
    const double scale = SSMLayout::ColumnScale(sys);
    const double column_x = sys.svc.display.width() / 2;
    // The column is scaled about the screen's centre, so a column position maps to the screen as
    // centre + (x - centre) * scale. With centre 320, scale 1.25 and a left edge of 60, that is
    // -5, past the margin.
    const double screen_left = column_x + (left_edge - column_x) * scale;
    if (scale > 0 && screen_left < 4) {
      // The same mapping solved for a screen position of 4: 320 - 316 / 1.25 = 67.2. The test of
      // the scale above keeps the division from zero.
      const double new_left = column_x + (4 - column_x) / scale;
      const double right = cx + (bw + 12) / 2;
      Value size = Value::table();
      // The right edge stays where it was; the panel narrows from the left, and its centre moves
      // to match.
      size.as_table().set("w", right - new_left);
      size.as_table().set("h", bottom - top);
      panel.playcommand("Resize", size);
      panel.x((new_left + right) / 2);
    }
    panel.linear(0.3).diffusealpha(1);
  });
  return root;
}

std::unique_ptr<scene::Frame> MenuButton(System& sys) {
  const std::optional<SSMLayout::Box> place = SSMLayout::MenuButton(sys);
  if (!place) return nullptr;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("MenuButton"));
  auto& button = root->add(scene::Frame::make().name("Button").xy(place->x, place->y));
  button.add(scene::Quad::make().name("Fill").size(place->w, place->h).diffuse(Look::Colors.Panel));
  for (int i = -1; i <= 1; ++i)
    button.add(scene::Quad::make()
                   .size(place->w * 0.5, std::max(2.0, place->h * 0.08))
                   .y(i * place->h * 0.22)
                   .diffuse(Look::Colors.Cyan));
  // Extends the touch area up and down to a fingertip's height, by at least 4 units. A button 24
  // high with a fingertip of 44 gets 10 more on each side.
  const double reach_y = std::max(4.0, (Look::Fingertip(sys) - place->h) / 2);
  const SSMLayout::Box box = *place;
  auto over = [box, reach_y](const Value& p) {
    // A missing coordinate becomes a place far outside, so such a message never hits the button.
    const double x = p.get("X").is_number() ? p.get("X").as_number() : -1e9;
    const double y = p.get("Y").is_number() ? p.get("Y").as_number() : -1e9;
    return std::abs(x - box.x) <= box.w / 2 + 4 && std::abs(y - box.y) <= box.h / 2 + reach_y;
  };
  // Pressed it shrinks, released it comes back.
  auto pressed = std::make_shared<bool>(false);
  root->on("TouchBegan", [&button, over, pressed](scene::Actor&, const Value& p) {
    *pressed = over(p);
    if (*pressed) button.stoptweening().linear(0.05).zoom(0.88);
  });
  root->on("TouchEnded", [&button, pressed](scene::Actor&) {
    // A release anywhere restores the size, but just after a press that began on the button; the
    // exchange clears the flag in the same step.
    if (std::exchange(*pressed, false)) button.decelerate(0.12).zoom(1);
  });
  root->on("TouchTap", [&sys, over](scene::Actor& self, const Value& p) {
    if (!over(p)) return;
    const SortMenuState* menu = LiveSortMenu(sys);
    // While the menu shows, the tap is not marked as handled here.
    if (!menu || menu->showing) return;
    if (TouchControls* touch = sys.svc.touch) touch->SetGestureHandled();
    // While a money-match notice shows, the button opens its match instead of the menu.
    if (sys.functions.call_or(fn::MoneyMatch::OpenNotice, false)) return;
    // This frame's parent is taken as the overlay, which holds "SortMenu" as a child and receives
    // the opening command.
    scene::Actor* overlay = self.parent();
    if (!overlay) return;
    if (auto* frame = dynamic_cast<scene::Frame*>(overlay))
      if (scene::Actor* sort_menu = frame->child("SortMenu"))
        sort_menu->playcommand("OpenedByTouch");
    overlay->queuecommand("DirectInputToSortMenu");
  });
  root->on("Off", [](scene::Actor& self) { self.linear(0.1).diffusealpha(0); });
  return root;
}

}  // namespace qlv
