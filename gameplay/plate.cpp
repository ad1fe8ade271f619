/*
 * Builds one player's plate on the gameplay screen and keeps its scores and life current. Free
 * functions work out the sizes, the places of the texts and the colours of the gauge; Make gathers
 * what they need into Facts, hangs the parts on one root frame and leaves message handlers behind.
 * The root stands at the plate's outer end and distances inward are multiplied by dir, so one
 * layout serves both sides. Texts are measured at their widest while the plate is built, and the
 * root's On handler fits the name before it puts the starting second score in.
 */
#include "gameplay/plate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/colors.hpp"
#include "core/ex_score.hpp"
#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/tutorial_pointer.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/stages.hpp"
#include "players/player_option_rows.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {
// The least room a squeezed text keeps; below it the text is hidden.
constexpr double kLeastRoom = 28;
// The least share of its widest width a text squeezed beside another keeps.
constexpr double kLeastShare = 0.25;
}  // namespace

// Later fields build on earlier ones, so the order of the assignments matters. With W 854 in
// landscape, P2 gets left 523, right 846 and w 323; with an avatar, content_start is 44 + 9.68 +
// 10 + 46 = 109.68, the gauge is 203.32 wide and has 22 segments.
PlateGeometry PlateGeometryOf(PlayerNumber pn, double W, bool portrait, int humans, double start,
                              bool has_avatar) {
  PlateGeometry g;
  const double cx = W / 2;
  const bool p2 = pn == PlayerNumber::P2;
  // A lone player in portrait has the whole width, whichever side they joined on.
  if (portrait && humans < 2) {
    g.left = start;
    g.right = W - 8;
  } else if (portrait) {
    g.left = p2 ? cx + 4 : start;
    g.right = p2 ? W - 8 : cx - 4;
  } else {
    g.left = p2 ? cx + 96 : start;
    g.right = p2 ? W - 8 : cx - 96;
  }
  g.w = g.right - g.left;
  g.h = portrait ? 64 : 52;
  g.badge = std::floor(0.85 * g.h);
  g.slant = 0.22 * g.badge;
  // A plate narrower than 220 goes without its picture even when the player has one, and
  // content_start closes the gap: 63.68 in place of 109.68 in landscape.
  if (has_avatar && g.w >= 220) g.avatar = g.h - 14;
  g.content_start = g.badge + g.slant + 10 + (g.avatar ? *g.avatar + 8 : 0);
  g.score_zoom = portrait ? 0.62 : 0.52;
  g.gauge_h = std::max(8.0, std::floor(0.2 * g.h));
  g.gauge_w = g.w - g.content_start - 10;
  // About one segment to every 9 units, held between 10 and 32. The lower bound also keeps the
  // count above zero when the gauge has no width left, since Paint divides by it.
  g.segments = std::max(10, std::min(32, static_cast<int>(std::floor(g.gauge_w / 9))));
  return g;
}

// The life is shared out segment by segment: at life 0.55 with 10 segments filled is 5.5, so
// segments 1 to 5 have lit 1, segment 6 has 0.5 and the rest 0. The colour is chosen as if the
// segment were fully lit, then mixed with the dim one by lit.
SegmentPaint PaintSegment(int i, int count, double life, double t, double beat_fraction,
                          const Color& player, const Color& far, bool workout) {
  const double filled = std::min(1.0, life) * count;
  // 0 at the outer end and 1 at the inner end; the max keeps a count of 1 from dividing by zero.
  const double f = static_cast<double>(i - 1) / std::max(1, count - 1);
  const double lit = std::clamp(filled - (i - 1), 0.0, 1.0);
  Color c;
  // Life 0 is left out of danger: no segment is lit then, so the pulse would not show. The pulse
  // starts each beat at 1 and decays towards 0.6.
  if (!workout && life > 0 && life < 0.25) {
    const double pulse = 0.6 + 0.4 * std::exp(-5 * beat_fraction);
    c = {1 * pulse, 0.18 * pulse, 0.22 * pulse, 1};
  } else if (life >= 1) {
    // The brightness swings between 0.5 and 1. 4 * f lays two waves along the gauge and 3 * t
    // carries them inward.
    const double s = 0.75 + 0.25 * std::cos(std::numbers::pi * (4 * f - 3 * t));
    c = {(0.6 + 0.4 * player.r) * s, (0.6 + 0.4 * player.g) * s, (0.6 + 0.4 * player.b) * s, 1};
  } else {
    const double k = 0.7 + 0.3 * f;
    c = {(player.r + (far.r - player.r) * f) * k, (player.g + (far.g - player.g) * f) * k,
         (player.b + (far.b - player.b) * f) * k, 1};
  }
  const Color dim = Look::Colors.Dim;
  SegmentPaint out;
  out.lit = lit;
  // Alpha is not mixed as the colour is: any lit share makes the segment opaque, so a partly
  // filled one shows by its brightness, and only a wholly unlit one lets the glass through at
  // 0.55.
  out.color = {c.r * lit + dim.r * 0.12 * (1 - lit), c.g * lit + dim.g * 0.12 * (1 - lit),
               c.b * lit + dim.b * 0.12 * (1 - lit), lit > 0 ? 1.0 : 0.55};
  return out;
}

double PlateDancePoints(const System& sys, PlayerNumber pn, bool routine) {
  if (routine) {
    const PlayerStageStats* stats = sys.svc.stages.routine_stage_stats();
    return stats ? stats->percent_dp : 0.0;
  }
  return sys.svc.gameplay ? sys.svc.gameplay->percent_dance_points(pn) : 0.0;
}

// A max_width of 0 means either that the text fits or that there is no room at all, so shown has
// to be read with it. A text 50 wide in a room of 20 gets max_width 20 and is not shown.
RowSpot SpotBeforeContent(const PlateGeometry& g, double inner, double width) {
  const double room = inner - g.content_start;
  RowSpot spot;
  spot.inner = inner;
  if (width > room) spot.max_width = std::max(0.0, room);
  spot.shown = room >= kLeastRoom;
  return spot;
}

// The first 10 is the main score's margin at the inner end, the second the gap between the two
// texts: w 300 and a main score 80 wide put the inner edge at 200.
RowSpot SecondScoreSpot(const PlateGeometry& g, double widest_score, double widest_other) {
  return SpotBeforeContent(g, g.w - 10 - widest_score - 10, widest_other);
}

// Take w 300 and widths 80, 70 and 50. With content_start 60 the second score stands at 200 and
// the Hard EX at 120, where it has 60 and fits. With content_start 110 only 10 would be left, so
// the two share 200 - 110 - 10 = 80: the second score gets 46.67, the Hard EX 33.33 with its inner
// edge at 143.33, which ends exactly at 110.
ScoreRowSpots HardExSpots(const PlateGeometry& g, double widest_score, double widest_other,
                          double widest_hard) {
  ScoreRowSpots out;
  out.other = SecondScoreSpot(g, widest_score, widest_other);
  // The width the second score will really take, so that the Hard EX moves in when the second
  // score is already squeezed.
  const double other_drawn = out.other.max_width > 0 ? out.other.max_width : widest_other;
  out.hard = SpotBeforeContent(g, out.other.inner - other_drawn - 10, widest_hard);
  if (out.hard.shown) return out;
  // Too little room outside the second score: both take their share of the room beside the
  // main score.
  // Only while each keeps a quarter of its widest width: squeezed further the digits run together,
  // and the Hard EX stays out (the plates of a 4:3 screen).
  const double room = out.other.inner - g.content_start - 10;
  const double widest = widest_other + widest_hard;
  // Also guards the divisions below against a total width of 0. Returning here leaves the second
  // score in the full spot it had alone, with the Hard EX not shown.
  if (widest <= 0 || room < kLeastShare * widest) return out;
  out.other.max_width = room * widest_other / widest;
  out.hard = SpotBeforeContent(g, out.other.inner - out.other.max_width - 10, widest_hard);
  out.hard.max_width = room * widest_hard / widest;
  // Set by hand because a share may be under the 28 that SpotBeforeContent asks for; the quarter
  // rule above has already decided that it is wide enough.
  out.hard.shown = true;
  return out;
}

// With w 300, a main score 80 wide and content_start 60 the name has 290 - 80 - 12 - 60 = 138; a
// second score drawn 70 wide leaves it 58.
std::optional<double> NameRoom(const PlateGeometry& g, double widest_score,
                               std::optional<double> other_drawn) {
  double room = (g.w - 10) - widest_score - 12 - g.content_start;
  if (other_drawn) room -= *other_drawn + 10;
  if (room < kLeastRoom) return std::nullopt;
  return room;
}

namespace {

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// The first judgment colour of the ITG set: the Fantastic blue.
Color FantasticColor(const System& sys) {
  const auto& colors = sys.tl().JudgmentColors;
  const auto it = colors.find("ITG");
  return it == colors.end() ? Look::Colors.Cyan : ColorFromHex(it->second[0]);
}

// The format must take exactly one double. A value that is not finite prints as 0, so a score
// never reads as nan or inf.
std::string TwoDecimals(const char* format, double v) {
  char text[48];
  std::snprintf(text, sizeof text, format, std::isfinite(v) ? v : 0.0);
  return text;
}

// The drawn width of a text showing `widest`, its own text kept.
double WidestWidth(scene::Text& text, const std::string& widest) {
  // The measured width includes the zoom, so the zoom has to be set on the text before this is
  // called.
  const std::string kept = text.text();
  text.settext(widest);
  const double width = text.zoomed_width();
  text.settext(kept);
  return width;
}

void Squeeze(scene::Text& text, const RowSpot& spot, double zoom) {
  text.maxwidth(spot.max_width > 0 ? spot.max_width / zoom : 0);
}

}  // namespace

// What the plate's parts are built from, read once.
struct Plate::Facts {
  // Facts lives only while Make runs, so a handler left on the root must copy out what it needs
  // and never keep a reference to it.
  System& sys;
  PlayerNumber pn;
  bool portrait = false;
  std::optional<std::string> avatar_path;
  PlateGeometry g;
  double dir = 1;  // the plate grows from its outer end inward
  Color player, far;
  const ActiveModifiers& o;
  bool ex = false, tutorial = false, workout = false, survival = false;
  // Survival and the Workout write their clock and calories into `Score` themselves.
  bool own_score = true;
  Color fantastic;

  // Members are initialised in the order they are declared, and some read earlier ones: g needs
  // avatar_path, ex needs o, and own_score needs survival and workout. Keep that order when adding
  // a field.
  Facts(System& sys, PlayerNumber pn, const Hud::HudView& view, double start)
      : sys(sys),
        pn(pn),
        portrait(view.portrait),
        avatar_path(GetPlayerAvatarPath(sys, pn)),
        g(PlateGeometryOf(pn, view.W, view.portrait, view.human_players, start,
                          avatar_path.has_value())),
        dir(pn == PlayerNumber::P1 ? 1 : -1),
        player(Look::PlayerColor(pn)),
        far(pn == PlayerNumber::P1 ? Look::Colors.Magenta : Look::Colors.Violet),
        o(sys.player(pn).ActiveModifiers),
        ex(o.ShowExScore),
        tutorial(sys.functions.call(fn::Tutorial::On)),
        workout(sys.functions.call(fn::Workout::On)),
        survival(sys.functions.call(fn::PlayModes::IsSurvival)),
        own_score(!survival && !workout),
        fantastic(FantasticColor(sys)) {}
};

std::unique_ptr<scene::Frame> Plate::Make(System& sys, PlayerNumber pn) {
  const Hud::HudView view = Hud::ViewOf(sys);
  const Facts f(sys, pn, view, Hud::TopLineStart(view));
  const double outer = pn == PlayerNumber::P1 ? f.g.left : f.g.right;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Plate" + std::string(ShortName(pn))).xy(outer, 0));
  // The plate starts transparent and 12 too high; the On handler set in AddScoreRow undoes both,
  // so without it the plate would stay invisible.
  root->diffusealpha(0).addy(-12);
  root->on("Off", [](scene::Actor& a) { a.linear(0.3).diffusealpha(0); });
  AddGlass(*root, f);
  AddBadge(*root, f);
  if (f.g.avatar) AddAvatar(*root, f);
  const ScoreRow row = AddScoreRow(*root, f);
  if (f.own_score) FollowScores(*root, f, row);
  const std::optional<double> goal =
      f.workout ? sys.functions.call(fn::Workout::Progress, pn) : std::nullopt;
  // Progress gives nothing for a Workout without a goal, and the gauge would then have nothing to
  // fill towards.
  if (f.o.HideLifebar || (f.workout && !goal)) return root;
  AddLife(*root, f);
  return root;
}

void Plate::AddGlass(scene::Frame& root, const Facts& f) {
  const PlateGeometry& g = f.g;
  const double dir = f.dir;
  // The quad is placed by its centre, hence half the width. The outer edge, left for P1 and right
  // for P2, takes the Panel tint.
  scene::Quad& glass = root.add(scene::Quad::make()
                                    .size(g.w, g.h)
                                    .xy(dir * g.w / 2, g.h / 2)
                                    .diffuse(WithAlpha(Look::Colors.Night, 0.82)));
  if (dir > 0)
    glass.diffuseleftedge(WithAlpha(Look::Colors.Panel, 0.95));
  else
    glass.diffuserightedge(WithAlpha(Look::Colors.Panel, 0.95));
  scene::Quad& line =
      root.add(scene::Quad::make().size(g.w, 2).xy(dir * g.w / 2, g.h - 1).diffuse(f.player));
  if (dir > 0)
    line.diffuserightedge(WithAlpha(f.player, 0.1));
  else
    line.diffuseleftedge(WithAlpha(f.player, 0.1));
}

void Plate::AddBadge(scene::Frame& root, const Facts& f) {
  const PlateGeometry& g = f.g;
  const double dir = f.dir;
  const Color player = f.player;
  scene::Mesh& badge = root.add(scene::Mesh::make(scene::MeshMode::Quads));
  // The outer side is upright at 0; the inner side runs from badge + slant at the top to badge at
  // the foot, which gives the lean. dir mirrors it for P2.
  const std::array<scene::Vertex, 4> corners{
      scene::Vertex{0, 6, 0, player}, scene::Vertex{dir * (g.badge + g.slant), 6, 0, player},
      scene::Vertex{dir * g.badge, g.h - 6, 0, player}, scene::Vertex{0, g.h - 6, 0, player}};
  badge.set_vertices(corners);
  // Centred on the badge's mean width, badge + slant / 2, as its top is wider than its foot.
  root.add(scene::Text::make(Look::Fonts.Display32)
               .settext(ShortName(f.pn))
               .xy(dir * (g.badge + g.slant / 2) / 2, g.h / 2)
               .zoom(g.h / 64)
               .diffuse(Look::Colors.Night));
}

void Plate::AddAvatar(scene::Frame& root, const Facts& f) {
  const PlateGeometry& g = f.g;
  // Make calls this only when g.avatar is set, which PlateGeometryOf does only when there is an
  // avatar path, so both optionals hold a value here.
  const double side = *g.avatar;
  // 8 from the badge's widest point to the picture; content_start leaves another 10 after it.
  const double x = f.dir * (g.badge + g.slant + 8 + side / 2);
  root.add(scene::Quad::make()
               .name("AvatarFrame")
               .size(side + 3, side + 3)
               .xy(x, g.h / 2)
               .diffuse(f.player));
  scene::Sprite& picture = root.add(scene::Sprite::make().name("Avatar"));
  picture.load(*f.avatar_path).zoomto(side, side).xy(x, g.h / 2);
}

Plate::ScoreRow Plate::AddScoreRow(scene::Frame& root, const Facts& f) {
  System& sys = f.sys;
  const PlateGeometry& g = f.g;
  const double dir = f.dir;
  const bool ex = f.ex;
  const double name_zoom = f.portrait ? 0.7 : 0.58;
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(f.pn);
  scene::Text& name = root.add(scene::Text::make("Common Normal")
                                   .name("Name")
                                   .settext(profile ? profile->display_name : std::string())
                                   .halign(dir > 0 ? 0 : 1)
                                   .xy(dir * g.content_start, 0.3 * g.h)
                                   .zoom(name_zoom)
                                   .diffuse(Look::Colors.Text));
  // Scores: the inner edge 10 from the inner end, growing outward.
  const double align = dir > 0 ? 1 : 0;
  // The neighbours are placed by this widest reading, so nothing shifts as the digits grow during
  // the song.
  const std::string widest_score = ex ? "100.00" : "100.00%";
  scene::Text& score = root.add(scene::Text::make(Look::Fonts.Count)
                                    .name("Score")
                                    .settext(ex ? "0.00" : "0.00%")
                                    .halign(align)
                                    .xy(dir * (g.w - 10), 0.34 * g.h)
                                    .zoom(g.score_zoom)
                                    .diffuse(ex ? f.fantastic : Look::Colors.Text));
  if (f.tutorial) score.diffusealpha(0);
  const double score_width = WidestWidth(score, widest_score);
  // The second score holds its widest text until the plate is shown, for the name to be fitted
  // and the Hard EX to be placed by it.
  const double other_zoom = 0.72 * g.score_zoom;
  scene::Text& other = root.add(scene::Text::make(Look::Fonts.Count)
                                    .name("Other")
                                    .settext(ex ? "100.00%" : "EX 100.00")
                                    .halign(align)
                                    .y(0.36 * g.h)
                                    .zoom(other_zoom)
                                    .diffuse(ex ? Look::Colors.Dim : f.fantastic));
  // The spot for a plate without the Hard EX; HardExSpots below may replace it with a narrower
  // one, which is why Squeeze waits until after that.
  RowSpot other_spot = SecondScoreSpot(g, score_width, other.zoomed_width());
  const bool other_shown = !f.tutorial && f.own_score;
  other.visible(other_shown);
  scene::Text* hard_ex = nullptr;
  if (f.o.ShowHardExScore && !f.tutorial && f.own_score) {
    const double hard_zoom = 0.6 * g.score_zoom;
    hard_ex = &root.add(scene::Text::make(Look::Fonts.Count)
                            .name("HardEx")
                            .settext("H.EX 0.00")
                            .halign(align)
                            .y(0.38 * g.h)
                            .zoom(hard_zoom)
                            .diffuse(HardExColor));
    // Placed by the second score at its widest, and kept to its room at its own widest.
    const ScoreRowSpots spots =
        HardExSpots(g, score_width, other.zoomed_width(), WidestWidth(*hard_ex, "H.EX 100.00"));
    other_spot = spots.other;
    hard_ex->x(dir * spots.hard.inner).visible(spots.hard.shown);
    hard_ex->maxwidth(spots.hard.max_width / hard_zoom);
  }
  other.x(dir * other_spot.inner);
  Squeeze(other, other_spot, other_zoom);
  root.on("On", [g, ex, other_shown, score_width, name_zoom, &name, &other](scene::Actor& a) {
    a.decelerate(0.35).diffusealpha(1).addy(12);
    // Measured while the text still holds its widest reading, already squeezed. After the settext
    // below, the shorter starting text would promise the name room that the score later grows
    // into.
    const double other_drawn = other.zoomed_width();
    const std::optional<double> room =
        NameRoom(g, score_width, other_shown ? std::optional<double>(other_drawn) : std::nullopt);
    name.visible(room.has_value());
    name.maxwidth(room ? *room / name_zoom : 0);
    other.settext(ex ? "0.00%" : "EX 0.00");
  });
  return {&score, &other, hard_ex};
}

void Plate::FollowScores(scene::Frame& root, const Facts& f, const ScoreRow& row) {
  System& sys = f.sys;
  const PlayerNumber pn = f.pn;
  const bool ex = f.ex;
  // Copied out of row, which is a local of Make and gone by the time the handlers run.
  scene::Text* hard_ex = row.hard_ex;
  // Dance points: redrawn at the text's next update after each judgment of the player's.
  scene::Text* dp_text = ex ? row.other : row.score;
  // In the routine style the share is the routine's, which either player's steps change.
  const bool routine = RoutineStyle(sys);
  dp_text->reservetweens(1);  // the queued redraw
  dp_text->on("Redraw", [&sys, pn, routine](scene::Actor& a) {
    static_cast<scene::Text&>(a).settext(PercentScoreText(PlateDancePoints(sys, pn, routine)));
  });
  // In the routine style either player's judgment counts, otherwise only this player's. Judgments
  // made while seeking are passed over, as the ReplaySeek handler redraws for them.
  root.on(GameplayMessages::Judgment, [&sys, pn, dp_text, routine](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event || (!routine && event->player != pn) || event->seeking) return;
    // Judgments that arrive before the queued redraw has run share it, and the redraw reads the
    // total as it stands then, so none is lost.
    if (dp_text->queued_segments() == 0) dp_text->queuecommand("Redraw");
  });
  // Clearing the queue first leaves exactly one redraw waiting, whatever was queued before the
  // seek.
  root.on(GameplayMessages::ReplaySeek,
          [dp_text](scene::Actor&) { dp_text->stoptweening().queuecommand("Redraw"); });
  scene::Text* ex_text = ex ? row.score : row.other;
  // The EX texts are set straight from the message, without a queued redraw. A field that is
  // missing or not a number reads as 0.
  root.on("ExCountsChanged", [pn, ex_text, hard_ex, ex](scene::Actor&, const Value& params) {
    if (PlayerField(params) != pn) return;
    const Value v = params.get("ExScore");
    ex_text->settext(TwoDecimals(ex ? "%.2f" : "EX %.2f", v.is_number() ? v.as_number() : 0.0));
    if (!hard_ex) return;
    const Value hard = params.get("HardExScore");
    hard_ex->settext(TwoDecimals("H.EX %.2f", hard.is_number() ? hard.as_number() : 0.0));
  });
}

namespace {

// What the life gauge is drawn with.
struct GaugeLook {
  // Held by value because the gauge outlives the Facts it is filled from.
  PlateGeometry g;
  double dir = 1;
  Color player, far;
  bool tutorial = false, workout = false, survival = false;
};

// The life gauge ("Life"): a widget that keeps its segments and the value they were painted
// at, painted again only while the value moves, is low or full (their pulse) and on the beat.
class LifeGauge final : public Look::Widget {
 public:
  LifeGauge(System& sys, PlayerNumber pn, GaugeLook look) : Widget(sys), pn_(pn), look_(look) {}

 private:
  void Build() override {
    const PlateGeometry& g = look_.g;
    segments_ = add(scene::Mesh::make(scene::MeshMode::Quads).name("Segments"));
    pointer_ = add(TutorialPointer(sys(), g.gauge_w + 20, g.gauge_h + 16));
    pointer_->xy(look_.dir * g.gauge_w / 2, g.gauge_h / 2);
    // A first painting at the starting value, so the mesh has its segments before On arrives. Time
    // 0 will do, as t only moves the shimmer.
    Paint(0);
    scene::Frame& life = root();
    on(life, "On", [this] {
      // Without a meter the value stays as it was, 0.5 from the start.
      if (std::optional<double> m = Meter()) value_ = *m;
      Paint(0);
    });
    on(life, GameplayMessages::LifeChanged, [this](scene::Actor&, const Value& params) {
      // In a Workout the gauge shows the progress Follow reads, so a change of life must not
      // overwrite it.
      if (look_.workout || PlayerField(params) != pn_) return;
      const Value v = params.get("Life");
      if (v.is_number()) value_ = v.as_number();
    });
    if (look_.tutorial) {
      on(life, "QLVTutorialLife", [this](scene::Actor&, const Value& params) {
        const Value level = params.get("level");
        if (level.is_number()) {
          tutorial_level_ = std::clamp(level.as_number(), 0.0, 1.0);
          return;
        }
        // A message without a numeric level ends the lesson's hold. Follow has been writing that
        // level into value_, so the meter is read again here; otherwise the gauge would keep the
        // lesson's level until the next LifeChanged.
        tutorial_level_.reset();
        if (std::optional<double> m = Meter()) value_ = *m;
      });
    }
    on(life, "QLVTutorialPoint", [this](scene::Actor&, const Value& params) {
      const Value what = params.get("what");
      if (!what.is_text() || what.as_text() != "life") return;
      const Value length = params.get("length");
      PointOut(*pointer_, length.is_number() ? length.as_number() : 0.0);
    });
    every_frame(life, [this](scene::Actor&, double) { Follow(); });
  }

  std::optional<double> Meter() const {
    const System& sys = this->sys();
    return sys.svc.gameplay ? sys.svc.gameplay->life(pn_) : std::nullopt;
  }

  // Every frame: the value from its source, painted again when it shows.
  void Follow() {
    // The sources go from weakest to strongest: the value left by LifeChanged, then the Survival
    // meter or the Workout progress, and last the tutorial's level, which wins over them all while
    // it is set.
    System& sys = this->sys();
    if (look_.survival) {
      if (std::optional<double> m = Meter()) value_ = *m;
    } else if (look_.workout) {
      value_ = sys.functions.call(fn::Workout::Progress, pn_).value_or(0.0);
    }
    if (tutorial_level_) value_ = *tutorial_level_;
    const double v = value_;
    // Low and full gauges are painted every frame because their colours move with the beat or the
    // clock while the value stands still; otherwise a frame with an unchanged value costs no
    // painting.
    if ((v > 0 && v < 0.25) || v >= 1 || v != painted_) Paint(sys.svc.clock.seconds());
  }

  void Paint(double t) {
    const PlateGeometry& pg = look_.g;
    // Each segment owns an equal step of the gauge and four vertices of the mesh. At a width of
    // 203.32 with 22 segments a step is 9.24, of which 6.65 is drawn and the rest is the gap.
    const double step = pg.gauge_w / pg.segments;
    std::span<scene::Vertex> v = segments_->vertices(static_cast<std::size_t>(pg.segments) * 4);
    const double beat = sys().svc.position.song_beat();
    // floor rather than truncation keeps the fraction from 0 up to 1 for negative beats too: -0.25
    // gives 0.75.
    const double fraction = beat - std::floor(beat);
    for (int i = 1; i <= pg.segments; ++i) {
      const SegmentPaint p =
          PaintSegment(i, pg.segments, value_, t, fraction, look_.player, look_.far, look_.workout);
      const double x0 = (i - 1) * step, x1 = x0 + 0.72 * step, lean = 0.45 * pg.gauge_h;
      scene::Vertex* q = &v[static_cast<std::size_t>(i - 1) * 4];
      // The top corners are pushed inward by lean, 4.5 for a gauge 10 high, and the foot stays on
      // the step. dir makes P2's gauge fill from the right.
      q[0] = {look_.dir * (x0 + lean), 0, 0, p.color};
      q[1] = {look_.dir * (x1 + lean), 0, 0, p.color};
      q[2] = {look_.dir * x1, pg.gauge_h, 0, p.color};
      q[3] = {look_.dir * x0, pg.gauge_h, 0, p.color};
    }
    painted_ = value_;
  }

  PlayerNumber pn_;
  GaugeLook look_;
  double value_ = 0.5;
  // Outside the range of a life, so no value counts as painted before the first Paint.
  double painted_ = -1;
  std::optional<double> tutorial_level_;
  Part<scene::Mesh> segments_;
  Part<scene::Frame> pointer_;
};

}  // namespace

void Plate::AddLife(scene::Frame& root, const Facts& f) {
  const GaugeLook look{.g = f.g,
                       .dir = f.dir,
                       .player = f.player,
                       .far = f.far,
                       .tutorial = f.tutorial,
                       .workout = f.workout,
                       .survival = f.survival};
  std::unique_ptr<scene::Frame> life =
      Look::Widget::Mount<LifeGauge>(f.sys, "Life", f.pn, look).first;
  // Starting at content_start, the gauge ends 10 short of the plate's inner end, since gauge_w was
  // cut by that margin.
  life->xy(f.dir * f.g.content_start, 0.62 * f.g.h);
  root.add(std::move(life));
}

}  // namespace qlv
