/*
 * Each rule here copies the options of one level, changes the copy and writes it back, level by
 * level, so fields outside the rule survive. The speed change is a pair: PlayOnMMod leaves the old
 * speed in MovedSpeeds and RestoreSpeed takes it from there, so both need the same object.
 */
#include "moneymatch/ranked_options.hpp"

#include "platform/game_options.hpp"

namespace qlv::moneymatch {
namespace {

std::optional<double>& Remembered(MovedSpeeds& moved, PlayerNumber pn) {
  return moved.cmod[pn == PlayerNumber::P2 ? 1 : 0];
}

void SetSpeed(GameOptions& options, PlayerNumber pn, char type, double speed) {
  for (ModsLevel level : kRuledPlayerLevels) {
    PlayerOptions o = options.player_options(pn, level);
    o.speed_type = type;
    o.speed = speed;
    options.set_player_options(pn, level, o);
  }
}

}  // namespace

void KeepNotes(GameOptions& options, PlayerNumber pn) {
  for (ModsLevel level : kRuledPlayerLevels) {
    PlayerOptions o = options.player_options(pn, level);
    const PlayerOptions before = o;
    for (std::string_view mod : kNoteMods)
      if (o.on(mod)) o.set(mod, 0);
    if (o.fail_type != FailType::Immediate && o.fail_type != FailType::ImmediateContinue)
      o.fail_type = FailType::ImmediateContinue;
    // Levels that already keep the rules get no write.
    if (!(o == before)) options.set_player_options(pn, level, o);
  }
}

void KeepRateOfOne(GameOptions& options, bool no_haste) {
  for (ModsLevel level : kRuledSongLevels) {
    SongOptions o = options.song_options(level);
    // Haste counts only when asked: rate 1 with haste 0.5 is skipped without `no_haste` and
    // rewritten with it.
    if (o.music_rate == 1 && (!no_haste || o.haste == 0)) continue;
    o.music_rate = 1;
    if (no_haste) o.haste = 0;
    options.set_song_options(level, o);
  }
}

std::optional<double> PlayOnMMod(GameOptions& options, MovedSpeeds& moved, PlayerNumber pn) {
  const PlayerOptions& preferred = options.player_options(pn, ModsLevel::Preferred);
  // A second call after a move finds 'M' here and returns none, so the remembered speed stays.
  if (preferred.speed_type != 'C') return std::nullopt;
  // Copied first, since `preferred` may refer to the very options SetSpeed writes.
  const double speed = preferred.speed;
  SetSpeed(options, pn, 'M', speed);
  Remembered(moved, pn) = speed;
  return speed;
}

void RestoreSpeed(GameOptions& options, MovedSpeeds& moved, PlayerNumber pn) {
  std::optional<double>& speed = Remembered(moved, pn);
  if (!speed) return;
  // Copied out before the reset, because `speed` refers to the slot being emptied.
  const double cmod = *speed;
  speed.reset();
  SetSpeed(options, pn, 'C', cmod);
}

}  // namespace qlv::moneymatch
