/*
 * Adjusts the machine's global offset, kept in the preferences, and a change for the current song,
 * kept in song_change_. Changes come by hand, through input() or HoldGlobalOffset(), or from
 * autosync, where hear() gathers tap offsets until decide() turns them into a correction. A hold
 * steps once when it starts and update() adds its repeats. The paths end in send(), which passes a
 * report to the layer only when it differs from the last one. Adjusting works between song_began()
 * and song_ended(), and not while paused.
 */
#include "host/play/host_sync_overlay.hpp"

#include <cmath>
#include <cstdio>

#include "host/files/preferences.hpp"
#include "host/game_state.hpp"
#include "platform/messages.hpp"

namespace qlv::host {
namespace {

constexpr const char* kOffsetPref = "GlobalOffsetSeconds";

// Milliseconds to the nearest whole one, as the report gives them.
double WholeMs(double seconds) {
  return std::round(seconds * 1000);
}

// A keyboard key's name without "Key_", in lower case, in a buffer of its own (no allocation).
struct KeyName {
  std::array<char, 16> text{};
  std::size_t size = 0;
  explicit KeyName(std::string_view key) {
    // The prefix is taken off before the letters are lowered: "Key_F11" becomes "f11".
    if (key.starts_with("Key_")) key.remove_prefix(4);
    for (char c : key) {
      if (size == text.size()) {
        size = 0;  // too long to be a key the sync knows
        return;
      }
      text[size++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  bool is(std::string_view name) const { return std::string_view(text.data(), size) == name; }
};

}  // namespace

// Takes the mean of the finite offsets as the correction, but only when their standard deviation
// is within most_spread. Offsets of 0.010, 0.020 and 0.030 give a mean of 0.020 and a spread of
// about 0.008. With no finite offset, or too wide a spread, the result is not applied.
SyncCorrection CorrectionOf(std::span<const double> offsets, double most_spread) {
  double sum = 0;
  int n = 0;
  for (double o : offsets)
    if (std::isfinite(o)) {
      sum += o;
      ++n;
    }
  if (n == 0) return {};
  const double mean = sum / n;
  double spread = 0;
  for (double o : offsets)
    if (std::isfinite(o)) spread += (o - mean) * (o - mean);
  spread = std::sqrt(spread / n);
  // Written as a negated comparison so that a NaN spread is refused too.
  if (!(spread <= most_spread) || !std::isfinite(mean)) return {};
  return {true, mean};
}

// hear() reads the offset without a check of its own, so the test that it is there and finite must
// stay here.
bool GathersForAutosync(const JudgmentEvent& e) {
  return !e.seeking && !e.hold && GradeOf(e.tap) > 0 && e.offset && std::isfinite(*e.offset);
}

HostSyncOverlay::HostSyncOverlay(HostPreferences& prefs, const HostGameState& game,
                                 MessageBus& messages)
    : prefs_(prefs), game_(game), messages_(messages), params_(Value::table(true)) {}

bool HostSyncOverlay::offers(std::string_view operation) const {
  return (operation == "HoldGlobalOffset" || operation == "SetSync") && operation != withdrawn_;
}

// A preference that is not a finite number counts as 0, so the sums made with it stay finite.
double HostSyncOverlay::global_offset() const {
  const Value v = prefs_.get(kOffsetPref);
  return v.is_number() && std::isfinite(v.as_number()) ? v.as_number() : 0.0;
}

AutosyncType HostSyncOverlay::autosync() const {
  return game_.song_options(ModsLevel::Current).autosync;
}

void HostSyncOverlay::song_began() {
  active_ = true;
  paused_ = false;
  finger_ = keys_ = 0;
  sample_n_ = 0;
  song_change_ = 0;
  // was_ is the value F4 goes back to; saved_ is what save_if_moved() compares with to decide
  // whether to write.
  was_ = saved_ = global_offset();
  followed_ = autosync();
  send();
}

void HostSyncOverlay::song_ended() {
  if (!active_) return;
  // The hold is let go while the song is still active, so hold_changed() saves what it moved
  // before was_ takes the new value.
  const int before = held();
  finger_ = keys_ = 0;
  hold_changed(before);
  active_ = false;
  select_ = shift_ = false;
  // The song's change stays with the machine; the report now has nothing in hand.
  was_ = global_offset();
  sample_n_ = 0;
  send();
  if (layer_) layer_->playcommand(SyncCommands::HideHelp);
}

void HostSyncOverlay::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // update() makes no repeats while paused, so a hold is ended and saved here; after the pause it
  // has to be started again.
  if (paused) {
    const int before = held();
    finger_ = keys_ = 0;
    hold_changed(before);
  }
  send();
}

void HostSyncOverlay::HoldGlobalOffset(int direction) {
  const int before = held();
  // Any size of direction is cut to its sign; with no active song, or while paused, the result is
  // 0, which lets go of a hold.
  finger_ = active_ && !paused_ ? (direction > 0 ? 1 : direction < 0 ? -1 : 0) : 0;
  if (finger_ != 0) controller_ = false;
  hold_changed(before);
}

// A new hold steps at once and starts its repeats; a hold let go saves what it moved.
void HostSyncOverlay::hold_changed(int before) {
  // Callers must read held() before they change finger_ or keys_ and pass it as `before`. If the
  // outcome is the same, the running hold keeps its timing. A direct turn from up to down steps at
  // once, and the save waits until nothing is held.
  const int now = held();
  if (now == before) return;
  held_for_.reset();
  repeats_ = 0;
  if (now != 0)
    step(now);
  else
    save_if_moved();
  send();
}

void HostSyncOverlay::step(int direction) {
  // Sets the preference only; writing it out waits for save_if_moved(), so a long hold does not
  // save at each step.
  prefs_.set(kOffsetPref, global_offset() + direction * kSyncStep);
}

void HostSyncOverlay::save_if_moved() {
  const double now = global_offset();
  if (now == saved_) return;
  // After a failed save saved_ keeps its old value, so the next call tries again.
  if (prefs_.save()) saved_ = now;
}

void HostSyncOverlay::hear(const JudgmentEvent& e) {
  if (!active_ || paused_ || !GathersForAutosync(e)) return;
  const AutosyncType type = autosync();
  if (type != AutosyncType::Song && type != AutosyncType::Machine) return;
  samples_[static_cast<std::size_t>(sample_n_++)] = *e.offset;
  // decide() sets the count back to 0, which keeps the index above below kAutosyncSamples.
  if (sample_n_ >= kAutosyncSamples) decide();
  send();
}

void HostSyncOverlay::decide() {
  const SyncCorrection c =
      CorrectionOf(std::span<const double>(samples_.data(), static_cast<std::size_t>(sample_n_)));
  sample_n_ = 0;
  if (c.applied) {
    if (autosync() == AutosyncType::Machine) {
      // The mean is taken away: an offset of 0 with a mean of 0.012 s becomes -0.012.
      prefs_.set(kOffsetPref, global_offset() - c.seconds);
      save_if_moved();
    } else {
      song_change_ -= c.seconds;
    }
  }
  Value params = Value::table(true);
  // Broadcast for a refused correction as well; Applied tells the two apart.
  params.as_table().set("Applied", c.applied);
  messages_.broadcast(std::string(kAutosyncCorrection), params);
}

void HostSyncOverlay::update(double dt) {
  if (!active_ || paused_) return;
  // Samples gathered under one autosync type must not decide a correction for another, so a switch
  // starts the count afresh.
  if (const AutosyncType now = autosync(); now != followed_) {
    followed_ = now;
    sample_n_ = 0;
    send();
  }
  const int h = held();
  if (h == 0) return;
  held_for_.advance(dt);
  // The repeats due by now: the first after the delay, then one a period.
  const double over = held_for_.seconds() - kSyncRepeatDelay;
  // Exactly at the delay one repeat is due, and two and a half periods later three are. The small
  // tolerance keeps rounding from putting off a repeat that falls right on its time.
  const int due =
      over < -1e-9 ? 0 : 1 + static_cast<int>(std::floor(over / kSyncRepeatPeriod + 1e-9));
  if (due <= repeats_) return;
  // A long frame can cover several repeats; each is made up here, so the distance moved follows
  // the time held, not the frame rate.
  while (repeats_ < due) {
    ++repeats_;
    step(h);
  }
  send();
}

bool HostSyncOverlay::input(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    const KeyName name(key->key);
    const bool down = key->type == PressType::FirstPress, up = key->type == PressType::Release;
    if (name.is("left shift") || name.is("right shift")) {
      if (down) shift_ = true;
      if (up) {
        // Shift is what turns F11 and F12 to the global offset, so letting it go ends their hold
        // even with the key still down.
        shift_ = false;
        const int before = held();
        keys_ = 0;
        hold_changed(before);
      }
      return false;
    }
    const bool f11 = name.is("f11"), f12 = name.is("f12");
    const bool sync_key = f11 || f12 || name.is("f4") || name.is("f9") || name.is("f10");
    if (!sync_key || !active_ || paused_) return false;
    const int direction = f12 ? 1 : f11 ? -1 : 0;
    if (up) {
      if (direction != 0 && keys_ == direction) {
        const int before = held();
        keys_ = 0;
        hold_changed(before);
      }
      return true;
    }
    // The keyboard's own repeats are taken but do nothing; update() times the repeats of a hold.
    if (!down) return true;
    if (layer_) layer_->playcommand(SyncCommands::ShowHelp);
    if (name.is("f4")) {
      // Undoes the global moves since the song began, autosync's included, and drops the song's
      // change with them.
      prefs_.set(kOffsetPref, was_);
      save_if_moved();
      song_change_ = 0;
      send();
    } else if (direction != 0 && shift_) {
      const int before = held();
      keys_ = direction;
      controller_ = false;
      hold_changed(before);
    } else if (direction != 0) {
      // Without shift a press moves the song's change by one step and starts no hold.
      song_change_ += direction * kSyncStep;
      send();
    }
    return true;
  }
  const auto* b = std::get_if<ButtonEvent>(&event);
  if (!b) return false;
  if (b->GameButton == "Select") {
    if (b->type == PressType::FirstPress) select_ = true;
    if (b->type == PressType::Release) {
      select_ = false;
      const int before = held();
      keys_ = 0;
      hold_changed(before);
    }
    return false;
  }
  const bool up = b->GameButton == "Up" || b->GameButton == "MenuUp";
  const bool down = b->GameButton == "Down" || b->GameButton == "MenuDown";
  if (!(up || down) || !active_ || paused_) return false;
  const int direction = up ? 1 : -1;
  if (b->type == PressType::Release) {
    // Only the release that ends a hold is taken; that of an Up or Down pressed without Select is
    // passed on.
    if (keys_ != direction) return false;
    const int before = held();
    keys_ = 0;
    hold_changed(before);
    return true;
  }
  if (!select_) return false;
  if (b->type == PressType::FirstPress) {
    if (layer_) layer_->playcommand(SyncCommands::ShowHelp);
    const int before = held();
    keys_ = direction;
    controller_ = true;
    hold_changed(before);
  }
  return true;
}

void HostSyncOverlay::send() {
  SyncReport r;
  r.Autosync = kAutosyncNames.name(active_ ? autosync() : AutosyncType::Off);
  r.ByHand = active_ && !paused_;
  r.Controller = controller_;
  r.Held = keys_;
  r.GlobalOffsetMs = WholeMs(global_offset());
  r.GlobalOffsetWasMs = WholeMs(was_);
  if (active_ && song_change_ != 0) {
    std::array<char, 48> line{};
    std::snprintf(line.data(), line.size(), "Song offset %+.0f ms", WholeMs(song_change_));
    r.Notices = line.data();
  }
  r.Samples = sample_n_;
  r.SampleCount = kAutosyncSamples;
  // The offsets are compared as whole milliseconds, so a move too small to change the rounded
  // figure sends nothing.
  if (any_sent_ && r == sent_) return;
  sent_ = std::move(r);
  any_sent_ = true;
  ++reports_;
  if (!layer_ || withdrawn_ == "SetSync") return;
  WriteSyncReport(sent_, params_);
  layer_->playcommand(SyncCommands::SetSync, params_);
}

}  // namespace qlv::host
