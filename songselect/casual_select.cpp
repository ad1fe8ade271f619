#include "songselect/casual_select.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/game_mode.hpp"
#include "core/menu_timer_poll.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "look/list_wheel.hpp"
#include "players/player_option_rows.hpp"
#include "scene/all.hpp"
#include "songselect/casual_setup.hpp"
#include "songselect/chart_window.hpp"
#include "songselect/header.hpp"
#include "songselect/overlay_shared.hpp"
#include "songselect/preview.hpp"

namespace qlv {

namespace {

constexpr const char* kScreen = "ScreenSelectMusicCasual";
constexpr const char* kSection = "ScreenSelectMusicCasual";
constexpr const char* kCloseThisFolder = "CloseThisFolder";
constexpr double kTransitionTime = 0.5;
constexpr int kGroupItems = 15, kSongItems = 12, kRowCount = 3, kChoiceItems = 3;
constexpr double kRowSpacing = 62, kBoxWidth = 200, kBoxHeight = 28;
constexpr int kGroupNameChars = 64, kSongTextChars = 28;

enum class Focus { Groups, Songs, Options };

std::string Str(const System& sys, const std::string& key, const std::string& section = kSection) {
  return sys.svc.theme.get_string(section, key);
}

std::string Art(const System& sys, const std::string& name) {
  return sys.svc.theme.graphic_path("_Quorlavine/casual/" + name);
}

void Broadcast(System& sys, const std::string& message) {
  sys.svc.messages.broadcast(message);
}

int SideIndex(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? 0 : 1;
}

struct Choice {
  std::string left, right;
};

// One side's rows: the rows wheel's three row frames and each row's choice wheel.
struct SideRows {
  scene::Frame* wheel = nullptr;
  std::array<scene::Frame*, kRowCount> rows{};
  std::array<std::unique_ptr<Look::ListWheel>, kRowCount> choices;
  std::array<scene::Frame*, kRowCount> choice_frames{};
  std::array<std::vector<Choice>, kRowCount> shown;
};

// What one visit of the screen keeps; the overlay's tree holds it.
struct Run {
  explicit Run(System& s) : sys(s) {}
  System& sys;
  CasualSetup setup;
  double w = 854, h = 480;
  std::unique_ptr<Look::ListWheel> groups, songs;
  std::vector<const Song*> song_list;  // a null entry is the close-this-folder entry
  std::array<SideRows, 2> sides;
  scene::Frame* group_frame = nullptr;
  scene::Frame* song_frame = nullptr;
  scene::Frame* band = nullptr;
  scene::Actor* input_clock = nullptr;
  std::array<scene::Text*, 2> late_join{};
  // The input controller.
  bool Enabled = false;
  Focus WheelWithFocus = Focus::Songs;
  std::vector<PlayerNumber> Players;
  std::array<int, 2> ActiveOptionRow{1, 1};
  bool leaving = false;
  Subscription input;
};

struct CasualVisit {
  std::shared_ptr<Run> run;
  Subscription notice_input;  // the no-songs notice's Start
};

std::vector<PlayerNumber> HumanPlayers(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

bool AllPlayersAreAtLastRow(const Run& run) {
  for (PlayerNumber pn : run.Players)
    if (run.ActiveOptionRow[SideIndex(pn)] != kRowCount) return false;
  return true;
}

void PlaySFX(System& sys, const std::string& action, std::optional<PlayerNumber> pn = {}) {
  Value params = Value::table();
  params.as_table().set("Action", Value(action));
  if (pn) params.as_table().set("Player", Value(std::string(EngineName(*pn))));
  sys.svc.messages.broadcast("PlaySFX", params);
}

void GoTo(Run& run, const std::string& screen) {
  if (run.leaving) return;
  run.leaving = true;
  run.Enabled = false;
  run.sys.svc.screens.go_to(screen);
}

void GoNext(Run& run) {
  if (run.leaving) return;
  run.leaving = true;
  run.Enabled = false;
  run.sys.svc.screens.go_next();
}

// ---- The option rows

std::string DifficultyShortName(const std::string& difficulty) {
  constexpr std::string_view prefix = "Difficulty_";
  return difficulty.starts_with(prefix) ? difficulty.substr(prefix.size()) : difficulty;
}

std::vector<Choice> ChartChoices(const System& sys, const std::vector<const Steps*>& charts) {
  std::vector<Choice> out;
  for (const Steps* s : charts)
    out.push_back({Str(sys, DifficultyShortName(s->difficulty), "CustomDifficulty"),
                   std::to_string(s->meter)});
  return out;
}

std::vector<Choice> SpeedChoices(const System& sys) {
  return {{Str(sys, "Normal"), ""}, {Str(sys, "MoreSpace"), ""}, {Str(sys, "LessSpace"), ""}};
}

void FillChoices(SideRows& side, int row, std::vector<Choice> choices, std::size_t start) {
  side.shown[static_cast<std::size_t>(row - 1)] = std::move(choices);
  Look::ListWheel& wheel = *side.choices[static_cast<std::size_t>(row - 1)];
  const int n = static_cast<int>(side.shown[static_cast<std::size_t>(row - 1)].size());
  if (n == 0) {
    // Nothing to choose: the row shows nothing.
    for (int s = 1; s <= wheel.count(); ++s) wheel.item_in_slot(s).take(0);
    return;
  }
  wheel.fill(n, static_cast<int>(start) + 1);
}

// The shown choice's position in its row (0-based); nothing when the row has no choices.
std::optional<std::size_t> ShownChoice(const SideRows& side, int row) {
  const auto& shown = side.shown[static_cast<std::size_t>(row - 1)];
  if (shown.empty()) return std::nullopt;
  const int entry = side.choices[static_cast<std::size_t>(row - 1)]->focus_entry();
  return static_cast<std::size_t>(std::clamp(entry, 1, static_cast<int>(shown.size())) - 1);
}

void LoadCharts(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  const std::vector<const Steps*> charts = CasualCharts(sys);
  int meter = 1;
  if (sys.svc.players.is_human_player(pn))
    if (const Steps* current = sys.svc.selection.current_steps(pn)) meter = current->meter;
  FillChoices(run.sides[static_cast<std::size_t>(SideIndex(pn))], 1, ChartChoices(sys, charts),
              StartingChart(charts, meter));
}

void SaveCharts(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  const SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  const std::vector<const Steps*> charts = CasualCharts(sys);
  const std::vector<Choice> choices = ChartChoices(sys, charts);
  const std::optional<std::size_t> at = ShownChoice(side, 1);
  if (!at || charts.empty()) {
    sys.svc.selection.set_current_steps(pn, nullptr);
    return;
  }
  const Choice& shown = side.shown[0][*at];
  std::size_t pick = 0;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].left == shown.left && choices[i].right == shown.right) {
      pick = i;
      break;
    }
  sys.svc.selection.set_current_steps(pn, charts[std::min(pick, charts.size() - 1)]);
}

void LoadSpeed(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  FillChoices(run.sides[static_cast<std::size_t>(SideIndex(pn))], 2, SpeedChoices(sys),
              StartingSpeed(sys.svc.options.player_options(pn, ModsLevel::Preferred)));
}

void SaveSpeed(Run& run, PlayerNumber pn) {
  const SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  const std::optional<std::size_t> at = ShownChoice(side, 2);
  if (!at) return;
  const double speed = kCasualSpeeds[*at];
  ChangePlayerOptions(run.sys, pn, [speed](PlayerOptions& p) {
    p.speed_type = 'C';
    p.speed = speed;
  });
}

void SaveRow(Run& run, PlayerNumber pn, int row) {
  if (row == 1) SaveCharts(run, pn);
  if (row == 2) SaveSpeed(run, pn);
}

void SetActiveRow(Run& run, PlayerNumber pn, int row) {
  SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  run.ActiveOptionRow[static_cast<std::size_t>(SideIndex(pn))] = row;
  for (int r = 1; r <= kRowCount; ++r)
    side.rows[static_cast<std::size_t>(r - 1)]->playcommand(r == row ? "GainFocus" : "LoseFocus");
}

// Loads both sides' rows for the current song, each on its first row.
void InitOptionRowsForSingleSong(Run& run) {
  for (PlayerNumber pn : kPlayers) {
    SetActiveRow(run, pn, 1);
    LoadCharts(run, pn);
    LoadSpeed(run, pn);
  }
}

void ShowRows(Run& run, PlayerNumber pn) {
  SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  for (scene::Frame* row : side.rows) row->playcommand("Unhide");
  for (int r = 1; r < kRowCount; ++r)
    side.choice_frames[static_cast<std::size_t>(r - 1)]->playcommand("Unhide");
}

scene::Actor* RowArrow(Run& run, PlayerNumber pn, int row, const char* which) {
  scene::Frame* frame =
      run.sides[static_cast<std::size_t>(SideIndex(pn))].rows[static_cast<std::size_t>(row - 1)];
  return scene::FindPath(frame, std::string("Cursor/") + which);
}

// ---- Focus changes

void DisableInput(Run& run) {
  run.Enabled = false;
}

void CloseCurrentFolder(Run& run) {
  if (run.WheelWithFocus == Focus::Groups) return;
  DisableInput(run);
  run.song_frame->playcommand("Hide");
  run.WheelWithFocus = Focus::Groups;
  run.group_frame->playcommand("Unhide");
  PlaySFX(run.sys, "ChangeGroup");
}

void CancelSongChoice(Run& run) {
  DisableInput(run);
  for (PlayerNumber pn : run.Players) {
    run.ActiveOptionRow[static_cast<std::size_t>(SideIndex(pn))] = 1;
    SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
    for (scene::Frame* row : side.rows) row->finishtweening().diffusealpha(0).visible(false);
    for (scene::Frame* choice : side.choice_frames) choice->playcommand("Hide");
    SetActiveRow(run, pn, 1);
  }
  Broadcast(run.sys, "SingleSongCanceled");
  run.WheelWithFocus = Focus::Songs;
  run.song_frame->playcommand("Unhide");
}

void SwitchToSongs(Run& run, const std::string& group) {
  const GroupSongs offered = PruneSongsFromGroup(run.sys, run.setup.test, group);
  run.song_list = offered.songs;
  run.song_list.push_back(nullptr);
  run.songs->fill(static_cast<int>(run.song_list.size()), offered.index);
}

// ---- Input

void OptionsInput(Run& run, PlayerNumber pn, const std::string& button) {
  System& sys = run.sys;
  const std::size_t side_index = static_cast<std::size_t>(SideIndex(pn));
  SideRows& side = run.sides[side_index];
  int& r = run.ActiveOptionRow[side_index];
  if (button == "MenuRight" || button == "MenuLeft") {
    if (r == kRowCount) return;
    const bool right = button == "MenuRight";
    if (!side.shown[static_cast<std::size_t>(r - 1)].empty())
      side.choices[static_cast<std::size_t>(r - 1)]->scroll(right ? 1 : -1);
    if (scene::Actor* arrow = RowArrow(run, pn, r, right ? "RightArrow" : "LeftArrow"))
      arrow->playcommand("Press");
    PlaySFX(sys, "ChangeSong", pn);
  } else if (button == "MenuUp") {
    if (r <= 1) return;
    SetActiveRow(run, pn, r - 1);
    Broadcast(sys, "CancelBothPlayersAreReady");
    PlaySFX(sys, "ChangeSong", pn);
  } else if (button == "Start" || button == "MenuDown") {
    if (button == "Start" && AllPlayersAreAtLastRow(run)) {
      PlaySFX(sys, "Start", pn);
      GoNext(run);
      return;
    }
    int next = r;
    if (r != kRowCount) {
      SaveRow(run, pn, r);
      next = r + 1;
    }
    SetActiveRow(run, pn, std::min(next, kRowCount));
    if (r == kRowCount) {
      Value params = Value::table();
      params.as_table().set("PlayerNumber", Value(std::string(EngineName(pn))));
      side.rows[kRowCount - 1]->playcommand("ExitRow", params);
    }
    PlaySFX(sys, "ChangeSong", pn);
    if (AllPlayersAreAtLastRow(run)) Broadcast(sys, "BothPlayersAreReady");
  } else if (button == "Select") {
    CancelSongChoice(run);
  }
}

void WheelInput(Run& run, PlayerNumber pn, const std::string& button) {
  System& sys = run.sys;
  const bool groups = run.WheelWithFocus == Focus::Groups;
  Look::ListWheel& wheel = groups ? *run.groups : *run.songs;
  if (button == "MenuRight" || button == "MenuDown" || button == "MenuLeft" || button == "MenuUp") {
    const bool forward = button == "MenuRight" || button == "MenuDown";
    wheel.scroll(forward ? 1 : -1);
    if (!groups)
      if (scene::Actor* arrow =
              scene::FindPath(run.band, forward ? "Arrows/RightArrow" : "Arrows/LeftArrow"))
        arrow->playcommand("Press");
    PlaySFX(sys, groups ? "ChangeGroup" : "ChangeSong", pn);
  } else if (button == "Start") {
    if (!groups && !run.song_list[static_cast<std::size_t>(wheel.focus_entry() - 1)]) {
      CloseCurrentFolder(run);
      return;
    }
    DisableInput(run);
    (groups ? run.group_frame : run.song_frame)->playcommand("Start");
    if (groups) {
      run.WheelWithFocus = Focus::Songs;
      run.song_frame->playcommand("Unhide");
    } else {
      run.WheelWithFocus = Focus::Options;
      for (PlayerNumber p : run.Players) ShowRows(run, p);
    }
    PlaySFX(sys, "Start");
  } else if (button == "Select") {
    CloseCurrentFolder(run);
  }
}

void Handler(Run& run, const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  if (!run.Enabled || run.leaving || !press || !press->PlayerNumber || press->GameButton.empty())
    return;
  System& sys = run.sys;
  const PlayerNumber pn = *press->PlayerNumber;
  const std::string& button = press->GameButton;
  if (!sys.svc.players.is_side_joined(pn)) {
    if (!AllowLateJoin(sys)) return;
    if (run.WheelWithFocus != Focus::Options || button != "Start" ||
        press->type != PressType::FirstPress)
      return;
    sys.svc.players.join_player(pn);
    if (scene::Text* prompt = run.late_join[static_cast<std::size_t>(SideIndex(pn))])
      prompt->playcommand("Joined");
    run.Players = HumanPlayers(sys);
    ShowRows(run, pn);
    PlaySFX(sys, "Start");
    return;
  }
  if (press->type == PressType::Release) return;
  if (button == "Back") {
    GoTo(run, sys.branch.ask("SSMCancel"));
    return;
  }
  if (run.WheelWithFocus == Focus::Options)
    OptionsInput(run, pn, button);
  else
    WheelInput(run, pn, button);
}

// ---- The group wheel

class GroupItem : public Look::ListWheelItem {
 public:
  GroupItem(Run& run, scene::Frame& frame) : run_(run), frame_(frame) {
    const double cx = run.w / 2, cy = run.h / 2;
    frame_.xy(cx, cy);
    back_ = &frame_.add(scene::Sprite::make(Art(run.sys, "folderBack.png")));
    banner_ = &frame_.add(scene::Sprite::make().y(-30));
    front_ = &frame_.add(scene::Sprite::make(Art(run.sys, "folderFront.png")).valign(1).y(75));
    title_ = &frame_.add(scene::Text::make("Common Normal")
                             .wrapwidthpixels(150)
                             .vertspacing(-4)
                             .shadowlength(0.5)
                             .y(6));
    frame_.on("Start", [this](scene::Actor&) { start(); });
    frame_.on("Unhide", [this](scene::Actor&) { unhide(); });
    frame_.on("Switch", [this](scene::Actor&) {
      SwitchToSongs(run_, group_);
      Broadcast(run_.sys, "SwitchFocusToSongs");
    });
    frame_.on("On", [this](scene::Actor&) {
      if (focused_ && run_.WheelWithFocus != Focus::Groups) header_title();
    });
  }

  void take(int entry) override {
    if (entry < 1 || entry > static_cast<int>(run_.setup.Groups.size())) return;
    group_ = run_.setup.Groups[static_cast<std::size_t>(entry - 1)];
    title_->settext(TruncateText(group_, kGroupNameChars));
    banner_->load(GroupBannerPath(group_));
    banner_->zoomto(418 * 0.48, 164 * 0.48);
  }

  void place(int slot, int count, bool focus) override {
    frame_.finishtweening();
    focused_ = focus;
    const GroupPlace p = PlaceGroupItem(slot, run_.setup.grid.col_w, run_.w / 2);
    (void)count;
    if (run_.WheelWithFocus != Focus::Groups) {
      frame_.x(p.x).z(p.z).zoom(p.zoom).rotationy(p.rotationy);
      init();
      return;
    }
    if (focus) {
      gain_focus();
      Value params = Value::table();
      params.as_table().set("group", Value(group_));
      run_.sys.svc.messages.broadcast("CurrentGroupChanged", params);
    } else {
      lose_focus();
    }
    frame_.linear(0.2).x(p.x).z(p.z).zoom(p.zoom).rotationy(p.rotationy);
  }

 private:
  std::string GroupBannerPath(const std::string& group) const {
    for (const Song* song : run_.sys.svc.songs.songs())
      if (song->group == group && !song->banner.empty()) return song->banner;
    return "";
  }

  void gain_focus() {
    back_->finishtweening().diffuse(ColorFromHex("#c47215"));
    front_->finishtweening()
        .diffusetopedge(ColorFromHex("#eebc54"))
        .diffusebottomedge(ColorFromHex("#7c5505"))
        .decelerate(0.33)
        .rotationx(50);
    title_->finishtweening().linear(0.15).y(26).zoom(1.1);
  }

  void lose_focus() {
    back_->finishtweening().diffuse(ColorFromHex("#4e4f54"));
    front_->finishtweening()
        .diffusetopedge(ColorFromHex("#8d8e93"))
        .diffusebottomedge(ColorFromHex("#3d3e43"))
        .linear(0.15)
        .rotationx(0);
    title_->finishtweening().linear(0.15).y(6).zoom(1);
  }

  // The focused folder in the header, beside its group's name.
  void header_title() {
    title_->settext(group_).wrapwidthpixels(480).shadowlength(0).halign(0).xy(150, -6).zoom(3);
  }

  void grid_title() {
    title_->settext(TruncateText(group_, kGroupNameChars))
        .wrapwidthpixels(150)
        .shadowlength(0.5)
        .halign(0.5);
  }

  // The screen starts on the songs: the focused folder waits in the header.
  void init() {
    if (focused_) {
      gain_focus();
      frame_.xy(70, 35).zoom(0.35).rotationy(0);
      // The focus messages go out as the screen starts (AnnounceStart): nothing hears them
      // while the layer is being built.
      SwitchToSongs(run_, group_);
    } else {
      lose_focus();
      frame_.diffusealpha(0);
    }
  }

  void start() {
    if (!focused_) {
      frame_.linear(0.2).diffusealpha(0);
      return;
    }
    frame_.linear(0.12).y(35).zoom(0.35).linear(0.2).x(70).queuecommand("Switch");
    title_->finishtweening().sleep(0.3).linear(0.2);
    header_title();
  }

  void unhide() {
    if (!focused_) {
      frame_.finishtweening().sleep(0.25).linear(0.2).diffusealpha(1);
      return;
    }
    frame_.finishtweening().linear(0.2).x(run_.w / 2).linear(0.12).zoom(0.9).y(run_.h / 2);
    Broadcast(run_.sys, "SwitchFocusToGroups");
    grid_title();
    title_->linear(0.2).xy(0, 26).zoom(1.1);
  }

  Run& run_;
  scene::Frame& frame_;
  scene::Sprite* back_ = nullptr;
  scene::Sprite* banner_ = nullptr;
  scene::Sprite* front_ = nullptr;
  scene::Text* title_ = nullptr;
  std::string group_;
  bool focused_ = false;
};

// ---- The song wheel

// The two pictures every song item shares, read the first time one needs them.
std::string SharedPicture(const Run& run, bool close_this_folder) {
  return Art(run.sys, close_this_folder ? "CloseThisFolder.png" : "no-jacket.png");
}

class SongItem : public Look::ListWheelItem {
 public:
  SongItem(Run& run, scene::Frame& frame) : run_(run), frame_(frame) {
    frame_.diffusealpha(0);
    ring_ = &frame_.add(scene::Quad::make().size(128, 128).diffuse(Color{0.75, 0.75, 0.75, 0}));
    picture_ = &frame_.add(scene::Sprite::make());
    title_ = &frame_.add(scene::Text::make("Common Normal").y(40).zoom(0.775));
    subtitle_ = &frame_.add(scene::Text::make("Common Normal").y(54).zoom(0.625));
    preview_ = &frame_.add(scene::Frame::make().name("preview_music"));
    preview_->on("PlayMusicPreview", [this](scene::Actor&) { play_sample_music(run_.sys); });
    frame_.on("On", [this](scene::Actor& a) {
      a.sleep(0.25).linear(0.25).diffusealpha(1);
      preview_->sleep(0.5).queuecommand("PlayMusicPreview");
    });
    frame_.on("Start", [this](scene::Actor&) { start(); });
    frame_.on("Unhide", [this](scene::Actor&) { unhide(); });
    frame_.on("Hide", [this](scene::Actor&) {
      stop_music(run_.sys);
      frame_.finishtweening().visible(false);
    });
  }

  void take(int entry) override {
    if (entry < 1 || entry > static_cast<int>(run_.song_list.size())) return;
    song_ = run_.song_list[static_cast<std::size_t>(entry - 1)];
    if (!song_) {
      title_->settext(Str(run_.sys, kCloseThisFolder));
      subtitle_->settext("");
      picture_->load(SharedPicture(run_, true));
    } else {
      title_->settext(TruncateText(song_->title, kSongTextChars));
      subtitle_->settext(TruncateText(song_->subtitle, kSongTextChars));
      const Text* picture = nullptr;
      for (const Text* p : {&song_->jacket, &song_->background, &song_->banner})
        if (!p->empty()) {
          picture = p;
          break;
        }
      picture_->load(picture ? picture->str() : SharedPicture(run_, false));
    }
    picture_->cropto(126, 126);
    if (!focused_) picture_->zoom(55.0 / 126);
  }

  void place(int slot, int count, bool focus) override {
    frame_.finishtweening();
    stop_music(run_.sys);
    slot_ = slot;
    focused_ = focus;
    (void)count;
    const SongPlace p = PlaceSongItem(slot, run_.setup.grid.col_w, run_.setup.grid.row_h, run_.w);
    frame_.visible(p.shown).linear(0.2).xy(p.x, p.y);
    if (focus) {
      if (song_) {
        run_.sys.svc.selection.set_current_song(song_);
        Value params = Value::table();
        params.as_table().set("song", Value(song_->dir.str()));
        run_.sys.svc.messages.broadcast("CurrentSongChanged", params);
        preview_->stoptweening().sleep(0.2).queuecommand("PlayMusicPreview");
      } else {
        Broadcast(run_.sys, "CloseThisFolderHasFocus");
      }
      gain_focus();
    } else {
      lose_focus();
    }
  }

 private:
  void gain_focus() {
    picture_->finishtweening().setstate(0).play().linear(0.2).zoom(1);
    title_->visible(false);
    subtitle_->visible(false);
    if (!song_) {
      ring_->finishtweening().diffusealpha(0).stopeffect();
      picture_->diffuseshift()
          .effectcolor1(Color{1, 0.65, 0.65, 1})
          .effectcolor2(Color{1, 1, 1, 1});
      title_->visible(true).y(0).zoom(0.9);
      return;
    }
    picture_->stopeffect();
    ring_->finishtweening().diffuse(Color{0.75, 0.75, 0.75, 0}).linear(0.2).diffusealpha(1);
    ring_->diffuseshift().effectcolor1(Color{0.75, 0.75, 0.75, 1}).effectcolor2(Color{0, 0, 0, 1});
  }

  void lose_focus() {
    picture_->finishtweening().stopeffect().diffuse(Color{1, 1, 1, 1});
    picture_->pause().setstate(0).linear(0.2).zoom(55.0 / 126);
    ring_->finishtweening().stopeffect().diffusealpha(0);
    title_->visible(true).y(40).zoom(song_ ? 0.775 : 0.8);
    subtitle_->visible(true).y(54).zoom(0.625);
  }

  void start() {
    if (!focused_) {
      frame_.finishtweening().visible(false);
      return;
    }
    const double x = run_.setup.grid.col_w * ByScreenWidth(run_.w, 0.7, 1.0);
    frame_.finishtweening().linear(0.2).xy(x, run_.h / 2 - 67);
    picture_->finishtweening().linear(0.3).rotationy(360).zoom(110.0 / 126).rotationy(0);
    ring_->finishtweening().linear(0.12).zoom(112.0 / 128);
    Broadcast(run_.sys, "SwitchFocusToSingleSong");
  }

  void unhide() {
    const SongPlace p = PlaceSongItem(slot_, run_.setup.grid.col_w, run_.setup.grid.row_h, run_.w);
    if (focused_) {
      frame_.finishtweening().visible(true).linear(0.2).xy(p.x, p.y);
      picture_->finishtweening().linear(0.12).zoom(1);
      ring_->finishtweening().linear(0.12).zoom(1);
      Broadcast(run_.sys, "SwitchFocusToSongs");
      return;
    }
    frame_.finishtweening()
        .visible(p.shown)
        .xy(p.x, p.y)
        .diffusealpha(0)
        .sleep(0.3)
        .linear(0.2)
        .diffusealpha(1);
  }

  Run& run_;
  scene::Frame& frame_;
  scene::Quad* ring_ = nullptr;
  scene::Sprite* picture_ = nullptr;
  scene::Text* title_ = nullptr;
  scene::Text* subtitle_ = nullptr;
  scene::Frame* preview_ = nullptr;
  const Song* song_ = nullptr;
  int slot_ = 1;
  bool focused_ = false;
};

// ---- The choice items of an option row

class ChoiceItem : public Look::ListWheelItem {
 public:
  ChoiceItem(SideRows& side, int row, scene::Frame& frame) : side_(side), row_(row) {
    left_ =
        &frame.add(scene::Text::make("Common Normal").halign(0).x(8).diffuse(Color{0, 0, 0, 1}));
    right_ = &frame.add(
        scene::Text::make("Common Normal").halign(1).x(kBoxWidth - 8).diffuse(Color{0, 0, 0, 1}));
  }
  void take(int entry) override {
    const auto& shown = side_.shown[static_cast<std::size_t>(row_ - 1)];
    if (entry < 1 || entry > static_cast<int>(shown.size())) {
      left_->settext("");
      right_->settext("");
      return;
    }
    left_->settext(shown[static_cast<std::size_t>(entry - 1)].left);
    right_->settext(shown[static_cast<std::size_t>(entry - 1)].right);
  }
  void place(int, int, bool focus) override {
    left_->diffusealpha(focus ? 1 : 0);
    right_->diffusealpha(focus ? 1 : 0);
  }

 private:
  SideRows& side_;
  int row_;
  scene::Text* left_ = nullptr;
  scene::Text* right_ = nullptr;
};

// ---- The pieces

std::unique_ptr<scene::Sprite> Arrow(const System& sys, double zoom, bool left) {
  auto arrow = std::make_unique<scene::Sprite>(scene::Sprite::make(Art(sys, "arrow.png")));
  arrow->zoom(zoom).rotationz(left ? 180 : 0);
  arrow->on("Press", [zoom](scene::Actor& a) {
    a.finishtweening()
        .linear(0.05)
        .zoom(zoom * 0.7)
        .glow(Color{1, 1, 1, 0x22 / 255.0})
        .linear(0.05)
        .zoom(zoom)
        .glow(Color{1, 1, 1, 0});
  });
  return arrow;
}

void AddArrowGlow(const System& sys, scene::Frame& into, double x, double zoom, bool left) {
  into.add(scene::Sprite::make(Art(sys, "arrow_glow.png"))
               .x(x)
               .zoom(zoom)
               .rotationz(left ? 180 : 0)
               .diffuseshift()
               .effectcolor1(Color{1, 1, 1, 0})
               .effectcolor2(Color{1, 1, 1, 1}));
}

std::unique_ptr<scene::Frame> SongBand(Run& run) {
  System& sys = run.sys;
  const CasualGrid& g = run.setup.grid;
  const double w = run.w, h = run.h;
  auto band = std::make_unique<scene::Frame>(scene::Frame::make().name("SongWheelShared").y(-13));
  band->add(scene::Quad::make()
                .name("Background")
                .size(w, h / 3)
                .xy(w / 2, 2 * g.row_h + 10)
                .diffuse(Color{0, 0, 0, 1})
                .croptop(1)
                .on("On", [](scene::Actor& a) { a.linear(0.2).croptop(0); })
                .on("SwitchFocusToGroups", [](scene::Actor& a) { a.smooth(0.3).cropright(1); })
                .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.smooth(0.3).cropright(1); })
                .on("SwitchFocusToSongs", [](scene::Actor& a) { a.smooth(0.3).cropright(0); }));
  // The lines sweep on their own; their frame shows and hides them with the focus.
  scene::Frame& lines =
      band->add(scene::Frame::make()
                    .name("BorderLines")
                    .on("SwitchFocusToGroups", [](scene::Actor& a) { a.visible(false); })
                    .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.visible(false); })
                    .on("SwitchFocusToSongs", [](scene::Actor& a) { a.visible(true); }));
  for (double dy : {-h / 6, h / 6}) {
    lines.add(
        scene::Quad::make()
            .size(w, 1)
            .xy(w / 2, h / 2 + 30 + dy)
            .rainbow()
            .diffusealpha(0)
            .on("On",
                [](scene::Actor& a) { a.sleep(0.3).diffusealpha(0.75).queuecommand("Sweep"); })
            .on("Sweep", [](scene::Actor& a) {
              a.cropright(1)
                  .cropleft(0)
                  .linear(1.5)
                  .cropright(0)
                  .linear(1.5)
                  .cropleft(1)
                  .sleep(1.5)
                  .queuecommand("Sweep");
            }));
  }
  scene::Frame& arrows = band->add(
      scene::Frame::make()
          .name("Arrows")
          .diffusealpha(0)
          .on("On", [](scene::Actor& a) { a.sleep(0.1).linear(0.2).diffusealpha(1); })
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.2).diffusealpha(0); })
          .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSongs",
              [](scene::Actor& a) { a.sleep(0.2).linear(0.2).diffusealpha(1); }));
  for (bool left : {false, true}) {
    const double x = left ? 50 : w - 50;
    scene::Frame& holder = arrows.add(scene::Frame::make().y(h / 2 + 30));
    AddArrowGlow(sys, holder, x, 0.25, left);
    holder.add(Arrow(sys, 0.25, left)).name(left ? "LeftArrow" : "RightArrow").x(x);
  }
  // The song panel.
  auto panel_place = [&run](scene::Actor& a) {
    a.linear(0.2).xy(run.setup.grid.col_w + 80, 2 * run.setup.grid.row_h + 10).zoom(1);
  };
  scene::Frame& panel = band->add(
      scene::Frame::make()
          .name("CurrentSongInfoAF")
          .xy(g.col_w + 80, 2 * g.row_h + 10)
          .diffusealpha(0)
          .on("On", [](scene::Actor& a) { a.sleep(0.15).linear(0.15).diffusealpha(1); })
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.visible(false); })
          .on("SwitchFocusToSongs",
              [panel_place](scene::Actor& a) {
                a.visible(true);
                panel_place(a);
              })
          .on("SwitchFocusToSingleSong", [&run](scene::Actor& a) {
            a.linear(0.2)
                .xy(run.setup.grid.col_w + ByScreenWidth(run.w, 20, 65), run.setup.grid.row_h + 43)
                .zoom(0.9);
          }));
  struct Line {
    const char* name;
    double y, zoom;
  };
  for (const Line& l : {Line{"Title", -46, 1.3}, Line{"Artist", -16, 1}, Line{"BPM", 4, 1},
                        Line{"Length", 24, 1}, Line{"Genre", 44, 1}}) {
    scene::Text& text =
        panel.add(scene::Text::make("Common Normal").name(l.name).halign(0).y(l.y).zoom(l.zoom));
    if (std::string_view(l.name) == "Title") text.maxwidth(300 / l.zoom);
    const std::string key = l.name;
    text.on("CurrentSongChanged", [&sys, key](scene::Actor& a, const Value& params) {
      if (params.get("song").is_nil()) return;  // the engine's own event
      const Song* song = sys.svc.songs.find(params.get("song").to_plain_text());
      if (!song) return;
      auto& t = static_cast<scene::Text&>(a);
      const auto label = [&](const char* k) { return Str(sys, k, "SongDescription") + ": "; };
      if (key == "Title") t.settext(song->title + " " + song->subtitle);
      if (key == "Artist") t.settext(label("Artist") + song->artist);
      if (key == "BPM") t.settext(label("BPM") + StringifyDisplayBPMs(sys));
      if (key == "Length") t.settext(label("Length") + CasualLengthText(song->last_second));
      if (key == "Genre") t.settext(label("Genre") + song->genre);
    });
    const auto clear = [](scene::Actor& a) { static_cast<scene::Text&>(a).settext(""); };
    text.on("CloseThisFolderHasFocus", clear).on("SwitchFocusToGroups", clear);
  }
  return band;
}

std::unique_ptr<scene::Frame> Header(Run& run) {
  System& sys = run.sys;
  const double w = run.w;
  auto header = std::make_unique<scene::Frame>(scene::Frame::make().name("Header"));
  header->add(scene::Quad::make()
                  .name("Band")
                  .size(w, 1)
                  .valign(0)
                  .x(w / 2)
                  .zoomy(run.setup.grid.row_h / 2)
                  .diffuse(Color{0, 0, 0, 0xdd / 255.0})
                  .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).zoomy(32); })
                  .on("SwitchFocusToSongs", [&run](scene::Actor& a) {
                    a.sleep(0.1).linear(0.1).zoomy(run.setup.grid.row_h / 2);
                  }));
  header->add(scene::Text::make("Common Normal")
                  .name("HeaderText")
                  .settext(Str(sys, "HeaderText"))
                  .halign(0)
                  .xy(10, 15)
                  .zoom(ByScreenWidth(w, 0.5, 0.6))
                  .diffusealpha(0)
                  .on("SwitchFocusToGroups",
                      [](scene::Actor& a) { a.sleep(0.25).linear(0.1).diffusealpha(1); })
                  .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
                  .on("Off", [](scene::Actor& a) { a.linear(0.33).diffusealpha(0); }));
  if (!sys.svc.machine.is_event_mode())
    header->add(
        scene::Text::make("Common Normal")
            .name("StageText")
            .settext(SSM_Header_StageText(sys))
            .halign(1)
            .xy(w - 8, EnginePrefBool(sys, "MenuTimer") ? 44 : 34)
            .zoom(0.5)
            .diffusealpha(0)
            .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
            .on("SwitchFocusToSongs",
                [](scene::Actor& a) { a.sleep(0.25).linear(0.1).diffusealpha(1); }));
  return header;
}

std::unique_ptr<scene::Text> FooterHelpText(Run& run) {
  System& sys = run.sys;
  auto footer = std::make_unique<scene::Text>(scene::Text::make("Common Normal"));
  footer->name("FooterHelpText").xy(run.w / 2, run.h - 16).zoom(0.7).diffusealpha(0);
  const auto show = [&sys](const char* key) {
    return [&sys, key](scene::Actor& a) {
      std::string k = key;
      if (k == "FooterTextSingleSong" && EnginePrefBool(sys, "ThreeKeyNavigation"))
        k = "FooterTextSingleSong3Key";
      static_cast<scene::Text&>(a).settext(Str(sys, k));
      a.finishtweening().diffusealpha(0).linear(0.15).diffusealpha(1);
    };
  };
  footer->on("SwitchFocusToGroups", show("FooterTextGroups"))
      .on("SwitchFocusToSongs", show("FooterTextSongs"))
      .on("SwitchFocusToSingleSong", show("FooterTextSingleSong"));
  return footer;
}

std::unique_ptr<scene::Frame> StartButton(Run& run) {
  System& sys = run.sys;
  auto button = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("StartButton")
          .xy(run.w / 2, run.h - 76)
          .diffusealpha(0)
          .on("SwitchFocusToSingleSong",
              [](scene::Actor& a) { a.finishtweening().sleep(0.3).linear(0.1).diffusealpha(1); })
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); }));
  button->add(scene::Sprite::make(Art(sys, "start_glow.png"))
                  .zoomtowidth(1.2 * 75)
                  .diffuseshift()
                  .effectcolor1(Color{0.333, 0.8, 0.333, 0})
                  .effectcolor2(ColorFromHex("#55CC55FF")));
  button->add(scene::Quad::make()
                  .size(75, 33)
                  .diffuseshift()
                  .effectcolor1(ColorFromHex("#33aa33"))
                  .effectcolor2(ColorFromHex("#55cc55")));
  const auto text = [&sys](const char* key) {
    return [&sys, key](scene::Actor& a) { static_cast<scene::Text&>(a).settext(Str(sys, key)); };
  };
  button->add(scene::Text::make("Common Normal")
                  .name("Text")
                  .settext(Str(sys, "Press"))
                  .zoom(0.9)
                  .diffuse(Color{0, 0, 0, 1})
                  .on("BothPlayersAreReady", text("Start"))
                  .on("CancelBothPlayersAreReady", text("Press"))
                  .on("SwitchFocusToSingleSong", text("Press")));
  return button;
}

std::unique_ptr<scene::Frame> SoundEffects() {
  auto sounds = std::make_unique<scene::Frame>(scene::Frame::make().name("SoundEffects"));
  struct Effect {
    const char* action;
    const char* section;
    const char* name;
  };
  for (const Effect& e :
       {Effect{"ChangeGroup", "ScreenSelectMaster", "change"},
        Effect{"ChangeSong", "MusicWheel", "change"}, Effect{"Start", "Common", "Start"}})
    sounds->add(scene::Sound::make().name(e.action).load_theme(e.section, e.name).action(true));
  sounds->on("PlaySFX", [](scene::Actor& a, const Value& params) {
    const std::string action = params.get("Action").to_plain_text();
    if (auto* sound = dynamic_cast<scene::Sound*>(static_cast<scene::Frame&>(a).child(action)))
      sound->play();
  });
  return sounds;
}

std::unique_ptr<scene::Frame> PlayerOptionsShared(Run& run) {
  System& sys = run.sys;
  const double w = run.w, h = run.h, rh = run.setup.grid.row_h;
  const double width = w / ByScreenWidth(w, 1.15, 1.5);
  auto area = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("PlayerOptionsShared")
          .diffusealpha(0)
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSingleSong",
              [](scene::Actor& a) { a.sleep(0.3).linear(0.1).diffusealpha(1); }));
  area->add(scene::Quad::make()
                .name("SongInfoBG")
                .size(width, rh)
                .xy(w / 2, h / 2 - rh / 1.6)
                .diffuse(Color{0, 0, 0, 0.9}));
  area->add(scene::Quad::make()
                .name("PlayerOptionsBG")
                .size(width, 1.5 * rh)
                .xy(w / 2, h / 2 + rh / 1.5)
                .diffuse(Color{0, 0, 0, 0.9}));
  area->add(scene::Quad::make()
                .name("PlayerOptionsDivider")
                .size(2, 1.25 * rh)
                .xy(w / 2, h / 2 + rh / 1.5)
                .diffuse(Color{1, 1, 1, 0.75}));
  for (PlayerNumber pn : kPlayers) {
    if (sys.svc.players.is_side_joined(pn) || !AllowLateJoin(sys)) continue;
    scene::Text& prompt =
        area->add(scene::Text::make("Common Normal")
                      .name("LateJoin" + std::string(ShortName(pn)))
                      .settext(Str(sys, "PressStartToLateJoin"))
                      .xy(w / 2 + (pn == PlayerNumber::P1 ? -150 : 150), h / 2 + 80)
                      .diffuseshift()
                      .effectcolor1(Color{1, 1, 1, 1})
                      .effectcolor2(Color{1, 1, 1, 0.5}));
    // The input handler tells the prompt of the side that joined.
    prompt.on("Joined",
              [](scene::Actor& a) { a.stopeffect().linear(0.15).zoom(1.4).linear(0.15).zoom(0); });
    run.late_join[static_cast<std::size_t>(SideIndex(pn))] = &prompt;
  }
  return area;
}

std::unique_ptr<scene::Frame> OptionRowFrame(Run& run, PlayerNumber pn, int row,
                                             const std::string& help) {
  System& sys = run.sys;
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make()
                                                  .name("item" + std::to_string(row))
                                                  .y(kRowSpacing * row)
                                                  .diffusealpha(0)
                                                  .visible(false));
  scene::Text& text = frame->add(
      scene::Text::make("Common Normal").settext(help).halign(0).zoom(0.9).diffusealpha(0.5));
  scene::Quad* box = nullptr;
  if (!help.empty())
    box = &frame->add(scene::Quad::make()
                          .size(kBoxWidth, kBoxHeight)
                          .halign(0)
                          .y(26)
                          .diffuse(Color{1, 1, 1, 0.5}));
  scene::Frame& cursor = frame->add(scene::Frame::make().name("Cursor").y(26).visible(false));
  const double zoom = 0.15;
  for (bool left : {false, true}) {
    const double x = left ? -16 : kBoxWidth + 16;
    scene::Frame& holder =
        cursor.add(scene::Frame::make().name(left ? "LeftArrow" : "RightArrow").x(x));
    AddArrowGlow(sys, holder, 0, zoom, left);
    holder.add(Arrow(sys, zoom, left)).name("Arrow");
    holder.on("Press", [](scene::Actor& a) {
      if (scene::Actor* arrow = static_cast<scene::Frame&>(a).child("Arrow"))
        arrow->run_handler("Press");
    });
    holder.on("ExitRow", [left, pn](scene::Actor& a, const Value& params) {
      if (params.get("PlayerNumber").to_plain_text() != EngineName(pn)) return;
      a.finishtweening().addy(-15);
      if (pn == PlayerNumber::P1 && left) a.x(180);
      if (pn == PlayerNumber::P2 && !left) a.x(20);
    });
    holder.on("BothPlayersAreReady",
              [](scene::Actor& a) { a.finishtweening().sleep(0.2).linear(0.2).addrotationz(180); });
    const auto back = [x](scene::Actor& a) { a.finishtweening().rotationz(0).x(x).y(0); };
    holder.on("CancelBothPlayersAreReady", back).on("SingleSongCanceled", back);
  }
  frame->on("GainFocus", [&text, box, &cursor](scene::Actor&) {
    text.diffusealpha(0.85);
    if (box) box->diffusealpha(1);
    cursor.visible(true);
  });
  frame->on("LoseFocus", [&text, box, &cursor](scene::Actor&) {
    text.diffusealpha(0.5);
    if (box) box->diffusealpha(0.5);
    cursor.visible(false);
  });
  frame->on("Unhide", [](scene::Actor& a) {
    a.finishtweening().visible(true).sleep(0.3).linear(0.2).diffusealpha(1);
  });
  frame->on("Hide",
            [](scene::Actor& a) { a.finishtweening().linear(0.2).diffusealpha(0).visible(false); });
  return frame;
}

void AddOptionsWheels(Run& run, scene::Frame& root) {
  System& sys = run.sys;
  const std::array<std::string, kRowCount> help{Str(sys, "SelectDifficulty"),
                                                Str(sys, "SelectSpeedMod"), ""};
  for (PlayerNumber pn : kPlayers) {
    const double s = pn == PlayerNumber::P1 ? -1 : 1;
    const std::string side(ShortName(pn));
    SideRows& rows = run.sides[static_cast<std::size_t>(SideIndex(pn))];
    const double x = run.w / 2 - 100 + 140 * s, y = run.h / 2 - 30;
    rows.wheel = &root.add(scene::Frame::make().name("OptionsWheel" + side).xy(x, y));
    for (int r = 1; r <= kRowCount; ++r)
      rows.rows[static_cast<std::size_t>(r - 1)] =
          &rows.wheel->add(OptionRowFrame(run, pn, r, help[static_cast<std::size_t>(r - 1)]));
    for (int r = 1; r <= kRowCount; ++r) {
      rows.choices[static_cast<std::size_t>(r - 1)] = std::make_unique<Look::ListWheel>(
          side + "OptionWheel" + std::to_string(r), kChoiceItems,
          [&rows, r](scene::Frame& item) { return std::make_unique<ChoiceItem>(rows, r, item); });
      scene::Frame& wheel = root.add(rows.choices[static_cast<std::size_t>(r - 1)]->take_frame());
      // Inside the row's box.
      wheel.xy(x, y + kRowSpacing * r + 26)
          .diffusealpha(0)
          .on("Unhide",
              [](scene::Actor& a) { a.finishtweening().sleep(0.3).linear(0.2).diffusealpha(1); })
          .on("Hide", [](scene::Actor& a) { a.finishtweening().linear(0.2).diffusealpha(0); });
      rows.choice_frames[static_cast<std::size_t>(r - 1)] = &wheel;
    }
  }
}

std::unique_ptr<scene::Frame> NoValidSongs(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("NoValidSongs"));
  root->add(
      scene::Quad::make().size(w, 30).valign(0).x(w / 2).diffuse(Color{0, 0, 0, 0xdd / 255.0}));
  root->add(scene::Quad::make().size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.6}));
  root->add(scene::Text::make("Common Normal")
                .settext(Str(sys, "NoValidSongs"))
                .xy(w / 2, h / 2)
                .zoom(1.1)
                .wrapwidthpixels(320));
  return root;
}

// What the start's fill would have told the pieces, told once they are on screen: the current
// group, the songs' focus and the song at the wheel's focus.
void AnnounceStart(Run& run) {
  System& sys = run.sys;
  Broadcast(sys, "SwitchFocusToSongs");
  Value group = Value::table();
  group.as_table().set(
      "group",
      Value(
          run.setup.Groups[static_cast<std::size_t>(std::max(1, run.groups->focus_entry()) - 1)]));
  sys.svc.messages.broadcast("CurrentGroupChanged", group);
  const int entry = run.songs->focus_entry();
  const Song* song = entry > 0 ? run.song_list[static_cast<std::size_t>(entry - 1)] : nullptr;
  if (!song) {
    Broadcast(sys, "CloseThisFolderHasFocus");
    return;
  }
  Value params = Value::table();
  params.as_table().set("song", Value(song->dir.str()));
  sys.svc.messages.broadcast("CurrentSongChanged", params);
}

std::unique_ptr<scene::Frame> Overlay(System& sys) {
  sys.part<CasualVisit>().run.reset();
  std::optional<CasualSetup> setup = Setup(sys);
  if (!setup) return NoValidSongs(sys);
  auto run = std::make_shared<Run>(sys);
  run->setup = std::move(*setup);
  run->w = sys.svc.display.width();
  run->h = sys.svc.display.height();
  sys.part<CasualVisit>().run = run;
  Run& r = *run;

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("CasualOverlay"));
  root->add(PlayerOptionsShared(r));
  r.band = &root->add(SongBand(r));
  r.songs = std::make_unique<Look::ListWheel>("SongWheel", kSongItems, [&r](scene::Frame& item) {
    return std::make_unique<SongItem>(r, item);
  });
  r.song_frame = &root->add(r.songs->take_frame());
  r.song_frame->y(-13);
  root->add(Header(r));
  r.groups = std::make_unique<Look::ListWheel>("GroupWheel", kGroupItems, [&r](scene::Frame& item) {
    return std::make_unique<GroupItem>(r, item);
  });
  r.group_frame = &root->add(r.groups->take_frame());
  r.group_frame->drawbyzposition(true);
  root->add(FooterHelpText(r));
  root->add(SoundEffects());
  AddOptionsWheels(r, *root);
  root->add(StartButton(r));
  // Input comes back 0.5 s after each focus message.
  r.input_clock = &root->add(scene::Frame::make().name("InputClock"));
  const auto back_on = [](scene::Actor& a) {
    a.stoptweening().sleep(kTransitionTime).queuecommand("EnableInput");
  };
  r.input_clock->on("SwitchFocusToGroups", back_on)
      .on("SwitchFocusToSongs", back_on)
      .on("SwitchFocusToSingleSong",
          [&r, back_on](scene::Actor& a) {
            InitOptionRowsForSingleSong(r);
            back_on(a);
          })
      .on("EnableInput", [&r](scene::Actor&) { r.Enabled = true; });

  // The group wheel's fill opens the current group on the song wheel.
  r.Players = HumanPlayers(sys);
  r.WheelWithFocus = Focus::Songs;
  r.groups->fill(static_cast<int>(r.setup.Groups.size()), r.setup.group_index);
  r.Enabled = false;

  root->on("Code", [&r](scene::Actor&, const Value& params) {
    const std::string name = params.get("Name").to_plain_text();
    System& s = r.sys;
    if (name == "Exit") {
      if (s.svc.machine.is_event_mode()) {
        GoTo(r, s.branch.ask("SSMCancel"));
      } else if (s.global().Stages.PlayedThisGame == 0) {
        s.global().GameMode = "ITG";
        SetGameModePreferences(s);
        s.svc.theme.reload_metrics();
        GoTo(r, "ScreenReloadSSM");
      }
    } else if (name == "CancelSingleSong" && r.WheelWithFocus == Focus::Options) {
      CancelSongChoice(r);
    }
  });
  std::weak_ptr<Run> weak = run;
  root->on("Init", [run](scene::Actor&) {});  // the tree keeps the run
  root->on("On", [&sys, weak, alive = AliveToken(sys)](scene::Actor& a) {
    if (alive.expired()) return;
    if (const std::shared_ptr<Run> run = weak.lock()) AnnounceStart(*run);
    if (MenuTimerRuns(sys)) a.playcommand("TimerWatch");
  });
  // The timer watch: at once and every 0.5 s. Its end plays the song with the choices shown,
  // unless every joined player stands on the last row: then their Start does, and the watch
  // goes on looking.
  root->on("TimerWatch", [weak, alive = AliveToken(sys)](scene::Actor& a) {
    const std::shared_ptr<Run> run = weak.lock();
    if (alive.expired() || !run || run->leaving || !run->sys.svc.menu_timer) return;
    const bool ready = run->WheelWithFocus == Focus::Options && AllPlayersAreAtLastRow(*run);
    if (run->sys.svc.menu_timer->seconds_left() > 0 || ready) {
      a.sleep(0.5).queuecommand("TimerWatch");
      return;
    }
    if (run->WheelWithFocus != Focus::Options) InitOptionRowsForSingleSong(*run);
    for (PlayerNumber pn : HumanPlayers(run->sys)) {
      SaveRow(*run, pn, 1);
      SaveRow(*run, pn, 2);
    }
    GoNext(*run);
  });
  return root;
}

}  // namespace

GroupPlace PlaceGroupItem(int slot, double col_w, double centre_x) {
  GroupPlace p;
  const int o = slot - kGroupItems / 2;
  p.zoom = 0.9 - 0.85 * std::abs(o) / 7.0;
  p.x = centre_x + o * col_w * p.zoom;
  p.z = -std::abs(o);
  p.rotationy = o > 0 ? 25 : o < 0 ? -25 : 0;
  return p;
}

SongPlace PlaceSongItem(int slot, double col_w, double row_h, double screen_w) {
  SongPlace p;
  p.shown = slot != 1 && slot != kSongItems;
  const int m = kSongItems / 2;
  if (slot == m) {
    p.x = col_w;
    p.y = 2 * row_h;
  } else if (slot >= 3 && slot < m) {
    p.x = col_w * (m - slot);
    p.y = row_h;
  } else if (slot > m && slot <= 9) {
    p.x = col_w * (slot - m);
    p.y = 3 * row_h;
  } else {
    p.x = screen_w + col_w;
    p.y = slot < m ? row_h : 3 * row_h;
  }
  return p;
}

std::vector<const Steps*> CasualCharts(const System& sys) {
  const int max_meter = static_cast<int>(std::lround(ThemePrefNumber(sys, "CasualMaxMeter")));
  std::vector<const Steps*> out;
  for (const Steps* s : PlayableCharts(sys))
    if (s->meter <= max_meter) out.push_back(s);
  return out;
}

std::size_t StartingChart(const std::vector<const Steps*>& charts, int meter) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < charts.size(); ++i)
    if (charts[i]->meter <= meter && (!best || charts[i]->meter > charts[*best]->meter)) best = i;
  return best.value_or(0);
}

std::size_t StartingSpeed(const PlayerOptions& options) {
  if (options.speed_type != 'C') return 0;
  for (std::size_t i = 0; i < std::size(kCasualSpeeds); ++i)
    if (options.speed == kCasualSpeeds[i]) return i;
  return 0;
}

bool AllowLateJoin(const System& sys) {
  const Style* style = sys.svc.style.current_style();
  if (!style || style->name != "single") return false;
  if (sys.svc.machine.is_event_mode()) return true;
  if (sys.svc.machine.coin_mode() != CoinMode::Pay) return true;
  return sys.svc.machine.premium() == Premium::TwoPlayersFor1Credit;
}

void InstallCasualSelection(System& sys) {
  sys.keep(
      sys.svc.screens.add_layer(kScreen, ScreenLayer::Overlay, [&sys] { return Overlay(sys); }));
  ScreenBehaviour b;
  b.begin = [&sys, alive = AliveToken(sys)] {
    if (alive.expired()) return;
    // As the standard selection does: a casual game carries no stale reload into its song.
    sys.global().GameplayReloadCheck = false;
    const auto timer = sys.global().MenuTimer.find(kScreen);
    if (sys.svc.menu_timer && timer != sys.global().MenuTimer.end())
      sys.svc.menu_timer->set_seconds(timer->second);
    const std::shared_ptr<Run> run = sys.part<CasualVisit>().run;
    if (!run) {
      // The no-songs notice: the first Start goes to game over.
      sys.part<CasualVisit>().notice_input =
          sys.svc.screens.add_input_callback([&sys, done = false](const InputEvent& event) mutable {
            const ButtonEvent* press = FirstPress(event);
            if (done || !press || press->GameButton != "Start") return false;
            done = true;
            sys.svc.screens.go_to("ScreenGameOver");
            return true;
          });
      return;
    }
    std::weak_ptr<Run> weak = run;
    run->input = sys.svc.screens.add_input_callback([weak](const InputEvent& event) {
      if (const std::shared_ptr<Run> r = weak.lock()) Handler(*r, event);
      return false;
    });
    run->WheelWithFocus = sys.svc.selection.current_song() ? Focus::Songs : Focus::Groups;
    run->ActiveOptionRow = {1, 1};
    run->Enabled = false;
    run->input_clock->sleep(1.0 / 60).queuecommand("EnableInput");
  };
  b.end = [&sys](bool) {
    CasualVisit& visit = sys.part<CasualVisit>();
    if (visit.run) visit.run->input = {};
    visit.run.reset();
    visit.notice_input = {};
  };
  sys.keep(sys.svc.screens.add_behaviour(kScreen, std::move(b)));
}

}  // namespace qlv
