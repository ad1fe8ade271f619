/*
 * Picks and animates the graphics for tap and hold results, and asks the note field for the
 * explosions that go with some of them. Two messages drive a player's judgment: "Judgment", whose
 * details are fetched through EngineJudgment, and "EarlyHit", whose details come as parameters.
 * Both pass through JudgmentFrame to find the frame and then restart the same sprite, so a newer
 * result replaces an older one. Player options are read as each event arrives, while the sheet is
 * chosen once at construction.
 */
#include "gameplay/judgment_graphic.hpp"

#include <algorithm>
#include <cmath>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/gameplay.hpp"
#include "scene/sprite.hpp"

namespace qlv {

// Finds the result's row first, shifts it for sheets with a white row, then turns it into a frame
// index. A late Miss is row 5: frame 5 of 6, frame 11 of 12, and on a 14-frame sheet row 6, so
// frame 13. An early white W1 on 14 frames is row 1, so frame 2.
std::optional<int> JudgmentFrame(int frames, TapResult result, bool early, bool white) {
  const bool seven = frames == 7 || frames == 14;
  const bool two_columns = frames == 12 || frames == 14;
  int row = 0;
  switch (result) {
    case TapResult::W1:
    case TapResult::CheckpointHit:
      row = 0;
      break;
    case TapResult::Miss:
    case TapResult::CheckpointMiss:
      row = 5;
      break;
    default:
      if (GradeOf(result) == 0) return std::nullopt;
      row = GradeOf(result) - 1;
  }
  // The white row sits second, so everything below W1 moves down by one; a checkpoint hit stays on
  // the top row.
  if (seven) {
    if (result == TapResult::W1)
      row = white ? 1 : 0;
    else if (result != TapResult::CheckpointHit)
      ++row;
  }
  int frame = two_columns ? row * 2 + (early ? 0 : 1) : row;
  // Keeps the index valid for short sheets: a Miss on 5 frames shows frame 4, and a count of 0
  // gives frame 0.
  const int last = std::max(1, frames) - 1;
  return std::min(frame, last);
}

// An offset of -0.020 at multiplier 1 gives -6 degrees; from 0.050 on, the tilt stays at 15 times
// the multiplier.
double JudgmentTilt(double offset, double multiplier) {
  const double degrees = std::min(std::fabs(offset), 0.050) * 300 * multiplier;
  return offset < 0 ? -degrees : degrees;
}

std::string ChosenJudgmentSheet(const System& sys, PlayerNumber pn) {
  const std::vector<std::string> sheets = GetJudgmentGraphics(sys);
  const std::string& chosen = sys.player(pn).ActiveModifiers.JudgmentGraphic;
  if (std::find(sheets.begin(), sheets.end(), chosen) != sheets.end()) return chosen;
  // "None" is also the name JudgmentGraphic tests for to go without a sprite.
  return sheets.empty() ? "None" : sheets.front();
}

std::optional<std::string> ChosenHoldJudgment(const System& sys, PlayerNumber pn) {
  const std::vector<std::string> sheets = GetHoldJudgments(sys);
  auto installed = [&sheets](const std::string& name) {
    return std::find(sheets.begin(), sheets.end(), name) != sheets.end();
  };
  const std::string& chosen = sys.player(pn).ActiveModifiers.HoldJudgment;
  if (installed(chosen)) return chosen;
  // A default-constructed set of modifiers supplies the default sheet's name, so it is not
  // repeated here.
  const std::string fallback = ActiveModifiers{}.HoldJudgment;
  if (installed(fallback)) return fallback;
  if (sheets.empty()) return std::nullopt;
  return sheets.front();
}

std::unique_ptr<scene::Frame> HoldJudgmentLabel(System& sys, PlayerNumber pn) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("HoldJudgment"));
  const std::optional<std::string> sheet = ChosenHoldJudgment(sys, pn);
  if (!sheet) return root;  // no sheet installed: nothing to show
  scene::Sprite& sprite = root->add(
      scene::Sprite::make(sys.svc.theme.folder_path() + "/Graphics/_HoldJudgments/" + *sheet)
          .visible(false));
  sprite.animate(false);
  sprite.reservetweens(2);  // the wait and the fade of each hold's result
  // The frame owns both the sprite and the handler, so this plain pointer lasts as long as the
  // handler can use it.
  scene::Sprite* shown = &sprite;
  root->on("Judgment", [&sys, pn, shown](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    // The same message carries tap results and the other player's, which leave the label as it is.
    if (!event || event->player != pn || !event->hold) return;
    if (*event->hold == HoldResult::None || *event->hold == HoldResult::Other) return;
    // Ends a fade still running, so the new result shows at full strength at once and is gone 0.6
    // seconds later.
    shown->finishtweening().visible(true).diffusealpha(1);
    shown->setstate(*event->hold == HoldResult::Held ? 0 : 1);
    shown->sleep(0.5).linear(0.1).diffusealpha(0);
  });
  return root;
}

void AskExplosion(System& sys, PlayerNumber pn, int column, TapResult result, bool bright) {
  scene::Frame* frame = GetPlayerAF(sys, pn);
  scene::Actor* field = frame ? frame->child("NoteField") : nullptr;
  if (!field) return;
  Value params = Value::table();
  params.as_table().set("Column", column);
  params.as_table().set("TapNoteScore", std::string(EngineName(result)));
  params.as_table().set("Bright", bright);
  field->run_handler(NoteFieldCommands::Explosion, params);
}

namespace {

// Whether a W1 is a Fantastic outside the W0 window that the player asked to see apart.
bool WhiteFantastic(const System& sys, const JudgmentEvent& e, PlayerNumber pn) {
  // Autoplay is left out, so its W1 results are never shown as white.
  return e.tap == TapResult::W1 && sys.player(pn).ActiveModifiers.ShowFaPlusWindow &&
         !IsW0Judgment(sys, e, pn) && !IsAutoplay(sys, pn);
}

// The bright W1 explosion on every column of the row whose note is a tap, a hold head or a lift.
void WhiteExplosions(System& sys, PlayerNumber pn, const JudgmentEvent& e) {
  for (std::size_t i = 0; i < e.note_count; ++i) {
    const JudgedNote& note = e.notes[i];
    if (note.type == NoteType::Tap || note.type == NoteType::HoldHead ||
        note.type == NoteType::Lift)
      AskExplosion(sys, pn, note.column, TapResult::W1, true);
  }
}

// An early hit's event read: its result, column (from 0) and offset.
struct EarlyHit {
  TapResult result = TapResult::None;
  std::optional<int> column;
  std::optional<double> offset;
};
EarlyHit ReadEarlyHit(const Value& params) {
  EarlyHit hit;
  hit.result = ParseTapResult(TextField(params, "TapNoteScore"));
  // A missing or non-numeric field stays empty: without a column there is no explosion, and
  // without an offset the graphic stands upright.
  if (const Value column = params.get("Column"); column.is_number())
    hit.column = SaturatingInt(column.as_number());
  if (const Value offset = params.get("TapNoteOffset"); offset.is_number())
    hit.offset = offset.as_number();
  return hit;
}

// The early hit's dim explosion on its column, unless the player hides that flash.
void EarlyExplosion(System& sys, PlayerNumber pn, const EarlyHit& hit) {
  if (sys.player(pn).ActiveModifiers.HideEarlyDecentWayOffFlash || !hit.column) return;
  // The count of 6 is arbitrary here, as only whether a row exists matters; it also works when no
  // sheet is loaded.
  if (!JudgmentFrame(6, hit.result, true, false)) return;  // a result without a row
  // The event counts columns from 0 and AskExplosion from 1.
  AskExplosion(sys, pn, *hit.column + 1, hit.result, false);
}

}  // namespace

std::optional<RoutineJudgmentLook> RoutineJudgment(const System& sys, PlayerNumber pn) {
  const Style* style = sys.svc.style.current_style();
  if (!style || style->type != StyleType::TwoPlayersSharedSides) return std::nullopt;
  if (pn == PlayerNumber::P1) return RoutineJudgmentLook{10, Look::Rgb(0x00aeef)};
  return RoutineJudgmentLook{60, Look::Rgb(0xed1c24)};
}

namespace {

// The judgment graphic: a widget that keeps its sprite and its sheet's frames. With the sheet
// "None" it draws nothing and only asks for the explosions.
class JudgmentGraphic final : public Look::Widget {
 public:
  JudgmentGraphic(System& sys, PlayerNumber pn)
      : Widget(sys), pn_(pn), sheet_(ChosenJudgmentSheet(sys, pn)) {}

 private:
  void Build() override {
    System& sys = this->sys();
    // The place is set once from the scroll direction at build time; a later change of Reverse
    // does not move it.
    const Hud::Spot spot = Hud::JudgmentSpot(
        sys.svc.options.player_options(pn_, ModsLevel::Current).amount("Reverse") != 0);
    root().xy(spot.x, spot.y).zoom(spot.zoom);
    if (sheet_ != "None") AddSprite();
    on(root(), "Judgment", [this] { Judged(); });
    on(root(), "EarlyHit", [this](scene::Actor&, const Value& params) { Early(params); });
  }

  void AddSprite() {
    System& sys = this->sys();
    // The count comes from the sheet's file name, and it alone decides whether there is a white
    // row.
    frames_ = scene::ParseSheetHint(sheet_).frames();
    white_row_ = frames_ == 7 || frames_ == 14;
    sprite_ =
        add(scene::Sprite::make(sys.svc.theme.folder_path() + "/Graphics/_judgments/" + sheet_)
                .name("JudgmentWithOffsets")
                .visible(false));
    sprite_->animate(false);
    sprite_->reservetweens(3);  // each judgment's grow, wait and shrink
    // Shifts the sprite inside its frame, so the frame's own place stays the same in each style.
    if (const std::optional<RoutineJudgmentLook> routine = RoutineJudgment(sys, pn_))
      sprite_->addy(routine->lower).diffuse(routine->tint);
  }

  void Judged() {
    System& sys = this->sys();
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event) return;
    const JudgmentEvent& e = *event;
    // Without a sprite a white Fantastic still gets its bright explosions, so this comes before
    // the checks meant for drawing.
    if (!sprite_) {
      if (e.player != pn_ || e.hold) return;
      if (WhiteFantastic(sys, e, pn_)) WhiteExplosions(sys, pn_, e);
      return;
    }
    if (e.player != pn_ || e.tap == TapResult::None || e.hold) return;
    if (e.early_result != TapResult::None && (e.tap == TapResult::W4 || e.tap == TapResult::W5))
      return;  // the early hit stood for this note
    // A sheet without the white row shows an ordinary W1, and then the bright explosions are not
    // asked for either.
    const bool white = white_row_ && WhiteFantastic(sys, e, pn_);
    if (white) WhiteExplosions(sys, pn_, e);
    Show(e.tap, e.offset, e.early, white, true);
  }

  void Early(const Value& params) {
    System& sys = this->sys();
    if (PlayerField(params) != pn_) return;
    const EarlyHit hit = ReadEarlyHit(params);
    // Comes before the sprite check because the flash and the graphic have separate options;
    // hiding one leaves the other.
    EarlyExplosion(sys, pn_, hit);
    if (!sprite_ || sys.player(pn_).ActiveModifiers.HideEarlyDecentWayOffJudgments) return;
    // The white row's rule holds here too (an early hit is never a W1, so it keeps its row).
    const bool white = white_row_ && hit.result == TapResult::W1 &&
                       sys.player(pn_).ActiveModifiers.ShowFaPlusWindow && !IsAutoplay(sys, pn_);
    Show(hit.result, hit.offset, true, white, false);
  }

  // Restarts the pop for one result. With tilt_miss true a Miss stays upright; with false it tilts
  // by its offset like the rest.
  void Show(TapResult result, std::optional<double> offset, bool early, bool white,
            bool tilt_miss) {
    const std::optional<int> frame = JudgmentFrame(frames_, result, early, white);
    if (!frame) return;
    scene::Sprite& shown = *sprite_;
    // Finishing the old tweens first keeps results from queuing up when notes come faster than the
    // animation ends.
    shown.finishtweening().stopeffect().visible(true);
    shown.setstate(*frame);
    const ActiveModifiers& o = sys().player(pn_).ActiveModifiers;
    if (o.JudgmentTilt)
      shown.rotationz(tilt_miss && result == TapResult::Miss
                          ? 0
                          : JudgmentTilt(offset.value_or(0), o.TiltMultiplier));
    // Three tweens, as reserved in AddSprite, last 0.1 + 0.6 + 0.2 = 0.9 seconds and end at zoom
    // 0, which hides the sprite without a further step.
    shown.zoom(0.8).decelerate(0.1).zoom(0.75).sleep(0.6).accelerate(0.2).zoom(0);
  }

  PlayerNumber pn_;
  std::string sheet_;
  int frames_ = 0;
  bool white_row_ = false;
  Part<scene::Sprite> sprite_;
};

}  // namespace

std::unique_ptr<scene::Frame> PlayerJudgment(System& sys, PlayerNumber pn) {
  return Look::Widget::Mount<JudgmentGraphic>(sys, "Player Judgment", pn).first;
}

}  // namespace qlv
