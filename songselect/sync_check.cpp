/*
 * Shows how a chart or a whole pack is synced and, on request, has the pack's sync written. One
 * shared Check carries the state between the handlers of the hidden root frame: "ShowSyncCheck"
 * takes the input, chooses the mode and asks the service to measure, and kSyncCheckedMessage
 * redraws as readings come in. Draw keeps no readings of its own; it asks the service again and
 * words the answer with the public line functions. Start leads from chart to pack to writing, and
 * Close or "Off" has to give back the input taken on opening.
 */
#include "songselect/sync_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/system.hpp"
#include "core/utilities.hpp"
#include "look/chrome.hpp"
#include "look/look.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/input_capture.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr double kGraphSpanMs = 50;
constexpr double kBandMs = 4;
constexpr double kItgMs = 9;
// How many quads are made for the curve; 64 of them join 65 samples, and Draw leaves out what a
// longer curve has beyond that.
constexpr std::size_t kCurveSegments = 64;

// The arguments go through C varargs, so each must match its format: a long for %ld, c_str() for a
// string. Text beyond 255 bytes is cut off.
std::string Printf(const char* format, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

// Halves go upwards, also below zero: 4.5 gives 5 and -4.5 gives -4.
long RoundHalfUp(double v) {
  return static_cast<long>(std::floor(v + 0.5));
}

// A reading the overlay can say something of: done, with beats and a defined bias.
bool Readable(const ChartSyncReading& r) {
  // A NaN would pass straight through the clamp in x_of, and converting a NaN or an infinity to
  // long is undefined, so one such field makes the whole reading unreadable.
  return r.State == "done" && r.Beats > 0 && std::isfinite(r.BiasMs) &&
         std::isfinite(r.EffectiveMs) && std::isfinite(r.Confidence);
}

const char* SyncName(const std::string& sync) {
  return sync == "NULL" ? "null (to the music)" : "ITG (+9 ms)";
}

// The state the handlers share. Its raw pointers name actors owned by the root frame, whose
// handlers in turn own this struct; frame is a reference that is checked before use.
struct Check {
  explicit Check(System& s) : sys(s) {}
  System& sys;
  OverlayInputCapture capture;
  scene::ActorRef frame;
  bool shown = false;
  std::string mode = "chart";
  PlayerNumber player = PlayerNumber::P1;
  std::string pack;
  // The sentence about the last write; while set, it stands in for the pack's verdict.
  std::optional<std::string> written;
  bool write_tried = false;
  scene::Text *subject = nullptr, *reading = nullptr, *verdict = nullptr, *hint = nullptr;
  scene::Frame* graph = nullptr;
  scene::Quad* marker = nullptr;
  std::vector<scene::Quad*> curve;
  double gw = 0, gh = 0, graph_y = 0;
  scene::Sound* cancel = nullptr;

  // Turns milliseconds into an offset from the graph's middle. With gw 640, 9 ms gives 9 / 50 *
  // 320 = 57.6, and 80 ms is held at the edge, 320.
  double x_of(double ms) const {
    return std::clamp(ms, -kGraphSpanMs, kGraphSpanMs) / kGraphSpanMs * gw / 2;
  }
};

std::optional<std::string> PackOfTheMoment(const System& sys) {
  if (const Song* song = sys.svc.selection.current_song()) return song->group;
  const MusicWheel* wheel = sys.svc.wheel;
  const WheelRow* row = wheel ? wheel->chosen() : nullptr;
  if (!row || row->kind != WheelRowKind::Section) return std::nullopt;
  // A section's text counts as a pack only if some song has it as its group; a heading that names
  // anything else gives no pack.
  for (const Song* s : sys.svc.songs.songs())
    if (s->group == row->text) return row->text;
  return std::nullopt;
}

std::optional<ChartSyncReading> ChartReading(Check& c) {
  const Song* song = c.sys.svc.selection.current_song();
  if (!song) return std::nullopt;
  return c.sys.svc.sync_check->Get(*song, c.sys.svc.selection.current_steps(c.player));
}

// Both modes use the same text actors, so every call sets their text and height again: around the
// graph's middle in pack mode, where the graph is hidden, and under the graph in chart mode.
void Draw(Check& c) {
  SyncCheck& service = *c.sys.svc.sync_check;
  if (c.mode == "pack") {
    const std::optional<PackSyncReading> r = service.GetPack(c.pack);
    c.subject->settext(PackSubject(c.pack, r));
    c.reading->settext(PackReadingLine(r)).y(c.graph_y - 14);
    c.verdict->settext(c.written ? *c.written : PackVerdict(r)).y(c.graph_y + 14);
    c.hint->settext(!c.write_tried && PackWritable(r)
                        ? "START: WRITE SyncOffset=" + r->Suggest + " TO ITS Pack.ini · BACK: CLOSE"
                        : std::string("BACK: CLOSE"));
    c.graph->visible(false);
    return;
  }
  const Song* song = c.sys.svc.selection.current_song();
  std::string subject;
  if (song) {
    subject = song->display_full_title();
    if (const Steps* steps = c.sys.svc.selection.current_steps(c.player)) {
      std::string shortname = steps->difficulty;
      if (shortname.starts_with("Difficulty_")) shortname = shortname.substr(11);
      subject += " · " + c.sys.svc.theme.get_string("Difficulty", shortname);
    }
  }
  c.subject->settext(subject);
  const std::optional<ChartSyncReading> r = ChartReading(c);
  c.reading->settext(ChartReadingLine(r)).y(c.graph_y + c.gh / 2 + 48);
  c.verdict->settext(ChartVerdict(r)).y(c.graph_y + c.gh / 2 + 72);
  c.hint->settext(PackOfTheMoment(c.sys) ? "START: CHECK THE WHOLE PACK · BACK: CLOSE"
                                         : "BACK: CLOSE");
  c.graph->visible(true);
  const bool done = r && Readable(*r);
  c.marker->visible(done);
  for (scene::Quad* q : c.curve) q->visible(false);
  if (!done) return;
  c.marker->x(c.x_of(r->BiasMs));
  const auto& v = r->Curve;
  // Writing i + 1 < size keeps an empty curve from wrapping the unsigned size below zero; n
  // samples give n - 1 segments.
  for (std::size_t i = 0; i + 1 < v.size() && i < c.curve.size(); ++i) {
    const double x1 = c.x_of(r->CurveStartMs + static_cast<double>(i) * r->CurveStepMs);
    const double x2 = c.x_of(r->CurveStartMs + static_cast<double>(i + 1) * r->CurveStepMs);
    // y grows downwards from the graph's middle: a value of 0 lies on the bottom edge at gh / 2,
    // 0.5 in the middle and 1 on the top edge.
    const double y1 = c.gh / 2 - std::clamp(v[i], 0.0, 1.0) * c.gh;
    const double y2 = c.gh / 2 - std::clamp(v[i + 1], 0.0, 1.0) * c.gh;
    const double len = std::hypot(x2 - x1, y2 - y1);
    // Two samples pinned to the same edge at the same height fall on one point, and their quad
    // stays hidden.
    if (len <= 0) continue;
    // A segment is a flat quad 2 high, centred between its points and turned to their slope: from
    // (0, 0) to (30, 40) it is 50 long, centred on (15, 20) and turned by about 53 degrees.
    c.curve[i]
        ->visible(true)
        .xy((x1 + x2) / 2, (y1 + y2) / 2)
        .size(len, 2)
        .rotationz(std::atan2(y2 - y1, x2 - x1) * 180 / std::numbers::pi);
  }
}

// Without a pack it returns with the mode untouched, which "ShowSyncCheck" uses to tell whether it
// worked. The last write's sentence is cleared so that it doesn't appear under another pack.
void OpenPack(Check& c) {
  const std::optional<std::string> pack = PackOfTheMoment(c.sys);
  if (!pack) return;
  c.mode = "pack";
  c.pack = *pack;
  c.written.reset();
  c.write_tried = false;
  c.sys.svc.sync_check->StartPack(c.pack);
  Draw(c);
}

void Close(Check& c) {
  if (c.cancel) c.cancel->play();
  c.capture.give_back();
  c.shown = false;
  if (scene::Actor* f = c.frame.get()) f->visible(false);
}

// Returns true for every first press of a game button, acted on or not, so that it isn't handled
// again behind the overlay; other events are left unhandled.
bool Input(Check& c, const InputEvent& event) {
  const ButtonEvent* b = FirstPress(event);
  if (!b || b->GameButton.empty()) return false;
  const std::string& g = b->GameButton;
  if (g == "Start") {
    if (c.mode == "chart") {
      OpenPack(c);
    } else {
      SyncCheck& service = *c.sys.svc.sync_check;
      if (PackWritable(service.GetPack(c.pack))) {
        const SyncApplyResult result = service.ApplyPack(c.pack);
        c.write_tried = true;
        // Read after the write, so the sentence names the value the pack has now and not the one
        // suggested before.
        const std::optional<PackSyncReading> after = service.GetPack(c.pack);
        c.written = WrittenSentence(result, after ? after->Current : std::string());
        if (!result.ok) {
          c.sys.svc.log.warn("Sync check: " + c.pack + ": " + *c.written);
          SM(c.sys, Value(*c.written));
        }
        Draw(c);
      }
    }
  } else if (g == "Back" || g == "Select") {
    Close(c);
  }
  return true;
}

}  // namespace

std::string ChartReadingLine(const std::optional<ChartSyncReading>& r) {
  if (!r || !Readable(*r)) return "";
  return Printf("Reads %+.1f ms · %ld%% sure · %d beats", r->BiasMs,
                RoundHalfUp(r->Confidence * 100), r->Beats);
}

std::string ChartVerdict(const std::optional<ChartSyncReading>& r) {
  if (!r) return "";
  if (r->State == "failed" || (r->State == "done" && !Readable(*r)))
    return "This song's music couldn't be read.";
  if (r->State != "done") return "Measuring… (it waits while a song is played)";
  const std::string reads = r->Paradigm == "itg"    ? "synced for ITG (+9 ms)"
                            : r->Paradigm == "null" ? "synced to the music (null)"
                                                    : "synced neither null nor ITG";
  const std::string plays = r->PackPlaysAs == "itg" ? "ITG" : "null";
  std::string feel = "on time";
  const double size = std::abs(r->EffectiveMs);
  // The limit is held against the unrounded size: 3.9 is still "on time" though it would round to
  // 4, while -9.2 becomes "notes about 9 ms late".
  if (size >= 4) {
    const long n = RoundHalfUp(size);
    feel = r->EffectiveMs > 0 ? Printf("notes about %ld ms early", n)
                              : Printf("notes about %ld ms late", n);
  }
  std::string out =
      "This chart reads as " + reads + ". Its pack plays it as " + plays + ": " + feel + ".";
  if (!r->Sure) out = "Not sure: its beats don't stand out clearly in the music. " + out;
  return out;
}

std::string PackReadingLine(const std::optional<PackSyncReading>& r) {
  if (!r) return "";
  std::string out =
      Printf("Null %d · ITG %d · neither %d · not sure %d", r->Null, r->Itg, r->Neither, r->Unsure);
  if (r->Failed > 0) out += Printf(" · unreadable %d", r->Failed);
  // A failed song counts as read in the progress: 16 measured and 1 failed of 20 give "Checking…
  // 17 of 20 read".
  if (r->Waiting > 0 || r->NotAsked > 0)
    out = Printf("Checking… %d of %d read · ", r->Measured + r->Failed, r->Songs) + out;
  return out;
}

// The order matters: a library pack is answered first whatever its readings, and a pack still
// being measured gets no verdict, as later songs could change it.
std::string PackVerdict(const std::optional<PackSyncReading>& r) {
  if (!r) return "";
  if (r->Library) return "This pack comes from the Quorlavine library, which sets its sync.";
  if (r->Waiting > 0 || r->NotAsked > 0) return "";
  if (r->Suggest.empty())
    return "Its songs don't agree on one sync, or too few read clearly: nothing to change.";
  // A suggestion equal to the current sync is settled only with a Pack.ini. Without one the last
  // sentence says the default applies, and PackWritable still allows a write.
  if (r->Suggest == r->Current && r->HasPackIni)
    return std::string("Its songs are synced ") + SyncName(r->Suggest) +
           ", and its Pack.ini says so.";
  return std::string("Its songs are synced ") + SyncName(r->Suggest) + "; it plays them as " +
         SyncName(r->Current) +
         (r->HasPackIni ? "" : " (it has no Pack.ini, so the machine's default applies)") + ".";
}

bool PackWritable(const std::optional<PackSyncReading>& r) {
  return r && !r->Library && !r->Suggest.empty() && !(r->Suggest == r->Current && r->HasPackIni);
}

// A reason not listed here gives an empty sentence, which leaves the verdict line blank, so a new
// one needs its own text.
std::string WrittenSentence(const SyncApplyResult& result, const std::string& current) {
  if (result.ok) return "Written: its Pack.ini now says SyncOffset=" + current + ".";
  if (result.why == "Unwritable") return "Its folder can't be written to, so nothing changed.";
  if (result.why == "Unreadable") return "Its Pack.ini couldn't be read, so nothing changed.";
  if (result.why == "Library")
    return "This pack comes from the Quorlavine library, which sets its sync.";
  if (result.why == "NotAgreed") return "Its songs don't agree on one sync: nothing changed.";
  if (result.why == "AlreadySo") return "Its Pack.ini already says so.";
  return "";
}

std::string PackSubject(const std::string& pack, const std::optional<PackSyncReading>& r) {
  if (!r) return "";
  return Printf("%s · %d %s", pack.c_str(), r->Songs, r->Songs == 1 ? "song" : "songs");
}

std::unique_ptr<scene::Frame> SyncCheckOverlay(System& sys) {
  // The functions above use the service without testing it and rely on this check: without it no
  // Check is made.
  if (!sys.svc.sync_check) return nullptr;
  auto c = std::make_shared<Check>(sys);
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SyncCheck").draworder(200).visible(false));
  c->frame = root->ref();
  root->add(scene::Quad::make()
                .name("Backdrop")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, 0.985}));
  // maxwidth counts before zooming, hence the division: at w 640 and zoom 0.8 the limit of 750 is
  // 600 on screen.
  auto text = [&](const char* name, std::string_view font, double y, double zoom, Color color) {
    return &root->add(scene::Text::make(font)
                          .name(name)
                          .xy(w / 2, y)
                          .zoom(zoom)
                          .maxwidth((w - 40) / zoom)
                          .diffuse(color));
  };
  // The title clear of the header's line, the chart or pack under it.
  text("Title", Look::Fonts.Display22, Look::kHeaderHeight + 20, 1, Look::Colors.Cyan)
      ->settext("SYNC CHECK");
  c->subject =
      text("Subject", Look::Fonts.Body16, Look::kHeaderHeight + 46, 0.9, Look::Colors.Text);
  // x_of needs gw, so it has to be set before the bands are placed. A display of 640 by 480 gives
  // a graph 560 wide and 134.4 high.
  c->gw = std::min(w - 80, 640.0);
  c->gh = std::min(150.0, 0.28 * h);
  c->graph_y = h / 2 - 10;
  c->reading = text("Reading", Look::Fonts.Body16, c->graph_y, 0.8, Look::Colors.Text);
  c->verdict = text("Verdict", Look::Fonts.Body16, c->graph_y, 0.75, Look::Colors.Dim);
  c->verdict->wrapwidthpixels((w - 60) / 0.75).maxwidth(0);
  c->hint = text("Hint", Look::Fonts.Body12, h - 24, 0.8, Look::Colors.Dim);
  c->graph = &root->add(scene::Frame::make().name("Graph").xy(w / 2, c->graph_y));
  scene::Frame& g = *c->graph;
  g.add(scene::Quad::make().name("Back").size(c->gw, c->gh).diffuse(Color{1, 1, 1, 0.05}));
  const Color null_color = Look::Rgb(0xA1FF94), itg_color = Look::Rgb(0xBD94FF);
  for (const auto& [name, at, color] :
       {std::tuple{"NullBand", 0.0, null_color}, std::tuple{"ItgBand", kItgMs, itg_color}}) {
    const double left = c->x_of(at - kBandMs), right = c->x_of(at + kBandMs);
    g.add(scene::Quad::make()
              .name(name)
              .size(right - left, c->gh)
              .x((left + right) / 2)
              .diffuse(color)
              .diffusealpha(0.16));
    g.add(scene::Text::make(Look::Fonts.Body12)
              .name(std::string(name) + "Label")
              .settext(at == 0 ? "NULL" : "ITG")
              .xy((left + right) / 2, c->gh / 2 + 12)
              .zoom(0.7)
              .diffuse(color));
  }
  g.add(
      scene::Quad::make().name("Zero").size(1, c->gh).diffuse(Look::Colors.Dim).diffusealpha(0.6));
  g.add(scene::Text::make(Look::Fonts.Body12)
            .name("Late")
            .settext("◀ NOTES LATE")
            .halign(0)
            .xy(-c->gw / 2, c->gh / 2 + 28)
            .zoom(0.7)
            .diffuse(Look::Colors.Dim));
  g.add(scene::Text::make(Look::Fonts.Body12)
            .name("Early")
            .settext("NOTES EARLY ▶")
            .halign(1)
            .xy(c->gw / 2, c->gh / 2 + 28)
            .zoom(0.7)
            .diffuse(Look::Colors.Dim));
  for (std::size_t i = 0; i < kCurveSegments; ++i)
    c->curve.push_back(&g.add(scene::Quad::make()
                                  .name("Curve" + std::to_string(i + 1))
                                  .diffuse(Look::Colors.Cyan)
                                  .visible(false)));
  c->marker = &g.add(scene::Quad::make()
                         .name("Marker")
                         .size(2, c->gh + 10)
                         .diffuse(Look::Rgb(0xFF6060))
                         .visible(false));
  c->cancel = &root->add(scene::Sound::make().name("CancelSound").load_theme("Common", "cancel"));

  // The input callback is stored in the Check's own capture, so holding the Check strongly there
  // would be a cycle that keeps it alive.
  std::weak_ptr<Check> weak = c;
  root->on("ShowSyncCheck", [c, weak](scene::Actor& self, const Value& p) {
    const std::optional<PlayerNumber> pn = MessagePlayer(p);
    c->player = pn ? *pn : c->sys.svc.players.master_player();
    c->capture.take(c->sys.svc.screens, [weak](const InputEvent& event) {
      const std::shared_ptr<Check> live = weak.lock();
      return live && Input(*live, event);
    });
    c->shown = true;
    self.visible(true);
    if (p.get("Mode").to_plain_text() == "pack") {
      // The mode may still be "pack" from the last time. Setting it to "chart" first makes the
      // test below true only if OpenPack succeeded; otherwise the chart is shown.
      c->mode = "chart";
      OpenPack(*c);
      if (c->mode == "pack") return;
    }
    c->mode = "chart";
    c->written.reset();
    if (const Song* song = c->sys.svc.selection.current_song())
      c->sys.svc.sync_check->Start(*song, c->sys.svc.selection.current_steps(c->player));
    Draw(*c);
  });
  // The shown flag keeps late readings from drawing into a closed overlay.
  root->on(kSyncCheckedMessage, [c](scene::Actor&) {
    if (c->shown) Draw(*c);
  });
  root->on("TouchTap", [c](scene::Actor&) {
    if (!c->shown) return;
    if (TouchControls* touch = c->sys.svc.touch) touch->SetGestureHandled();
    Close(*c);
  });
  // Leaving the screen gives the input back as Close does, but without the sound.
  root->on("Off", [c](scene::Actor&) {
    c->capture.give_back();
    c->shown = false;
  });
  return root;
}

}  // namespace qlv
