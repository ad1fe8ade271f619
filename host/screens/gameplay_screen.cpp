#include "host/screens/gameplay_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/clock.hpp"
#include "host/devices/display.hpp"
#include "host/devices/touch_controls.hpp"
#include "host/files/preferences.hpp"
#include "host/files/profiles.hpp"
#include "host/game_state.hpp"
#include "host/gameplay.hpp"
#include "host/media/music.hpp"
#include "host/play/host_sync_overlay.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/routine_play.hpp"
#include "host/songs/high_scores.hpp"
#include "host/songs/song_library.hpp"
#include "platform/multiplayer.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::host {
namespace {

double NumberOr(const Value& v, double fallback) {
  return v.is_number() ? v.as_number() : fallback;
}

int ColumnsOf(const Style* style) {
  return style ? std::max(1, style->columns_per_player) : 4;
}

}  // namespace

GameplayScreen::GameplayScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {
  offer<PlayingScreen>(*this);
}

void GameplayScreen::begin() {
  HostGameState& game = parts_.game;
  HostGameplay& gameplay = parts_.gameplay;
  // A course plays its songs in turn from the first.
  course_.emplace(game, gameplay, messages_);
  course_->begin();
  stage_offset_ = 0;
  tell_.emplace(gameplay, messages_);
  const double played = game.song_options(ModsLevel::Current).music_rate;
  rate_ = played > 0 ? played : 1.0;
  lead_in_ = std::max(0.0, NumberOr(manager_.metric(screen_name(), "MinSecondsToMusic"), 2.0));
  gameplay.set_gave_up(false);
  battle_ = game.play_mode() == PlayMode::Battle || game.play_mode() == PlayMode::Rave;
  gameplay.set_battle_on(battle_);
  if (battle_) gameplay.battle().begin();
  game.begin_stage();
  const Style* style = game.current_style();
  routine_ = style && style->type == StyleType::TwoPlayersSharedSides;
  // The song's messages find their tables made.
  tell_->prepare(style ? style->columns_per_player : static_cast<int>(kMaxJudgedNotes));
  if (routine_) game.mutable_routine_stage_stats() = PlayerStageStats{};
  // The stage's scores join the charts' lists once the system has had the screen's end (and
  // written the white counts into them).
  ending_ = manager_.add_screen_end_listener([this](const std::string& screen, bool went_back) {
    if (screen != screen_name()) return;
    parts_.sync.song_ended();
    parts_.gameplay.end_battle();
    // The attacks end with the song: each side's current options are the song's again.
    for (const auto& slot : players_)
      if (slot && slot->attacks_seen >= 0)
        parts_.game.set_player_options(slot->pn, ModsLevel::Current,
                                       parts_.game.player_options(slot->pn, ModsLevel::Song));
    parts_.touch.set_pad_area(std::nullopt);
    // The touch Back goes back to its corner with the screen that moved it.
    parts_.touch.restore_back_button();
    if (went_back || !done_) return;
    if (HostHighScores* scores = parts_.gameplay.score_lists()) {
      // The tiers' lowest shares from the screen configuration, else the engine's own.
      std::vector<double> tiers = StockGradeTiers();
      for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string key =
            (i < 9 ? "GradePercentTier0" : "GradePercentTier") + std::to_string(i + 1);
        tiers[i] = NumberOr(manager_.metric("Common", key), tiers[i]);
      }
      scores->record_stage(tiers);
    }
    parts_.game.keep_played_stages();
  });
  // A Survival course's life is time.
  const bool survival = game.play_mode() == PlayMode::Oni && game.is_course_mode();
  for (PlayerNumber pn : kPlayers) {
    gameplay.set_life(pn, std::nullopt);
    gameplay.set_health(pn, HealthState::Alive);
    if (!game.is_player_enabled(pn)) continue;
    // The computer plays the chart of the side it battles, unless it was given one.
    if (!game.is_side_joined(pn) && !game.current_steps(pn))
      game.set_current_steps(pn, game.current_steps(OtherPlayer(pn)));
    std::optional<JudgmentScript> script = parts_.scripting.take_judgments(pn);
    Player& p = players_[static_cast<std::size_t>(pn)].emplace(
        pn, script ? std::move(*script) : JudgmentScript{}, game.mutable_stage_stats(pn));
    p.fail_midway = parts_.scripting.take_fail(pn);
    PlayerStageStats& stats = p.score.stats();
    gameplay.set_life(pn, p.score.life());
    p.shares_field = routine_;
    if (survival) p.score.use_time_life(game.time_gains());
    load_chart(p);
    p.score.record_life(0);
    stats.disqualified =
        Disqualifies(parts_.gameplay.prefs().get("Disqualification").truthy(),
                     game.player_options(pn, ModsLevel::Current), game.controller(pn));
    if (const RadarValues* totals = totals_of(pn)) {
      stats.radar_possible_holds = totals->holds;
      stats.radar_possible_rolls = totals->rolls;
      stats.radar_possible_mines = totals->mines;
      stats.radar_possible_hands = totals->hands;
      // Five dance points for every row of steps and every hold and roll: of the chart (the
      // trail's in a course), or of the player's own part of the routine's.
      p.score.set_possible_points((totals->taps_and_holds + totals->holds + totals->rolls) * 5);
    }
    if (p.shares_field && p.judge.steps()) {
      stats.radar_possible_holds = stats.radar_possible_rolls = stats.radar_possible_mines = 0;
      stats.radar_possible_hands = 0;
      double possible = 0;
      for (const Judged& j : p.judge.judged()) {
        const Steps::Note& n = p.judge.steps()->notes[j.first];
        if (j.kind == Judged::Kind::Mine) stats.radar_possible_mines += 1;
        if (j.kind == Judged::Kind::Row && j.count >= 3) stats.radar_possible_hands += 1;
        if (j.kind == Judged::Kind::HoldEnd)
          (n.type == 3 ? stats.radar_possible_rolls : stats.radar_possible_holds) += 1;
        if (j.kind != Judged::Kind::Mine) possible += 5;
      }
      p.score.set_possible_points(possible);
    }
  }
  start_song(0);
  add_song_seconds();
  parts_.sync.song_began();
}

void GameplayScreen::add_song_seconds() {
  const Course* course = parts_.game.current_course();
  const auto index = static_cast<std::size_t>(parts_.game.course_entry_index());
  const double gain =
      course && index < course->gain_seconds.size() ? course->gain_seconds[index] : 0.0;
  for (auto& slot : players_) {
    if (!slot || !slot->score.timed()) continue;
    tell_->life(slot->pn, slot->score, slot->score.change_seconds(gain));
    slot->score.record_life(stage_offset_);
  }
}

void GameplayScreen::run_clocks(double dt) {
  for (auto& slot : players_) {
    if (!slot || !slot->score.timed() || slot->score.dead()) continue;
    // The clock runs down without a message of its own; only its running out is told.
    const ScoreKeeper::LifeChange changed = slot->score.change_seconds(-dt);
    tell_->life(slot->pn, slot->score, {false, changed.health, 0});
  }
}

const RadarValues* GameplayScreen::totals_of(PlayerNumber pn) const {
  const HostGameState& game = parts_.game;
  if (game.is_course_mode()) {
    const Trail* trail = game.current_trail(pn);
    return trail ? &trail->radar : nullptr;
  }
  const Steps* steps = game.current_steps(pn);
  return steps ? &steps->radar : nullptr;
}

void GameplayScreen::load_chart(Player& p) {
  HostGameState& game = parts_.game;
  const Steps* steps = game.current_steps(p.pn);
  // The windows in force are the player's own: a window turned off is never judged.
  const JudgmentWindows windows = WindowsOf(
      parts_.gameplay.prefs(), game.player_options(p.pn, ModsLevel::Current).timing_windows);
  p.judge.load(steps, ColumnsOf(game.current_style()), p.shares_field, windows);
  // A sample at most for each judgment and the song's start.
  p.score.reserve_life(p.judge.judged().size() + 1);
  p.view.show(steps, p.pn, p.shares_field);
}

void GameplayScreen::start_song(double at) {
  const Song* song = parts_.game.current_song();
  song_start_ = at;
  end_second_ = song ? song->music_length : 0.0;
  for (const auto& slot : players_)
    if (slot)
      if (const std::optional<double> last = slot->judge.last_second())
        end_second_ = std::max(end_second_, *last + 0.5);
  music_seconds_ = -lead_in_ * rate_;
  parts_.game.set_music_seconds(music_seconds_);
  // The song's music plays from its lead-in, and the engine hears it as it goes.
  music_ = &parts_.music;
  if (music_ && song) {
    HostSongLibrary& songs = parts_.songs;
    music_path_ = songs.music_path(*song);
    music_->play_song(music_path_, songs.timing(*song), songs.heard_cues(*song), music_seconds_);
  }
}

void GameplayScreen::follow_room() {
  const Multiplayer* session = parts_.gameplay.session();
  // Once the first beat has come, the song runs on this device's clock: it never jumps.
  if (!session || music_seconds_ >= 0 || parts_.game.is_course_mode() || !session->IsInStage())
    return;
  session->ReadStage(room_stage_);
  if (room_stage_.Phase == "selected") {
    // Every device is not there yet: the lead-in stands at its start.
    song_start_ = played();
  } else if (room_stage_.Phase == "started") {
    // The first beat falls at the room's moment (music second 0 at the room's start): a lead-in
    // longer than the screen's own where the room waits longer, shorter on a device that came
    // late.
    song_start_ = played() + session->GetSecondsUntilSong() - lead_in_;
  }
}

void GameplayScreen::load_next_course_song() {
  if (const Song* done = parts_.game.current_song()) stage_offset_ += done->last_second;
  course_->seat_next();
  for (auto& slot : players_)
    if (slot) load_chart(*slot);
  start_song(played());
  add_song_seconds();
  show_song_background();
  course_->announce_seated(layer(ScreenLayer::NextCourseSong));
}

void GameplayScreen::build_beneath(scene::Frame& root, double w, double h) {
  scene::Frame& back = root.add(scene::Frame::make().name("SongBackground"));
  back.add(scene::Quad::make().size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 1}));
  song_picture_ = &back.add(scene::Sprite::make().name("Picture").xy(w / 2, h / 2));
  song_picture_w_ = w;
  song_picture_h_ = h;
  show_song_background();
}

void GameplayScreen::show_song_background() {
  if (!song_picture_) return;
  // A song without a background picture shows its jacket, else its banner, rather than black.
  const Song* song = parts_.game.current_song();
  std::string path;
  if (song)
    for (const Text* p : {&song->background, &song->jacket, &song->banner})
      if (path.empty()) path = *p;
  song_picture_->visible(!path.empty());
  if (!path.empty()) song_picture_->load(path).cropto(song_picture_w_, song_picture_h_);
}

void GameplayScreen::build(scene::Frame& content, double w, double h) {
  HostGameState& game = parts_.game;
  const Style* style = game.current_style();
  const int columns = style ? std::max(1, style->columns_per_player) : 4;
  const double field_width = style ? style->width_per_player : 256;
  const double lane = field_width / columns;
  const bool portrait = h > w;
  // The engine's placement: each side's half between the margins, or the middle for a lone
  // player when that is asked for or the field is too wide for its half.
  const int joined = static_cast<int>(
      std::count_if(players_.begin(), players_.end(), [](const auto& f) { return f.has_value(); }));
  const bool shared = style && style->type == StyleType::TwoPlayersSharedSides;
  const Value center1 = parts_.gameplay.prefs().get("Center1Player");
  const bool centre_alone = joined == 1 && ((center1.is_bool() && center1.as_bool()) || portrait ||
                                            field_width > w / 2 - 80 ||
                                            (style && style->type == StyleType::OnePlayerTwoSides));
  // The on-screen pad, at the screen's foot under the notes, shown as the preference says.
  const double pad_h = portrait ? 150 : 96;
  pad_ = &content.add(scene::Frame::make().name("TouchPad").visible(false));
  pad_lanes_ = &pad_->add(scene::Frame::make().name("Lanes"));
  pad_area_ = PadArea{0, h - pad_h, 0};
  bool pads = false;
  const Value standard = manager_.metric("Player", "ReceptorArrowsYStandard");
  const Value reverse_y = manager_.metric("Player", "ReceptorArrowsYReverse");
  for (auto& slot : players_) {
    if (!slot) continue;
    Player& f = *slot;
    const bool p2 = f.pn == PlayerNumber::P2;
    // Margins of 40 at the edges and 80 between the sides.
    const double room = centre_alone || shared ? w - 80 : w / 2 - 80;
    const double x = centre_alone || shared ? w / 2 : (p2 ? w / 2 : 0) + 40 + room / 2;
    const PlayerOptions& o = game.player_options(f.pn, ModsLevel::Current);
    const double zoom = std::min(1.0, room / field_width) * (1 - o.amount("Mini") / 2);
    const bool reverse = o.amount("Reverse") > 0.5;
    const double receptor_y = reverse ? NumberOr(reverse_y, 145) : NumberOr(standard, -125);
    // The player's noteskin for the current game ("dance" on the host), the product's own
    // when the player chose none; a shared field is in the one-colour look, which takes each
    // player's colour.
    NoteFieldView::Layout layout;
    layout.x = x;
    layout.y = portrait ? 230 : h / 2;
    layout.zoom = zoom;
    layout.columns = columns;
    layout.lane = lane;
    layout.receptor_y = receptor_y;
    layout.noteskins = parts_.gameplay.noteskins();
    layout.game = game.current_game().value_or("dance");
    layout.noteskin = shared ? "quorlavine-flat" : o.noteskin.empty() ? "quorlavine" : o.noteskin;
    scene::Frame& frame = f.view.build(content, f.pn, layout);
    Player* field = &f;
    HostGameplay* gameplay = &parts_.gameplay;
    // The system asks the field for a column's explosion by its command.
    f.view.note_field()->on(
        NoteFieldCommands::Explosion, [field, gameplay](scene::Actor&, const Value& params) {
          const Value column = params.get("Column");
          if (!column.is_number()) return;
          const HostGameplay::Explosion e{field->pn, SaturatingInt(column.as_number()),
                                          ParseTapResult(TextField(params, "TapNoteScore")),
                                          params.get("Bright").truthy()};
          gameplay->record_explosion(e);
          field->view.explode(e.column, e.result, e.bright);
        });
    const double across = field_width * zoom;
    pad_area_.Left = pads ? std::min(pad_area_.Left, x - across / 2) : x - across / 2;
    pad_area_.Right = pads ? std::max(pad_area_.Right, x + across / 2) : x + across / 2;
    for (int c = 0; c < columns; ++c) {
      const double cx = x - across / 2 + (c + 0.5) * lane * zoom;
      pad_->add(scene::Quad::make()
                    .size(lane * zoom - 6, pad_h - 10)
                    .xy(cx, h - pad_h / 2)
                    .diffuse(Color{0.18, 0.9, 1, 0.16}));
      pad_lanes_->add(scene::Quad::make()
                          .size(1.5, h - pad_h)
                          .xy(cx, (h - pad_h) / 2)
                          .diffuse(Color{0.18, 0.9, 1, 0.22}));
    }
    pads = true;
    gameplay->set_beat_bars(f.pn, {});
    f.view.note_field()->on(NoteFieldCommands::BeatBars,
                            [field, gameplay](scene::Actor&, const Value& params) {
                              HostGameplay::BeatBars bars;
                              bars.on = params.get("On").truthy();
                              const char* keys[] = {"Measure", "Quarter", "Eighth", "Sixteenth"};
                              for (std::size_t i = 0; i < bars.alphas.size(); ++i) {
                                const Value a = params.get(keys[i]);
                                bars.alphas[i] = a.is_number() ? a.as_number() : 0;
                              }
                              gameplay->set_beat_bars(field->pn, bars);
                              field->view.set_beat_bars(bars.on, bars.alphas);
                            });
    for (std::string_view name :
         {PlayerGraphics::Judgment, PlayerGraphics::Combo, PlayerGraphics::HoldJudgment}) {
      const auto factory = parts_.gameplay.graphic(name);
      std::unique_ptr<scene::Frame> graphic = factory ? (*factory)(f.pn) : nullptr;
      if (!graphic) continue;
      scene::Frame& added = frame.add(std::move(graphic));
      if (name == PlayerGraphics::Combo) f.combo_graphic = &added;
    }
    scroll(f);
  }
  show_pad();
}

void GameplayScreen::show_pad() {
  if (!pad_) return;
  const Value v = parts_.gameplay.prefs().get("TouchPadOverlay");
  const double level = v.is_number() ? v.as_number() : 0;
  pad_->visible(level > 0);
  pad_lanes_->visible(level >= 2);
  parts_.touch.set_pad_area(level > 0 ? std::optional<PadArea>(pad_area_) : std::nullopt);
}

void GameplayScreen::update(double dt) {
  HostScreen::update(dt);
  if (done_ || leaving_) return;
  hear_touch_back();
  if (paused_) return;
  parts_.sync.update(dt);
  if (course_->changing()) {
    // Between two songs of a course: the next one loads once the cover is up.
    if (!course_->ready(played())) return;
    load_next_course_song();
  }
  follow_room();
  music_seconds_ = (played() - song_start_ - lead_in_) * rate_;
  parts_.game.set_music_seconds(music_seconds_);
  if (music_seconds_ >= 0) {
    parts_.game.add_stage_seconds(dt);
    for (auto& slot : players_)
      if (slot && !slot->score.dead()) slot->score.stats().alive_seconds += dt;
    run_clocks(dt);
    if (battle_) parts_.gameplay.battle().advance(dt);
  }
  if (music_ && music_->path() == music_path_) music_->seek(music_seconds_);
  bool anyone = false, anyone_alive = false, judged = false;
  for (auto& slot : players_) {
    if (!slot) continue;
    Player& p = *slot;
    anyone = true;
    judged = judge_due(p) || judged;
    anyone_alive = anyone_alive || !p.score.dead();
    if (battle_) dress_for_attacks(p);
    scroll(p);
  }
  if (judged && routine_) tally_routine();
  if (music_seconds_ + 1e-9 < end_second_ && (anyone_alive || !anyone)) return;
  // The song is over: everyone still alive passed it.
  for (auto& slot : players_)
    if (slot && !slot->score.dead()) ++slot->score.stats().songs_passed;
  // The screen configuration may end a course after this song (a workout's goals all met).
  const bool stop = manager_.config().boolean(screen_name(), "StopCourseEarly");
  if (anyone_alive && !stop && course_->begin_change(layer(ScreenLayer::NextCourseSong), played()))
    return;
  done_ = true;
  if (music_ && music_->path() == music_path_) music_->stop();
  finish();
  manager_.go_next();
}

void GameplayScreen::press(PlayerNumber pn, const std::string& button) {
  if (button == "Back") BackOut();
  // Start on a side nobody joined asks to join the next song.
  if (button == "Start" && !done_ && !leaving_ && !parts_.game.is_side_joined(pn)) {
    Value params = Value::table(true);
    params.as_table().set_text("Player", EngineName(pn));
    messages_.broadcast(std::string(GameplayMessages::LateJoinRequested), params);
  }
}

// ---- The pause

double GameplayScreen::played() const {
  const std::int64_t now = paused_ ? clock_.ticks() - pause_began_ : 0;
  return elapsed() - TickClock::SecondsOf(paused_ticks_ + now);
}

bool GameplayScreen::offers(std::string_view operation) const {
  return (operation == "CanPause" || operation == "SetTouchBackPauses") &&
         !withdrawn_.contains(operation);
}

bool GameplayScreen::CanPause() const {
  return !done_ && !leaving_ && manager_.next_screen_name().empty();
}

void GameplayScreen::PauseGame(bool pause) {
  if (pause == paused_ || !CanPause()) return;
  paused_ = pause;
  const bool ours = music_ && music_->path() == music_path_;
  if (pause) {
    pause_began_ = clock_.ticks();
    if (ours) music_->hold();
  } else {
    paused_ticks_ += clock_.ticks() - pause_began_;
    if (ours) music_->resume();
    show_pad();
  }
  parts_.sync.set_paused(pause);
  Value params = Value::table(true);
  params.as_table().set("Paused", pause);
  messages_.broadcast(std::string(GameplayMessages::Paused), params);
}

void GameplayScreen::hear_touch_back() {
  if (!parts_.touch.take_touch_down("Back") || !touch_back_pauses_ || !CanPause()) return;
  PauseGame(true);
  for (const auto& slot : players_)
    if (slot) {
      offer_to_callbacks(FirstPressOf(slot->pn, "Back"));
      break;
    }
}

void GameplayScreen::BackOut() {
  if (done_ || leaving_) return;
  leaving_ = true;
  parts_.game.abandon_stage();
  if (music_ && music_->path() == music_path_) music_->stop();
  parts_.sync.song_ended();
  manager_.go_back();
}

void GameplayScreen::GiveUp() {
  if (done_ || leaving_) return;
  parts_.gameplay.set_gave_up(true);
  done_ = true;
  if (music_ && music_->path() == music_path_) music_->stop();
  finish();
  manager_.go_next();
}

// ---- Judging

bool GameplayScreen::judge_due(Player& p) {
  bool judged = false;
  while (const Judged* due = p.judge.due(music_seconds_)) {
    judged = true;
    if (p.score.dead()) {
      p.judge.skip_due();
      continue;
    }
    const Judged j = *due;
    // A scripted failure empties the meter at the first row past the song's middle.
    const bool drain =
        j.kind == Judged::Kind::Row && p.fail_midway && j.second >= (end_second_ - 0.5) / 2;
    if (drain) p.fail_midway = false;
    count(p, p.judge.judge_due(), p.judge.steps()->notes[j.first].type == 3, drain);
    p.score.record_life(stage_offset_ + j.second);
  }
  return judged;
}

void GameplayScreen::count(Player& p, const JudgmentEvent& e, bool roll, bool drain) {
  // A player whose fail type is off (a workout) never fails.
  p.score.set_fails(parts_.game.player_options(p.pn, ModsLevel::Current).fail_type !=
                    FailType::Off);
  const ScoreKeeper::Counted counted = p.score.count(e, roll, drain);
  parts_.sync.hear(e);
  // The noteskin's explosion on every column a tap hit.
  if (counted.combo) p.view.flash(e);
  tell_->judged(e, counted, p.score, p.combo_graphic);
  if (battle_) hear_in_battle(p.pn, e);
}

void GameplayScreen::hear_in_battle(PlayerNumber pn, const JudgmentEvent& e) {
  const std::optional<BattleState::Launch> launch = parts_.gameplay.battle().judged(pn, e);
  if (!launch) return;
  Value params = Value::table(true);
  Table& t = params.as_table();
  t.set_text("Player", EngineName(launch->target));
  t.set_text("Attacker", EngineName(launch->attacker));
  t.set_text("Modifiers", launch->modifiers);
  t.set("Level", launch->level);
  messages_.broadcast(std::string(GameplayMessages::AttackLaunched), params);
}

void GameplayScreen::dress_for_attacks(Player& p) {
  HostGameState& game = parts_.game;
  const BattleState& battle = parts_.gameplay.battle();
  const PlayerOptions& song = game.player_options(p.pn, ModsLevel::Song);
  const int changes = battle.attack_changes(p.pn);
  if (changes == p.attacks_seen && song == p.attack_base) return;
  p.attacks_seen = changes;
  p.attack_base = song;
  game.set_player_options(p.pn, ModsLevel::Current, battle.attacked(p.pn, song));
}

void GameplayScreen::tally_routine() {
  std::array<RoutinePart, 2> parts;
  for (PlayerNumber pn : kPlayers) {
    const std::optional<Player>& p = players_[static_cast<std::size_t>(pn)];
    if (p)
      parts[static_cast<std::size_t>(pn)] = {&parts_.game.current_stage_stats(pn),
                                             p->score.dance_points(), p->score.possible_points()};
  }
  TallyRoutine(parts, parts_.game.mutable_routine_stage_stats());
}

// ---- Drawing

void GameplayScreen::scroll(Player& p) {
  HostGameState& game = parts_.game;
  const Song* song = game.current_song();
  NoteFieldView::Moment m;
  m.seconds = music_seconds_;
  m.beat = game.song_beat();
  m.options = &game.player_options(p.pn, ModsLevel::Current);
  m.timing = song ? parts_.songs.timing(*song) : nullptr;
  m.reach = display_.height() * 1.2;
  p.view.scroll(m);
}

void GameplayScreen::finish() {
  parts_.sync.song_ended();
  if (routine_) tally_routine();
  if (battle_)
    for (PlayerNumber pn : kPlayers)
      parts_.game.mutable_stage_stats(pn).stage_result = parts_.gameplay.battle().result(pn);
  parts_.profiles.count_song_played();
  parts_.game.end_stage();
}

}  // namespace qlv::host
