#include "host/screens/gameplay_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/courses.hpp"
#include "host/display.hpp"
#include "host/game_state.hpp"
#include "host/gameplay.hpp"
#include "host/high_scores.hpp"
#include "host/music.hpp"
#include "host/preferences.hpp"
#include "host/profiles.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/routine_play.hpp"
#include "host/song_library.hpp"
#include "scene/quad.hpp"

namespace qlv::host {
namespace {

constexpr double kArrowSpacing = 64;  // units a beat at speed 1
constexpr std::size_t kArrowPool = 64, kBodyPool = 24;
constexpr double kRowTolerance = 1e-6;  // notes this close in time form one row

// The engine's stock life meter: what each judgment gives or takes.
double LifeDelta(TapResult r) {
  switch (r) {
    case TapResult::W1:
    case TapResult::W2:
      return 0.008;
    case TapResult::W3:
      return 0.004;
    case TapResult::W4:
      return 0;
    case TapResult::W5:
      return -0.04;
    case TapResult::Miss:
      return -0.08;
    case TapResult::HitMine:
      return -0.16;
    default:
      return 0;
  }
}

// Dance points of each judgment; a note is worth 5 at best.
double DancePoints(TapResult r) {
  switch (r) {
    case TapResult::W1:
      return 5;
    case TapResult::W2:
      return 4;
    case TapResult::W3:
      return 2;
    case TapResult::W5:
    case TapResult::HitMine:
      return -6;
    case TapResult::Miss:
      return -12;
    default:
      return 0;
  }
}

HealthState HealthOf(double life) {
  if (life <= 0) return HealthState::Dead;
  if (life < 0.25) return HealthState::Danger;
  if (life >= 1) return HealthState::Hot;
  return HealthState::Alive;
}

std::string_view EngineName(HealthState s) {
  switch (s) {
    case HealthState::Hot:
      return "HealthState_Hot";
    case HealthState::Alive:
      return "HealthState_Alive";
    case HealthState::Danger:
      return "HealthState_Danger";
    case HealthState::Dead:
      return "HealthState_Dead";
  }
  return "HealthState_Alive";
}

// Arrow colours by column, left to right on one pad.
Color ColumnColor(int column) {
  static constexpr std::array<Color, 4> kColors{Color{1, 0.22, 0.72, 1}, Color{1, 0.8, 0.12, 1},
                                                Color{0.16, 0.62, 1, 1}, Color{1, 0.2, 0.22, 1}};
  return kColors[static_cast<std::size_t>(std::max(0, column)) % kColors.size()];
}

double NumberOr(const Value& v, double fallback) {
  return v.is_number() ? v.as_number() : fallback;
}

}  // namespace

void GameplayScreen::begin() {
  HostGameState& game = manager_.game();
  HostGameplay& gameplay = manager_.gameplay();
  // A course plays its songs in turn from the first.
  if (game.is_course_mode()) SeatCourseSong(game, 0);
  gameplay.set_next_course_song(nullptr);
  const double played = game.song_options(ModsLevel::Current).music_rate;
  rate_ = played > 0 ? played : 1.0;
  lead_in_ = std::max(0.0, NumberOr(manager_.metric(screen_name(), "MinSecondsToMusic"), 2.0));
  gameplay.set_gave_up(false);
  const Style* style = game.current_style();
  routine_ = style && style->type == StyleType::TwoPlayersSharedSides;
  if (routine_) game.mutable_routine_stage_stats() = PlayerStageStats{};
  // The stage's scores join the charts' lists once the system has had the screen's end (and
  // written the white counts into them).
  ending_ = manager_.add_screen_end_listener([this](const std::string& screen, bool went_back) {
    if (screen != screen_name() || went_back || !done_) return;
    if (HostHighScores* scores = manager_.gameplay().score_lists()) {
      // The tiers' lowest shares from the screen configuration, else the engine's own.
      std::vector<double> tiers = StockGradeTiers();
      for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string key =
            (i < 9 ? "GradePercentTier0" : "GradePercentTier") + std::to_string(i + 1);
        tiers[i] = NumberOr(manager_.metric("Common", key), tiers[i]);
      }
      scores->record_stage(tiers);
    }
  });
  for (PlayerNumber pn : kPlayers) {
    gameplay.set_life(pn, std::nullopt);
    gameplay.set_health(pn, HealthState::Alive);
    if (!game.is_side_joined(pn)) continue;
    std::optional<Field>& slot = fields_[static_cast<std::size_t>(pn)];
    slot = Field{};
    Field& f = *slot;
    f.pn = pn;
    if (auto script = manager_.scripting().take_judgments(pn)) f.script = std::move(*script);
    f.fail_midway = manager_.scripting().take_fail(pn);
    PlayerStageStats& stats = game.mutable_stage_stats(pn);
    stats = PlayerStageStats{};
    gameplay.set_life(pn, f.life);
    f.shares_field = routine_;
    load_chart(f);
    if (const RadarValues* totals = totals_of(f.pn)) {
      stats.radar_possible_holds = totals->holds;
      stats.radar_possible_rolls = totals->rolls;
      stats.radar_possible_mines = totals->mines;
      // Five dance points for every row of steps and every hold and roll: of the chart (the
      // trail's in a course), or of the player's own part of the routine's.
      f.possible_points = (totals->taps_and_holds + totals->holds + totals->rolls) * 5;
    }
    if (f.shares_field && f.steps) {
      stats.radar_possible_holds = stats.radar_possible_rolls = stats.radar_possible_mines = 0;
      f.possible_points = 0;
      for (const Judged& j : f.judged) {
        const Steps::Note& n = f.steps->notes[j.first];
        if (j.kind == Judged::Kind::Mine) stats.radar_possible_mines += 1;
        if (j.kind == Judged::Kind::HoldEnd)
          (n.type == 3 ? stats.radar_possible_rolls : stats.radar_possible_holds) += 1;
        if (j.kind != Judged::Kind::Mine) f.possible_points += 5;
      }
    }
  }
  start_song(0);
}

const RadarValues* GameplayScreen::totals_of(PlayerNumber pn) const {
  const HostGameState& game = manager_.game();
  if (game.is_course_mode()) {
    const Trail* trail = game.current_trail(pn);
    return trail ? &trail->radar : nullptr;
  }
  const Steps* steps = game.current_steps(pn);
  return steps ? &steps->radar : nullptr;
}

void GameplayScreen::load_chart(Field& f) {
  f.steps = manager_.game().current_steps(f.pn);
  f.judged.clear();
  f.next = 0;
  f.first_visible = 0;
  f.head_results.clear();
  if (!f.steps) return;
  const Style* style = manager_.game().current_style();
  const int columns = style ? std::max(1, style->columns_per_player) : 4;
  const std::vector<Steps::Note>& notes = f.steps->notes;
  f.head_results.assign(notes.size(), TapResult::None);
  std::size_t current_row = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Steps::Note& n = notes[i];
    if (f.shares_field && RoutineOwner(n.column, columns) != f.pn) continue;
    if (n.type == 4) {
      f.judged.push_back({Judged::Kind::Mine, n.second, i, 1});
      continue;
    }
    Judged* row = current_row < f.judged.size() ? &f.judged[current_row] : nullptr;
    if (row && row->first + row->count == i &&
        std::fabs(notes[row->first].second - n.second) < kRowTolerance) {
      ++row->count;
    } else {
      current_row = f.judged.size();
      f.judged.push_back({Judged::Kind::Row, n.second, i, 1});
    }
    if (n.type == 2 || n.type == 3) f.judged.push_back({Judged::Kind::HoldEnd, n.end_second, i, 1});
  }
  std::stable_sort(f.judged.begin(), f.judged.end(),
                   [](const Judged& a, const Judged& b) { return a.second < b.second; });
}

void GameplayScreen::start_song(double at) {
  const Song* song = manager_.game().current_song();
  song_start_ = at;
  end_second_ = song ? song->music_length : 0.0;
  for (const auto& slot : fields_)
    if (slot && !slot->judged.empty())
      end_second_ = std::max(end_second_, slot->judged.back().second + 0.5);
  music_seconds_ = -lead_in_ * rate_;
  manager_.game().set_music_seconds(music_seconds_);
  // The song's music plays from its lead-in, and the engine hears it as it goes.
  music_ = dynamic_cast<HostMusic*>(manager_.music());
  if (music_ && song) {
    HostSongLibrary& songs = manager_.songs();
    music_path_ = songs.music_path(*song);
    music_->play_song(music_path_, songs.timing(*song), songs.heard_cues(*song), music_seconds_);
  }
}

bool GameplayScreen::begin_course_change() {
  HostGameState& game = manager_.game();
  if (!game.is_course_mode()) return false;
  const Song* next = CourseSongAt(game, game.course_entry_index() + 1);
  if (!next) return false;
  manager_.gameplay().set_next_course_song(next);
  manager_.messages().broadcast(std::string(GameplayMessages::BeforeLoadingNextCourseSong));
  scene::Actor* cover = layer(ScreenLayer::NextCourseSong);
  if (cover) cover->playcommand(CourseSongCommands::ChangeIn);
  // The next song loads once the cover is up.
  change_until_ = elapsed() + (cover ? cover->subtree_tween_time_left() : 0.0);
  return true;
}

void GameplayScreen::load_next_course_song() {
  HostGameState& game = manager_.game();
  SeatCourseSong(game, game.course_entry_index() + 1);
  manager_.gameplay().set_next_course_song(nullptr);
  for (auto& slot : fields_)
    if (slot) load_chart(*slot);
  start_song(elapsed());
  manager_.messages().broadcast(std::string(GameplayMessages::CurrentSongChanged));
  if (scene::Actor* cover = layer(ScreenLayer::NextCourseSong))
    cover->playcommand(CourseSongCommands::ChangeOut);
}

void GameplayScreen::build(scene::Frame& content, double w, double h) {
  HostGameState& game = manager_.game();
  const Style* style = game.current_style();
  const int columns = style ? std::max(1, style->columns_per_player) : 4;
  const double field_width = style ? style->width_per_player : 256;
  const double lane = field_width / columns;
  const bool portrait = h > w;
  // The engine's placement: each side's half between the margins, or the middle for a lone
  // player when that is asked for or the field is too wide for its half.
  const int joined = static_cast<int>(
      std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f.has_value(); }));
  const bool shared = style && style->type == StyleType::TwoPlayersSharedSides;
  const Value center1 = manager_.gameplay().prefs().get("Center1Player");
  const bool centre_alone = joined == 1 && ((center1.is_bool() && center1.as_bool()) || portrait ||
                                            field_width > w / 2 - 80 ||
                                            (style && style->type == StyleType::OnePlayerTwoSides));
  const Value standard = manager_.metric("Player", "ReceptorArrowsYStandard");
  const Value reverse_y = manager_.metric("Player", "ReceptorArrowsYReverse");
  for (auto& slot : fields_) {
    if (!slot) continue;
    Field& f = *slot;
    const bool p2 = f.pn == PlayerNumber::P2;
    // Margins of 40 at the edges and 80 between the sides.
    const double room = centre_alone || shared ? w - 80 : w / 2 - 80;
    const double x = centre_alone || shared ? w / 2 : (p2 ? w / 2 : 0) + 40 + room / 2;
    const PlayerOptions& o = game.player_options(f.pn, ModsLevel::Current);
    const double zoom = std::min(1.0, room / field_width) * (1 - o.amount("Mini") / 2);
    const bool reverse = o.amount("Reverse") > 0.5;
    const double receptor_y = reverse ? NumberOr(reverse_y, 145) : NumberOr(standard, -125);
    f.frame = &content.add(scene::Frame::make()
                               .name("Player" + std::string(ShortName(f.pn)))
                               .xy(x, portrait ? 230 : h / 2)
                               .zoom(zoom));
    scene::Frame& notefield = f.frame->add(scene::Frame::make().name("NoteField"));
    for (int c = 0; c < columns; ++c) {
      const double cx = (c - (columns - 1) / 2.0) * lane;
      f.receptors.push_back(&notefield.add(scene::Quad::make()
                                               .size(lane * 0.62, lane * 0.62)
                                               .xy(cx, receptor_y)
                                               .rotationz(45)
                                               .diffuse(Color{0.55, 0.58, 0.66, 0.55})));
    }
    for (std::size_t i = 0; i < kBodyPool; ++i)
      f.bodies.push_back(&notefield.add(scene::Quad::make().visible(false)));
    for (std::size_t i = 0; i < kArrowPool; ++i)
      f.arrows.push_back(&notefield.add(scene::Quad::make().visible(false).rotationz(45)));
    // The explosions over the receptors, in front of the notes.
    for (int c = 0; c < columns; ++c)
      f.explosions.push_back(
          &notefield.add(scene::Quad::make()
                             .size(lane * 0.8, lane * 0.8)
                             .xy(f.receptors[static_cast<std::size_t>(c)]->state().x, receptor_y)
                             .rotationz(45)
                             .blend(scene::BlendMode::Add)
                             .diffusealpha(0)));
    Field* field = &f;
    HostGameplay* gameplay = &manager_.gameplay();
    // The system asks the field for a column's explosion by its command.
    notefield.on(
        NoteFieldCommands::Explosion, [field, gameplay](scene::Actor&, const Value& params) {
          const Value column = params.get("Column");
          if (!column.is_number()) return;
          const HostGameplay::Explosion e{field->pn, SaturatingInt(column.as_number()),
                                          ParseTapResult(TextField(params, "TapNoteScore")),
                                          params.get("Bright").truthy()};
          gameplay->record_explosion(e);
          explode(*field, e.column, e.result, e.bright);
        });
    for (std::string_view name :
         {PlayerGraphics::Judgment, PlayerGraphics::Combo, PlayerGraphics::HoldJudgment}) {
      const auto factory = manager_.gameplay().graphic(name);
      std::unique_ptr<scene::Frame> graphic = factory ? (*factory)(f.pn) : nullptr;
      if (!graphic) continue;
      scene::Frame& added = f.frame->add(std::move(graphic));
      if (name == PlayerGraphics::Combo) f.combo_graphic = &added;
    }
    scroll(f);
  }
}

void GameplayScreen::update(double dt) {
  HostScreen::update(dt);
  if (done_) return;
  if (change_until_) {
    // Between two songs of a course: the next one loads once the cover is up.
    if (elapsed() + 1e-9 < *change_until_) return;
    change_until_.reset();
    load_next_course_song();
  }
  music_seconds_ = (elapsed() - song_start_ - lead_in_) * rate_;
  manager_.game().set_music_seconds(music_seconds_);
  if (music_ && music_->path() == music_path_) music_->seek(music_seconds_);
  bool anyone = false, anyone_alive = false, judged = false;
  for (auto& slot : fields_) {
    if (!slot) continue;
    Field& f = *slot;
    anyone = true;
    while (f.next < f.judged.size() && f.judged[f.next].second <= music_seconds_) {
      if (f.health != HealthState::Dead) judge(f, f.judged[f.next]);
      ++f.next;
      judged = true;
    }
    anyone_alive = anyone_alive || f.health != HealthState::Dead;
    scroll(f);
  }
  if (judged && routine_) tally_routine();
  if (music_seconds_ + 1e-9 < end_second_ && (anyone_alive || !anyone)) return;
  if (anyone_alive && begin_course_change()) return;
  done_ = true;
  if (music_ && music_->path() == music_path_) music_->stop();
  finish();
  manager_.go_next();
}

void GameplayScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Back") manager_.go_back();
}

// ---- Judging

void GameplayScreen::judge(Field& f, const Judged& j) {
  switch (j.kind) {
    case Judged::Kind::Row:
      judge_row(f, j);
      break;
    case Judged::Kind::HoldEnd:
      judge_hold_end(f, j);
      break;
    case Judged::Kind::Mine:
      judge_mine(f, j);
      break;
  }
}

void GameplayScreen::judge_row(Field& f, const Judged& j) {
  const HostPreferences& prefs = manager_.gameplay().prefs();
  const double scale = NumberOr(prefs.get("TimingWindowScale"), 1);
  const double add = NumberOr(prefs.get("TimingWindowAdd"), 0);
  auto window = [&](int n) {
    return NumberOr(prefs.get("TimingWindowSecondsW" + std::to_string(n)), 0) * scale + add;
  };
  JudgmentScript::Tap tap;
  if (f.next_tap < f.script.taps.size()) tap = f.script.taps[f.next_tap++];
  JudgmentEvent e;
  e.player = f.pn;
  if (tap.result == TapResult::None) {
    // Judged by its offset.
    e.offset = tap.offset.value_or(0);
    e.tap = TapResult::Miss;
    for (int n = 1; n <= 5 && tap.offset; ++n)
      if (std::fabs(*tap.offset) <= window(n)) {
        e.tap = static_cast<TapResult>(n);
        break;
      }
  } else {
    // A grade alone is hit late, in the middle of its window.
    e.tap = tap.result;
    const int grade = GradeOf(tap.result);
    e.offset = grade > 1 ? (window(grade - 1) + window(grade)) / 2 : 0.0;
  }
  e.early = e.offset && *e.offset < 0;
  const std::vector<Steps::Note>& notes = f.steps->notes;
  e.first_track = notes[j.first].column;
  for (std::size_t i = j.first; i < j.first + j.count; ++i) {
    f.head_results[i] = e.tap;
    e.add_note({notes[i].column + 1, notes[i].type == 1 ? NoteType::Tap : NoteType::HoldHead, e.tap,
                false});
  }
  if (f.fail_midway && j.second >= (end_second_ - 0.5) / 2) {
    f.fail_midway = false;
    change_life(f, -f.life);
  }
  PlayerStageStats& stats = manager_.game().mutable_stage_stats(f.pn);
  ++stats.tap_note_scores[std::string(ShortName(e.tap))];
  count_dance_points(f, DancePoints(e.tap));
  count_combo(f, e.tap);
  // The noteskin's explosion on every column hit.
  if (GradeOf(e.tap) > 0)
    for (std::size_t i = 0; i < e.note_count; ++i) explode(f, e.notes[i].column, e.tap, false);
  manager_.messages().broadcast(std::string(GameplayMessages::Judgment), JudgmentParams(e));
  change_life(f, LifeDelta(e.tap));
}

void GameplayScreen::explode(Field& f, int column, TapResult result, bool bright) {
  if (column < 1 || static_cast<std::size_t>(column) > f.explosions.size()) return;
  static constexpr std::array<Color, 5> kColours{{{0.13, 0.8, 0.91, 1},
                                                  {0.89, 0.61, 0.09, 1},
                                                  {0.4, 0.79, 0.33, 1},
                                                  {0.71, 0.36, 1, 1},
                                                  {0.79, 0.52, 0.37, 1}}};
  const int grade = GradeOf(result);
  Color c = grade > 0 ? kColours[static_cast<std::size_t>(grade - 1)] : Color{1, 1, 1, 1};
  if (bright) c = Color{0.5 + c.r / 2, 0.5 + c.g / 2, 0.5 + c.b / 2, 1};
  scene::Actor& e = *f.explosions[static_cast<std::size_t>(column - 1)];
  e.stoptweening().diffuse(c).diffusealpha(bright ? 1 : 0.7).zoom(bright ? 1.1 : 0.9);
  e.decelerate(0.25).zoom(bright ? 1.5 : 1.2).diffusealpha(0);
}

void GameplayScreen::judge_hold_end(Field& f, const Judged& j) {
  const Steps::Note& note = f.steps->notes[j.first];
  JudgmentEvent e;
  e.player = f.pn;
  e.tap = f.head_results[j.first];
  if (e.tap == TapResult::Miss) {
    e.hold = HoldResult::MissedHold;
  } else {
    e.hold = f.next_hold < f.script.holds.size() ? f.script.holds[f.next_hold++] : HoldResult::Held;
  }
  e.first_track = note.column;
  e.add_note({note.column + 1, NoteType::HoldHead, e.tap, *e.hold == HoldResult::Held});
  PlayerStageStats& stats = manager_.game().mutable_stage_stats(f.pn);
  if (*e.hold == HoldResult::Held) {
    (note.type == 3 ? stats.radar_actual_rolls : stats.radar_actual_holds) += 1;
    count_dance_points(f, 5);
  }
  manager_.messages().broadcast(std::string(GameplayMessages::Judgment), JudgmentParams(e));
  change_life(f, *e.hold == HoldResult::Held ? 0.008 : -0.08);
}

void GameplayScreen::judge_mine(Field& f, const Judged& j) {
  const Steps::Note& note = f.steps->notes[j.first];
  JudgmentEvent e;
  e.player = f.pn;
  e.tap =
      f.next_mine < f.script.mines.size() ? f.script.mines[f.next_mine++] : TapResult::AvoidMine;
  e.first_track = note.column;
  e.add_note({note.column + 1, NoteType::Mine, e.tap, false});
  PlayerStageStats& stats = manager_.game().mutable_stage_stats(f.pn);
  if (e.tap == TapResult::HitMine) {
    ++stats.tap_note_scores["HitMine"];
    count_dance_points(f, DancePoints(e.tap));
  } else {
    stats.radar_actual_mines += 1;
  }
  manager_.messages().broadcast(std::string(GameplayMessages::Judgment), JudgmentParams(e));
  change_life(f, LifeDelta(e.tap));
}

void GameplayScreen::count_dance_points(Field& f, double points) {
  f.dance_points += points;
  const double possible = f.possible_points;
  manager_.game().mutable_stage_stats(f.pn).percent_dp =
      possible > 0 ? std::clamp(f.dance_points / possible, 0.0, 1.0) : 0.0;
}

void GameplayScreen::tally_routine() {
  std::array<RoutinePart, 2> parts;
  for (PlayerNumber pn : kPlayers) {
    const std::optional<Field>& f = fields_[static_cast<std::size_t>(pn)];
    if (f)
      parts[static_cast<std::size_t>(pn)] = {&manager_.game().current_stage_stats(pn),
                                             f->dance_points, f->possible_points};
  }
  TallyRoutine(parts, manager_.game().mutable_routine_stage_stats());
}

void GameplayScreen::change_life(Field& f, double delta) {
  if (f.health == HealthState::Dead) return;  // a failed player's meter stays empty
  const double before = f.life;
  f.life = std::clamp(f.life + delta, 0.0, 1.0);
  manager_.gameplay().set_life(f.pn, f.life);
  if (f.life != before) {
    Value params = Value::table();
    params.as_table().set("Player", qlv::EngineName(f.pn));
    params.as_table().set("Life", f.life);
    manager_.messages().broadcast(std::string(GameplayMessages::LifeChanged), params);
  }
  const HealthState health = HealthOf(f.life);
  if (health == f.health) return;
  f.health = health;
  manager_.gameplay().set_health(f.pn, health);
  if (health == HealthState::Dead) manager_.game().mutable_stage_stats(f.pn).failed = true;
  Value params = Value::table();
  params.as_table().set("PlayerNumber", qlv::EngineName(f.pn));
  params.as_table().set("HealthState", EngineName(health));
  manager_.messages().broadcast(std::string(GameplayMessages::HealthStateChanged), params);
}

void GameplayScreen::count_combo(Field& f, TapResult r) {
  const int grade = GradeOf(r);
  const int before = f.combo;
  if (grade >= 1 && grade <= 3) {
    ++f.combo;
    f.misses = 0;
  } else if (r == TapResult::Miss) {
    f.combo = 0;
    ++f.misses;
  } else {
    f.combo = 0;
    f.misses = 0;
  }
  if (grade == 0 || grade > 3) f.combo_broken = true;
  int& longest = manager_.game().mutable_stage_stats(f.pn).max_combo;
  longest = std::max(longest, f.combo);
  f.worst = std::max(f.worst, grade);
  if (!f.combo_graphic) return;
  Value params = Value::table();
  Table& t = params.as_table();
  t.set("Player", qlv::EngineName(f.pn));
  if (f.combo > 0) t.set("Combo", f.combo);
  if (f.misses > 0) t.set("Misses", f.misses);
  if (!f.combo_broken)
    for (int k = std::max(1, f.worst); k <= 4; ++k) t.set("FullComboW" + std::to_string(k), true);
  f.combo_graphic->playcommand(GameplayMessages::Combo, params);
  if (f.combo > 0 && f.combo / 1000 > before / 1000)
    f.combo_graphic->playcommand(GameplayMessages::ThousandMilestone);
  else if (f.combo > 0 && f.combo / 100 > before / 100)
    f.combo_graphic->playcommand(GameplayMessages::HundredMilestone);
}

// ---- Drawing

void GameplayScreen::scroll(Field& f) {
  if (!f.frame || !f.steps) return;
  HostGameState& game = manager_.game();
  const PlayerOptions& o = game.player_options(f.pn, ModsLevel::Current);
  const bool reverse = o.amount("Reverse") > 0.5;
  const double direction = reverse ? -1 : 1;
  const double receptor_y = f.receptors.empty() ? 0 : f.receptors.front()->state().y;
  const double beat_now = game.song_beat();
  const double speed = o.speed > 0 ? o.speed : 1;
  // Units from the receptors: by beats for an X-mod, by seconds at the speed's tempo otherwise.
  auto distance = [&](const Steps::Note& n, double second) {
    if (o.speed_type == 'X') return (n.beat - beat_now) * kArrowSpacing * speed;
    return (second - music_seconds_) * speed / 60 * kArrowSpacing;
  };
  const std::vector<Steps::Note>& notes = f.steps->notes;
  const Song* song = game.current_song();
  const SongTiming* timing = song ? manager_.songs().timing(*song) : nullptr;
  const double reach = manager_.display().height() * 1.2;
  while (f.first_visible < notes.size() &&
         std::max(notes[f.first_visible].second, notes[f.first_visible].end_second) <
             music_seconds_ - 0.3)
    ++f.first_visible;
  const Style* style = game.current_style();
  const int columns = style ? std::max(1, style->columns_per_player) : 4;
  const double lane = (style ? style->width_per_player : 256) / columns;
  std::size_t arrows = 0, bodies = 0;
  for (std::size_t i = f.first_visible; i < notes.size() && arrows < f.arrows.size(); ++i) {
    const Steps::Note& n = notes[i];
    if (f.shares_field && RoutineOwner(n.column, columns) != f.pn) continue;
    const double d = distance(n, n.second);
    if (d > reach) break;
    const bool judged = n.second <= music_seconds_;
    const double x = (n.column - (columns - 1) / 2.0) * lane;
    const bool hold = n.type == 2 || n.type == 3;
    if (hold && bodies < f.bodies.size() && n.end_second > music_seconds_) {
      const double head = std::max(0.0, d);
      const double end_beat = timing ? timing->beat_of(n.end_second) : n.beat;
      const double end = o.speed_type == 'X' ? (end_beat - beat_now) * kArrowSpacing * speed
                                             : distance(n, n.end_second);
      const double length = std::max(0.0, end - head);
      f.bodies[bodies++]
          ->visible(true)
          .size(lane * 0.4, length)
          .xy(x, receptor_y + direction * (head + length / 2))
          .diffuse(n.type == 3 ? Color{0.95, 0.75, 0.2, 0.55} : Color{0.3, 0.9, 0.6, 0.55});
    }
    if (judged && n.type != 4) continue;
    Color c = n.type == 4      ? Color{0.9, 0.9, 0.95, 1}
              : f.shares_field ? RoutineNoteColor(f.pn)
                               : ColumnColor(n.column);
    f.arrows[arrows++]
        ->visible(!judged)
        .size(lane * (n.type == 4 ? 0.4 : 0.6), lane * (n.type == 4 ? 0.4 : 0.6))
        .xy(x, receptor_y + direction * d)
        .diffuse(c);
  }
  for (std::size_t i = arrows; i < f.arrows.size(); ++i) f.arrows[i]->visible(false);
  for (std::size_t i = bodies; i < f.bodies.size(); ++i) f.bodies[i]->visible(false);
}

void GameplayScreen::finish() {
  if (routine_) tally_routine();
  if (HostProfiles* profiles = manager_.profiles()) profiles->count_song_played();
  manager_.game().end_stage();
}

}  // namespace qlv::host
