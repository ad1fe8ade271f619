/*
 * Builds the card as a tree of actors once, then keeps it current from a tick that queues itself
 * again. Make reads what the parts need into Facts, adds the parts the layout has, and fills a
 * shared Live with pointers to the actors that change. The parts must stand before the song is set
 * and the tick starts, because texts and picture are found by name and the tick moves the fill and
 * the diamond straight away. The free functions work out the wording and the geometry without
 * touching an actor, so both the first build and the later updates can use them.
 */
#include "gameplay/song_card.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/utilities.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "gameplay/tutorial_pointer.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

// The density bars rise from this far above the bar line; lit bars at full brightness, the
// others at this share of it.
constexpr double kDensityLift = 3;
constexpr double kUnlit = 0.3;
constexpr double kTick = 0.1;

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// Alpha is kept, so an unlit bar turns darker instead of turning transparent.
Color Scaled(Color c, double k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

// The picture: the song's jacket, else its banner, else its background, else the product's
// fallback banner.
std::string SongCardPicture(const System& sys, const Song* song) {
  // A null song and a song whose cover is null both end at the fallback banner.
  if (const Text* cover = song ? song->cover() : nullptr) return *cover;
  return sys.functions.call(fn::GetFallbackBanner);
}

double SongCardLength(const Song* song) {
  // The floor of 1 also keeps the divisor positive where SongCardDone divides by this length.
  return song ? std::max(1.0, song->music_length) : 1.0;
}

std::string SongCardClock(double seconds) {
  // A time that is not finite becomes 0 first, since casting it to an integer is undefined. Times
  // below 0 show as 0 too: 95.7 gives 95 and so "1:35", while -2.3 gives "0:00".
  const double whole = std::isfinite(seconds) ? std::floor(seconds) : 0;
  return ClockText(static_cast<long long>(std::max(0.0, whole)), false);
}

std::string SongCardBpm(double low, double high) {
  char text[48];
  // The difference is taken without its sign, so the order of the ends does not matter to the
  // test. 150 to 150.4 prints "150", 120 to 180 prints "120-180". Rounding before printing sends
  // halves away from zero: 150.5 prints as 151, where the format alone would round it to the even
  // 150.
  if (std::fabs(high - low) < 1)
    std::snprintf(text, sizeof text, "%.0f", std::round(low));
  else
    std::snprintf(text, sizeof text, "%.0f-%.0f", std::round(low), std::round(high));
  return text;
}

std::string SongCardInfo(const Song* song, const std::optional<ChartWords>& chart) {
  if (!song) return {};
  return "BPM " + SongCardBpm(song->display_bpm_low, song->display_bpm_high) + "  \u00b7  " +
         SongCardClock(SongCardLength(song)) + "  \u00b7  " + (chart ? chart->difficulty : "") +
         " " + (chart ? chart->level : "");
}

double SongCardDone(double now, double total) {
  // Written as a negated test so that a total that is not a number is turned away along with 0 and
  // below. The clamp then holds times before the start at 0 and times past the end at 1; 30 of 120
  // seconds gives 0.25.
  if (!(total > 0) || !std::isfinite(now)) return 0;
  return std::clamp(now / total, 0.0, 1.0);
}

CardBar CardBarOf(const Hud::CardPlace& c) {
  // The wide card's bar runs under the words, beside the picture, which stands as tall as the
  // card's words and density together.
  if (c.layout == "wide") {
    // The 36 is three gaps of 12: left of the picture, between picture and words, and right of the
    // words. With w 400 and a jacket of 80 the bar is 284 wide and its middle is at 46, so it runs
    // from -96 to 188, which is 12 short of the card's right edge at 200. AddWords uses the same
    // width and left edge, so the two must change together.
    const double width = c.w - c.jacket - 36;
    return {width, c.h - 16, 18, -c.w / 2 + c.jacket + 24 + width / 2};
  }
  if (c.layout == "tall") return {c.w - 24, c.h - 18, 18, 0};
  if (c.layout == "slim") return {c.w - 14, c.h - 9, 8, 0};
  // A density height of 0 makes DensityBarsOf return nothing, so this layout gets the track
  // without a mesh.
  return {c.w, 0, 0, 0};
}

std::vector<DensityBar> DensityBarsOf(const std::vector<double>& nps, const CardBar& bar) {
  std::vector<DensityBar> bars;
  const std::size_t n = nps.size();
  if (bar.density_h <= 0 || n == 0) return bars;
  const double peak = *std::max_element(nps.begin(), nps.end());
  // Stops before the division by the peak below, for a chart whose measures are all 0.
  if (!(peak > 0)) return bars;
  // The lower bound of 0 comes before the cast, because casting a negative number to an unsigned
  // type is undefined. A bar 284 wide has room for 71 bars, so 100 measures are grouped into 71
  // while 50 measures keep one bar each.
  const std::size_t count =
      std::min(n, static_cast<std::size_t>(std::max(0.0, std::floor(bar.width / 4))));
  if (count == 0) return bars;
  const double step = bar.width / static_cast<double>(count);
  bars.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    // Measures count from 1 here, and the integer division makes groups that join without gaps or
    // overlaps. Ten measures in four bars give 1-2, 3-5, 6-7 and 8-10. As count never exceeds n, a
    // group holds at least one measure.
    const std::size_t first = (i - 1) * n / count + 1;
    const std::size_t last = std::max(first, i * n / count);
    double value = 0;
    for (std::size_t m = first; m <= last; ++m) value = std::max(value, nps[m - 1]);
    // A bar fills 0.7 of its step and the rest is the gap to the next. The least height of 1.5
    // keeps an empty measure visible as a stub, and the highest group reaches density_h.
    bars.push_back({bar.x - bar.width / 2 + static_cast<double>(i - 1) * step, 0.7 * step,
                    std::max(1.5, bar.density_h * value / peak)});
  }
  return bars;
}

bool DensityLit(int i, int count, double done) {
  // With 10 bars the middle of bar 3 lies at 2.5 / 10 = 0.25, so it lights at exactly a quarter of
  // the song. At 0 no bar is lit and at 1 the last one is.
  return count > 0 && (i - 0.5) / count <= done;
}

// What the card's parts are built from, read once.
struct SongCard::Facts {
  // A reference that the tick and the message handlers go on using after the card is made, so the
  // System must outlive the card.
  System& sys;
  Hud::CardPlace place;
  CardBar bar;
  bool body = false;  // every layout but the bar
  std::vector<double> nps;

  Facts(System& sys, const Hud::CardPlace& place)
      : sys(sys),
        place(place),
        bar(CardBarOf(place)),
        body(place.layout != "bar"),
        nps(sys.player(sys.svc.players.master_player()).Streams.NPSperMeasure) {}
};

// What the tick moves.
struct SongCard::Live {
  // The pointers below own nothing: they point at children of the card's frame, whose own handlers
  // hold this struct. The two times stay null in the slim and bar layouts, and the mesh stays null
  // when there are no density bars.
  CardBar bar;
  scene::Actor* fill = nullptr;
  scene::Actor* diamond = nullptr;
  scene::Text* now = nullptr;
  scene::Text* total = nullptr;
  scene::Mesh* density = nullptr;
  int bars = 0;
  // No count of lit bars equals -1, so the first tick always paints the mesh, even with nothing
  // lit yet.
  int lit = -1;  // the lit bars as last painted
};

std::unique_ptr<scene::Frame> SongCard::Make(System& sys) {
  return Make(sys, Hud::Card(Hud::ViewOf(sys)));
}

std::unique_ptr<scene::Frame> SongCard::Make(System& sys, const Hud::CardPlace& place) {
  const Facts f(sys, place);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SongCard").xy(f.place.cx, f.place.top));
  // Starts invisible; the "On" handler fades it in.
  root->diffusealpha(0);
  // Shared, because the tick that holds it is copied into a handler that runs long after Make has
  // returned.
  auto live = std::make_shared<Live>();
  live->bar = f.bar;
  if (f.body) {
    AddBackdrop(*root, f);
    AddJacket(*root, f);
    AddWords(*root, f);
  }
  AddProgress(*root, f, *live);
  // Comes after the parts are added, as it looks them up by name and passes over those the layout
  // left out.
  SetSong(sys, *root, f.place);
  // Comes last: it runs one tick at once, and that tick uses the fill and the diamond without a
  // null test.
  Follow(*root, f, live);
  return root;
}

void SongCard::AddBackdrop(scene::Frame& root, const Facts& f) {
  AddHudBackdrop(root, f.place.w, f.place.h, 0.84, 1);
}

void SongCard::AddJacket(scene::Frame& root, const Facts& f) {
  const Hud::CardPlace& c = f.place;
  const double x = c.layout == "wide" ? -c.w / 2 + 12 + c.jacket / 2 : 0;
  const double y = (c.layout == "wide" ? 10 : 8) + c.jacket / 2;
  scene::Frame& jacket = root.add(scene::Frame::make().name("Jacket").xy(x, y));
  // Two units larger than the picture on each side, which leaves a thin cyan edge around it.
  jacket.add(scene::Quad::make()
                 .size(c.jacket + 4, c.jacket + 4)
                 .diffuse(WithAlpha(Look::Colors.Cyan, 0.6)));
  jacket.add(scene::Sprite::make().name("Picture"));
}

void SongCard::AddWords(scene::Frame& root, const Facts& f) {
  const Hud::CardPlace& c = f.place;
  const bool wide = c.layout == "wide", slim = c.layout == "slim";
  // The slim card leaves 4 units free on each side and the tall one 8; the wide width equals the
  // progress bar's.
  const double width = wide ? c.w - c.jacket - 36 : slim ? c.w - 8 : c.w - 16;
  const double x = wide ? -c.w / 2 + 12 + c.jacket + 12 : 0;
  const double align = wide ? 0 : 0.5;
  // The wide card keeps its words high, clear of the times over the density.
  const double top = wide ? 14 : 8 + c.jacket + (slim ? 12 : 14);
  const double title_zoom = slim ? 0.5 : 0.62, artist_zoom = slim ? 0.42 : 0.5;
  const double pitch = slim ? 14 : wide ? 15 : 17;
  // The width limit is divided by the zoom so that it holds for the text as drawn: 284 units at a
  // zoom of 0.62 allow about 458 units of unzoomed text. The artist and info lines do the same.
  root.add(scene::Text::make("Common Normal")
               .name("Title")
               .halign(align)
               .xy(x, top)
               .zoom(title_zoom)
               .maxwidth(width / title_zoom)
               .diffuse(Look::Colors.Text));
  root.add(scene::Text::make("Common Normal")
               .name("Artist")
               .halign(align)
               .xy(x, top + pitch)
               .zoom(artist_zoom)
               .maxwidth(width / artist_zoom)
               .diffuse(Look::Colors.Cyan));
  // The slim card has no info line; SetSong copes by testing the child it looks up.
  if (slim) return;
  const double info_zoom = 0.5;
  root.add(scene::Text::make(Look::Fonts.Wide16)
               .name("Info")
               .halign(align)
               .xy(x, top + 2 * pitch - 1)
               .zoom(info_zoom)
               .maxwidth(width / info_zoom)
               .diffuse(Look::Colors.Dim));
}

void SongCard::AddProgress(scene::Frame& root, const Facts& f, Live& live) {
  const CardBar& bar = f.bar;
  const double left = bar.x - bar.width / 2;
  const std::vector<DensityBar> bars = DensityBarsOf(f.nps, bar);
  if (!bars.empty()) {
    scene::Mesh& mesh = root.add(scene::Mesh::make(scene::MeshMode::Quads).name("Density"));
    // Four vertices a bar, in the order of the bars. The tick finds the vertices of bar i at (i -
    // 1) * 4, so this layout must stay the same in both places.
    std::span<scene::Vertex> v = mesh.vertices(bars.size() * 4);
    const double base = bar.line_y - kDensityLift;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const DensityBar& b = bars[i];
      scene::Vertex* q = &v[i * 4];
      // Corners run from the top left clockwise; y grows downward, so the top is the base less the
      // height. The colors are left for the tick to paint.
      q[0] = {b.x, base - b.h, 0, {}};
      q[1] = {b.x + b.w, base - b.h, 0, {}};
      q[2] = {b.x + b.w, base, 0, {}};
      q[3] = {b.x, base, 0, {}};
    }
    live.density = &mesh;
    live.bars = static_cast<int>(bars.size());
  }
  if (f.body && f.place.layout != "slim") {
    // Sets the times 7 above the tallest possible bar. With the line at 182 and a density height
    // of 18, that is 182 - 3 - 18 - 7 = 154.
    const double y = bar.line_y - kDensityLift - bar.density_h - 7;
    const double zoom = 0.5;
    live.now = &root.add(scene::Text::make(Look::Fonts.Wide16)
                             .name("Now")
                             .settext("0:00")
                             .halign(0)
                             .xy(left, y)
                             .zoom(zoom)
                             .diffuse(Look::Colors.Text));
    live.total = &root.add(scene::Text::make(Look::Fonts.Wide16)
                               .name("Total")
                               .settext("0:00")
                               .halign(1)
                               .xy(left + bar.width, y)
                               .zoom(zoom)
                               .diffuse(Look::Colors.Text));
  }
  // The track's origin is the bar's left end, so one distance from there serves both as the fill's
  // width and as the diamond's x.
  scene::Frame& track = root.add(scene::Frame::make().name("Track").xy(left, bar.line_y));
  track.add(
      scene::Quad::make().size(bar.width, 3).halign(0).diffuse(WithAlpha(Look::Colors.Dim, 0.35)));
  live.fill = &track.add(scene::Quad::make()
                             .name("Fill")
                             .size(0, 3)
                             .halign(0)
                             .diffuseleftedge(Look::Colors.Cyan)
                             .diffuserightedge(Look::Colors.Magenta));
  live.diamond = &track.add(
      scene::Quad::make().name("Diamond").size(7, 7).rotationz(45).diffuse(Look::Colors.Text));
  scene::Frame& pointer = root.add(TutorialPointer(f.sys, bar.width + 24, 24));
  pointer.xy(bar.x, bar.line_y);
}

void SongCard::SetSong(System& sys, scene::Frame& root, const Hud::CardPlace& place) {
  // Read from the selection on each call, so the same method serves the first build and a course's
  // next song. Without a song the title and artist are cleared and the picture falls back.
  const Song* song = sys.svc.selection.current_song();
  const Steps* steps = sys.svc.selection.current_steps(sys.svc.players.master_player());
  if (auto* title = root.child_as<scene::Text>("Title"))
    title->settext(song ? song->display_full_title() : std::string());
  if (auto* artist = root.child_as<scene::Text>("Artist"))
    artist->settext(song ? song->artist.str() : std::string());
  if (auto* info = root.child_as<scene::Text>("Info"))
    info->settext(SongCardInfo(
        song, steps ? std::optional<ChartWords>(ChartWordsOf(sys, steps)) : std::nullopt));
  if (auto* total = root.child_as<scene::Text>("Total"))
    total->settext(SongCardClock(SongCardLength(song)));
  if (scene::Frame* jacket = root.child_as<scene::Frame>("Jacket"))
    if (auto* picture = jacket->child_as<scene::Sprite>("Picture"))
      picture->load(SongCardPicture(sys, song)).cropto(place.jacket, place.jacket);
}

void SongCard::Follow(scene::Frame& root, const Facts& f, std::shared_ptr<Live> live) {
  System& sys = f.sys;
  // Copied because Facts is a local of Make and is gone by the time the song-change handler needs
  // the place.
  const Hud::CardPlace place = f.place;
  auto tick = [&sys, live](scene::Actor&) {
    const double now = sys.svc.position.music_seconds();
    // Asked again on each tick, so the bar and the total follow a change of song without any
    // reset.
    const double total = SongCardLength(sys.svc.selection.current_song());
    const double done = SongCardDone(now, total);
    const double reach = live->bar.width * done;
    live->fill->setwidth(reach);
    live->diamond->x(reach);
    if (live->now) live->now->settext(SongCardClock(now));
    if (live->total) live->total->settext(SongCardClock(total));
    if (!live->density) return;
    // The middles of the bars rise from left to right, so counting can stop at the first unlit
    // one. The count alone then tells which bars are lit.
    int lit = 0;
    while (lit < live->bars && DensityLit(lit + 1, live->bars, done)) ++lit;
    // The mesh is repainted only when another count of bars is lit, not on each tick.
    if (lit == live->lit) return;
    live->lit = lit;
    std::span<scene::Vertex> v = live->density->vertices(static_cast<std::size_t>(live->bars) * 4);
    for (int i = 1; i <= live->bars; ++i) {
      // Odd bars are violet and even ones magenta; from the lit count onward both drop to the
      // unlit share.
      const Color c =
          Scaled(i % 2 == 1 ? Look::Colors.Violet : Look::Colors.Magenta, i <= lit ? 1.0 : kUnlit);
      for (std::size_t k = 0; k < 4; ++k) v[static_cast<std::size_t>(i - 1) * 4 + k].color = c;
    }
  };
  // Sets the fill, the times and the bar colors before the card is first shown.
  tick(root);
  root.on("On",
          [](scene::Actor& a) { a.sleep(0.2).linear(0.35).diffusealpha(1).queuecommand("Tick"); })
      .on("Tick",
          [tick](scene::Actor& a) {
            tick(a);
            a.sleep(kTick).queuecommand("Tick");
          })
      .on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.3).diffusealpha(0); })
      .on(GameplayMessages::CurrentSongChanged,
          [&sys, place](scene::Actor& a) { SetSong(sys, static_cast<scene::Frame&>(a), place); })
      .on("QLVTutorialPoint", [](scene::Actor& a, const Value& params) {
        const Value what = params.get("what");
        // Pointing meant for other parts of the screen arrives here as well and is passed over.
        if (!what.is_text() || what.as_text() != "progress") return;
        scene::Actor* pointer = static_cast<scene::Frame&>(a).child("TutorialPointer");
        const Value length = params.get("length");
        if (pointer) PointOut(*pointer, length.is_number() ? length.as_number() : 0.0);
      });
}

}  // namespace qlv
