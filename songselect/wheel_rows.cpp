/*
 * Draws the rows, grades and highlight of the song wheel and tells the wheel where to place them.
 * InstallWheelGraphics registers one factory per wheel part. Each graphic with moving parts builds
 * its display objects once in its constructor and gives the frame away through take_frame. It
 * keeps raw pointers into that frame, through which later set or set_grade calls show, hide, move
 * and recolour the objects for the row at hand. Grade frames and clear lamps are worked out by
 * free functions that touch no display objects.
 */
#include "songselect/wheel_rows.hpp"

#include <algorithm>
#include <cmath>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "songselect/favorites.hpp"

namespace qlv {
namespace {

namespace C = Look;
constexpr double kPulsePeriod = 0.8;
constexpr Color kQuintColor{1, 0.2, 0.406, 1};
constexpr Color kGroupGlass = Look::Rgb(0x121a4a);
// Distance of the edit and cloud badges from the row's right edge.
constexpr double kMarkInset = 8;

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// 70% of the way from white to the colour.
Color TowardWhite(Color c) {
  // Each channel keeps 70% of its distance from 1, so 0.2 becomes 1 - 0.8 * 0.7 = 0.44. Alpha
  // passes through unchanged.
  return Color{1 + (c.r - 1) * 0.7, 1 + (c.g - 1) * 0.7, 1 + (c.b - 1) * 0.7, c.a};
}

// Shifts the actor between the colour and its paler version, one cycle per kPulsePeriod. Favourite
// stars get this once when built, a lamp again at each update because its colour can change.
void Pulsing(scene::Actor& a, Color c) {
  a.diffuseshift().effectperiod(kPulsePeriod).effectcolor1(c).effectcolor2(TowardWhite(c));
}

// A side counts when it is both joined and human, so a joined side without a human player does not
// switch the stars to their two-player layout.
bool TwoPlayers(const System& sys) {
  int humans = 0;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_side_joined(pn) && sys.svc.players.is_human_player(pn)) ++humans;
  return humans > 1;
}

std::string WheelArt(const System& sys, const std::string& name) {
  return sys.svc.theme.graphic_path("_Quorlavine/wheel/" + name);
}

// A graphic whose display objects are built into `root` and kept by pointer.
class Graphic : public WheelGraphic {
 public:
  // The frame sits at the row's left edge, so children place themselves from x = 0 and span the
  // row with halign(0) and the full width.
  explicit Graphic(const RowGeometry& g) : geometry(g) {
    root = std::make_unique<scene::Frame>(scene::Frame::make().x(g.left));
    frame_ = root.get();
  }
  // Hands over ownership, so a second call returns null. Moving the pointer does not move the
  // frame itself: frame_ and the pointers kept by subclasses stay valid as long as the new owner
  // keeps the frame alive.
  std::unique_ptr<scene::Frame> take_frame() override { return std::move(root); }

 protected:
  scene::Frame& frame() { return *frame_; }
  RowGeometry geometry;
  std::unique_ptr<scene::Frame> root;
  scene::Frame* frame_ = nullptr;
};

// The plain glass row of a course, and the base that a song row adds its badges and stars to.
class CourseGraphic : public Graphic {
 public:
  explicit CourseGraphic(System& sys) : Graphic(WheelRowGeometry(sys)), sys_(sys) {
    glass_ = &frame().add(scene::Quad::make()
                              .name("Glass")
                              .halign(0)
                              .size(geometry.width, geometry.height - 2)
                              .diffuse(WithAlpha(C::Colors.Panel, 0.8)));
    frame().add(scene::Quad::make()
                    .name("Hairline")
                    .halign(0)
                    .size(geometry.width, 1)
                    .y(geometry.height / 2 - 1)
                    .diffuse(WithAlpha(C::Colors.Blue, 0.22)));
  }
  void set(const WheelRow& row) override {
    // Repainting the whole quad first clears a pink right edge left by the row shown before;
    // without it the tint would stick to reused graphics.
    glass_->diffuse(WithAlpha(C::Colors.Panel, 0.8));
    // Rows without a song keep the plain glass. For a song, the tint marks a group whose sync
    // offset does not round to -9 ms.
    if (row.song && !IsUsualGroupOffset(sys_.svc.songs.group_sync_offset(row.song->group)))
      glass_->diffuserightedge(WithAlpha(C::Colors.Pink, 0.4));
  }

 protected:
  System& sys_;
  scene::Quad* glass_ = nullptr;
};

// Adds an edit badge, a cloud and one favourite star per player to the course row. All of them
// start hidden and are decided anew in set.
class SongGraphic : public CourseGraphic {
 public:
  explicit SongGraphic(System& sys) : CourseGraphic(sys) {
    const double right = geometry.width - kMarkInset;
    edits_ = &frame().add(scene::Sprite::make(WheelArt(sys, "Has Edit (doubleres).png"))
                              .name("HasEdits")
                              .halign(1)
                              .x(right)
                              .zoom(0.375)
                              .visible(false));
    cloud_ = &frame().add(scene::Sprite::make(WheelArt(sys, "Quorlavine cloud (doubleres).png"))
                              .name("Cloud")
                              .halign(1)
                              .x(right)
                              .zoom(0.4)
                              .diffusealpha(0.85)
                              .visible(false));
    for (PlayerNumber pn : kPlayers) {
      scene::Sprite& star =
          frame().add(scene::Sprite::make(C::Texture(sys, "star.png"))
                          .name(std::string("Favorite") + std::string(ShortName(pn)))
                          .x(-23)
                          .visible(false));
      Pulsing(star, C::PlayerColor(pn));
      stars_[static_cast<std::size_t>(pn)] = &star;
    }
  }
  void set(const WheelRow& row) override {
    CourseGraphic::set(row);
    // May be null. Each use below checks it, so a row without a song shows no badges and no stars.
    const Song* song = row.song;
    const bool remote = song && song->remote;
    const std::string type = CurrentStepsType(sys_.svc.style);
    // An Edit chart counts only if it belongs to the current style's steps type, which is read on
    // each call because the style may differ from the last one.
    const bool edits =
        song && std::any_of(song->steps.begin(), song->steps.end(), [&](const Steps& st) {
          return st.steps_type == type && st.difficulty == "Difficulty_Edit";
        });
    const double right = geometry.width - kMarkInset;
    const bool dark = DarkUI(sys_);
    // The cloud uses the same right edge, so on a remote song the edit badge moves 22 units left
    // to make room.
    edits_->visible(edits).x(remote ? right - 22 : right);
    edits_->diffuse(dark ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
    // Setting diffuse replaces the alpha too, so the 0.85 given in the constructor has to be
    // repeated here.
    cloud_->visible(remote).diffuse(dark ? Color{0, 0, 0, 0.85} : Color{1, 1, 1, 0.85});
    const bool two = TwoPlayers(sys_);
    for (PlayerNumber pn : kPlayers) {
      scene::Sprite& star = *stars_[static_cast<std::size_t>(pn)];
      star.visible(song && IsFavorite(sys_, pn, *song));
      const double side = two ? 15 : 20;
      // With two players the stars shrink to 15 and sit at -8 and 8, covering -15.5 to -0.5 and
      // 0.5 to 15.5, so they do not overlap. Otherwise the star is 20 high and centred.
      star.zoomto(side, side).y(two ? (pn == PlayerNumber::P1 ? -8 : 8) : 0);
    }
  }

 private:
  scene::Sprite* edits_ = nullptr;
  scene::Sprite* cloud_ = nullptr;
  // Indexed by the player number, so its values must be 0 and 1.
  std::array<scene::Sprite*, 2> stars_{};
};

// The row of a group. Whether it is expanded is fixed at construction, which is why the wheel gets
// separate factories for the collapsed and expanded parts.
class SectionGraphic : public Graphic {
 public:
  SectionGraphic(System& sys, bool expanded) : Graphic(WheelRowGeometry(sys)) {
    const double h = geometry.height - 2;
    glass_ = &frame().add(scene::Quad::make()
                              .name("Glass")
                              .halign(0)
                              .size(geometry.width, h)
                              .diffuse(WithAlpha(kGroupGlass, 0.92)));
    bar_ =
        &frame().add(scene::Quad::make().name("Bar").halign(0).size(4, h).diffuse(C::Colors.Blue));
    frame().add(scene::Quad::make()
                    .name("Hairline")
                    .halign(0)
                    .size(geometry.width, 1)
                    .y(geometry.height / 2 - 1)
                    .diffuse(WithAlpha(C::Colors.Blue, 0.3)));
    icons_ = &frame().add(scene::Frame::make().name("Folders").x(-3));
    const std::string folder = WheelArt(sys, "folder-solid.png");
    // Puts the folders on a diagonal at (-4, 4), (0, 0) and (4, -4). The middle one is the icon
    // shown alone for a group that is no parent.
    for (int i = 0; i < 3; ++i)
      folders_[static_cast<std::size_t>(i)] =
          &icons_->add(scene::Sprite::make(folder).zoom(0.175).xy((i - 1) * 4, (1 - i) * 4));
    // No pointer is kept to the wash, since set never changes it.
    if (expanded)
      frame().add(scene::Quad::make()
                      .name("Wash")
                      .halign(0)
                      .size(geometry.width, h)
                      .diffuse(Color{1, 1, 1, 0.07})
                      .blend(scene::BlendMode::Add));
  }
  void set(const WheelRow& row) override {
    // As on song rows, the full repaint removes the previous group's edge colour before a new one
    // is applied; a group without a colour stays plain.
    glass_->diffuse(WithAlpha(kGroupGlass, 0.92));
    if (row.color) glass_->diffuseleftedge(WithAlpha(*row.color, 0.22));
    bar_->diffuse(row.color.value_or(C::Colors.Blue));
    folders_[0]->visible(row.parent_group).diffuse(WithAlpha(C::Colors.Dim, 0.45));
    // The middle folder is visible on every section row. It takes the group's own colour when the
    // row is no parent group and has one; otherwise it is dimmed. The outer two appear just for
    // parent groups, making a stack of three.
    folders_[1]->diffuse(!row.parent_group && row.color ? *row.color
                                                        : WithAlpha(C::Colors.Dim, 0.7));
    folders_[2]->visible(row.parent_group).diffuse(C::Colors.Dim);
    // A group that lies inside a parent has its icon moved right, from -3 to 8, to show the
    // nesting.
    icons_->x(!row.parent_group && !row.parent.empty() ? 8 : -3);
  }

 private:
  scene::Quad* glass_ = nullptr;
  scene::Quad* bar_ = nullptr;
  scene::Frame* icons_ = nullptr;
  std::array<scene::Sprite*, 3> folders_{};
};

// Gives the wheel a valid frame with nothing in it, rather than null.
class Empty : public WheelGraphic {
 public:
  std::unique_ptr<scene::Frame> take_frame() override {
    return std::make_unique<scene::Frame>(scene::Frame::make());
  }
};

// One player's grade and clear lamp for a song, updated through set_grade.
class GradeGraphicImpl : public Graphic {
 public:
  explicit GradeGraphicImpl(System& sys) : Graphic(WheelRowGeometry(sys)), sys_(sys) {
    root->x(0);                                  // placed by the wheel's grade metrics
    // Leaves grade_ and lamp_ null, which set_grade relies on to do nothing in course mode.
    if (sys.svc.style.is_course_mode()) return;  // no grades and no lamps on courses
    grade_ = &frame().add(scene::Sprite::make(sys.svc.theme.graphic_path("Grades/grades 1x19.png"))
                              .name("Grade")
                              .animate(false)
                              .zoom(TL_WideScale(sys, 0.18, 0.3))
                              .visible(false));
    lamp_ = &frame().add(
        scene::Quad::make().name("Lamp").size(TL_WideScale(sys, 5, 6), 31).visible(false));
  }
  void set_grade(const WheelGradeEvent& event) override {
    // Both sprites are built together, so this one check covers lamp_ as well.
    if (!grade_) return;
    const std::vector<WheelHighScore>* scores = event.scores;
    // One quint anywhere in the list is enough, but GradeFrame lets it matter only for a tier 1
    // grade.
    const bool quint = scores && std::any_of(scores->begin(), scores->end(), IsQuint);
    std::optional<int> frame;
    if (event.grade)
      frame = GradeFrame(
          *event.grade, quint,
          SaturatingInt(MetricNumber(sys_, "PlayerStageStats", "NumGradeTiersUsed", 17)));
    // The frame is set only when there is one; a missing or unknown grade hides the sprite and
    // leaves its old frame.
    grade_->visible(frame.has_value());
    if (frame) grade_->setstate(*frame);
    const std::optional<int> lamp = ClearLamp(scores);
    lamp_->visible(lamp.has_value());
    if (!lamp) return;
    const double w = sys_.svc.display.width(), h = sys_.svc.display.height();
    // Displays of 21:9 or wider push the lamp 10 units further out. The height check avoids
    // dividing by zero.
    double x = TL_WideScale(sys_, 13, 20) + (h > 0 && w / h >= 21.0 / 9 ? 10 : 0);
    // Mirrors the lamp about the grade's origin: left for player one, right for the other.
    lamp_->x(event.player == PlayerNumber::P1 ? -x : x);
    Pulsing(*lamp_, LampColor(sys_, *lamp));
  }

 private:
  System& sys_;
  scene::Sprite* grade_ = nullptr;
  scene::Quad* lamp_ = nullptr;
};

class HighlightGraphic : public Graphic {
 public:
  explicit HighlightGraphic(System& sys) : Graphic(WheelRowGeometry(sys)) {
    const double w = geometry.width, h = geometry.height - 2;
    const Color cyan = C::Colors.Cyan;
    frame().add(scene::Quad::make()
                    .name("Wash")
                    .halign(0)
                    .size(w, h)
                    .diffuse(WithAlpha(cyan, 0.3))
                    .diffuserightedge(WithAlpha(cyan, 0.06)));
    // The lines are 2 units thick, so moving their centres 1 unit inward makes them flush with the
    // wash: at h = 30 they sit at -14 and 14, and the upper one covers -15 to -13.
    for (double y : {-h / 2 + 1, h / 2 - 1})
      frame().add(scene::Quad::make().halign(0).size(w, 2).y(y).diffuse(cyan).diffuserightedge(
          WithAlpha(cyan, 0.25)));
    frame().add(scene::Quad::make().name("Bar").halign(0).size(5, h).diffuse(cyan));
    scene::Sprite& flare = frame().add(scene::Sprite::make(C::Texture(sys, "flare.png"))
                                           .name("Flare")
                                           .diffuse(WithAlpha(cyan, 0.45))
                                           .blend(scene::BlendMode::Add));
    flare.zoomto(70, 2.2 * h);
  }
};

}  // namespace

RowGeometry WheelRowGeometry(const System& sys) {
  return RowGeometry{SSMLayout::ItemWidth(sys), SSMLayout::ItemHeight(sys),
                     SSMLayout::ItemLeft(sys)};
}

// Reads every value from the layout when called. It is registered as a callback, so the wheel can
// ask for the placement again.
WheelPlacement SongWheelPlacement(System& sys) {
  WheelPlacement p;
  p.x = SSMLayout::WheelX(sys);
  p.y = SSMLayout::WheelY(sys);
  p.item_height = SSMLayout::ItemHeight(sys);
  p.items = SSMLayout::NumItems(sys);
  p.item_left = SSMLayout::ItemLeft(sys);
  p.title_x = SSMLayout::TitleX(sys);
  p.title_width = SSMLayout::TitleWidth(sys);
  p.rows_above = SSMLayout::RowsAbove(sys);
  p.rows_below = SSMLayout::RowsBelow(sys);
  return p;
}

// True from -0.0095 up to, but not including, -0.0085, apart from the tiny nudge. For -0.0095 the
// sum is -9.5 + 0.5 = -9, which rounding error could otherwise leave just below -9 and floor to
// -10.
bool IsUsualGroupOffset(double seconds) {
  // Thousandths, halves upward; the nudge keeps a half written in decimal (-0.0095) a half.
  return std::floor(seconds * 1000 + 0.5 + 1e-9) == -9;
}

// As score must be 0, the last test means w1 is above zero, so an entry with no w1 count is
// refused even at a full percentage.
bool IsQuint(const WheelHighScore& s) {
  return s.percent_dp == 1.0 && s.score == 0 && s.w1 > s.score;
}

// Lamps are ranked with lower as better: 0 for a quint, then 1 to 4 after the W1 to W4 awards.
// Single-digit and one-off awards share the lamp of their full combo, and any other award gives no
// lamp.
std::optional<int> ScoreLamp(const WheelHighScore& s) {
  // The quint lamp also needs the tier 1 grade; without it the entry is judged by its stage award
  // below.
  if (s.grade == "Grade_Tier01" && IsQuint(s)) return 0;
  const std::string& a = s.stage_award;
  if (a == "StageAward_FullComboW1") return 1;
  if (a == "StageAward_FullComboW2" || a == "StageAward_SingleDigitW2" || a == "StageAward_OneW2")
    return 2;
  if (a == "StageAward_FullComboW3" || a == "StageAward_SingleDigitW3" || a == "StageAward_OneW3" ||
      a == "StageAward_100PercentW3")
    return 3;
  if (a == "StageAward_FullComboW4") return 4;
  return std::nullopt;
}

// Picks the lowest lamp over all scores, so lamps 3, 1 and 2 give 1. Scores without a lamp are
// skipped, and a null or empty list gives none.
std::optional<int> ClearLamp(const std::vector<WheelHighScore>* scores) {
  std::optional<int> best;
  if (!scores) return best;
  for (const WheelHighScore& s : *scores)
    if (std::optional<int> lamp = ScoreLamp(s); lamp && (!best || *lamp < *best)) best = lamp;
  return best;
}

// Maps a grade to a frame of the 19-frame sheet: 0 for a quint, the tier number for a tier, and
// the one after the last tier for a fail. With 17 tiers a fail is frame 18, the sheet's last.
std::optional<int> GradeFrame(const std::string& grade, bool quint, int tiers_used) {
  if (grade == "Grade_Failed") return tiers_used + 1;
  // The prefix has 10 characters, so a length of 12 guarantees exactly two more, at indexes 10 and
  // 11.
  if (!grade.starts_with("Grade_Tier") || grade.size() != 12) return std::nullopt;
  const char d1 = grade[10], d2 = grade[11];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return std::nullopt;
  const int tier = (d1 - '0') * 10 + (d2 - '0');
  // Refuses tier 0, which would pick the quint frame, and tiers past the last used, which could
  // pick the failed frame: with 17 tiers, "Grade_Tier18" gives none.
  if (tier < 1 || tier > tiers_used) return std::nullopt;
  return tier == 1 && quint ? 0 : tier;
}

// Lamps 1 to 4 use entries 0 to 3 of the game mode's judgment colours, or of "ITG" when the mode
// has none. The text colour is the last resort.
Color LampColor(const System& sys, int lamp) {
  if (lamp <= 0) return kQuintColor;
  const auto& colors = sys.tl().JudgmentColors;
  auto it = colors.find(sys.global().GameMode);
  if (it == colors.end()) it = colors.find("ITG");
  if (it == colors.end() || lamp > 4) return C::Colors.Text;
  return ColorFromHex(it->second[static_cast<std::size_t>(lamp - 1)]);
}

std::unique_ptr<WheelGraphic> CourseRow(System& sys) {
  return std::make_unique<CourseGraphic>(sys);
}
std::unique_ptr<WheelGraphic> SongRow(System& sys) {
  return std::make_unique<SongGraphic>(sys);
}
std::unique_ptr<WheelGraphic> SectionRow(System& sys, bool expanded) {
  return std::make_unique<SectionGraphic>(sys, expanded);
}
std::unique_ptr<WheelGraphic> EmptyRow() {
  return std::make_unique<Empty>();
}
std::unique_ptr<WheelGraphic> GradeGraphic(System& sys) {
  return std::make_unique<GradeGraphicImpl>(sys);
}
std::unique_ptr<WheelGraphic> Highlight(System& sys) {
  return std::make_unique<HighlightGraphic>(sys);
}

// Centres a lone title and splits the pair around the middle when there is a subtitle. Both cases
// set the title's y, so a reused banner does not keep the other case's position.
void TextBannerAfterSet(scene::Text& title, scene::Text& subtitle) {
  if (subtitle.text().empty()) {
    title.y(0);
    return;
  }
  title.y(-6);
  subtitle.y(6);
}

// Does nothing without a wheel. The factories run later, whenever the wheel asks for a graphic,
// and most capture sys by reference, so sys must outlive their registration.
void InstallWheelGraphics(System& sys) {
  MusicWheel* wheel = sys.svc.wheel;
  if (!wheel) return;
  sys.keep(wheel->set_graphic(kWheelSongPart, [&sys] { return SongRow(sys); }));
  sys.keep(wheel->set_graphic(kWheelCoursePart, [&sys] { return CourseRow(sys); }));
  sys.keep(
      wheel->set_graphic(kWheelSectionCollapsedPart, [&sys] { return SectionRow(sys, false); }));
  sys.keep(wheel->set_graphic(kWheelSectionExpandedPart, [&sys] { return SectionRow(sys, true); }));
  sys.keep(wheel->set_graphic(kWheelRandomPart, [] { return EmptyRow(); }));
  sys.keep(wheel->set_graphic(kWheelGrades, [&sys] { return GradeGraphic(sys); }));
  sys.keep(wheel->set_graphic(kWheelHighlight, [&sys] { return Highlight(sys); }));
  sys.keep(wheel->set_text_banner_hook(TextBannerAfterSet));
  sys.keep(wheel->set_placement([&sys] { return SongWheelPlacement(sys); }));
}

}  // namespace qlv
