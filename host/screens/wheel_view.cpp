/*
 * Draws the music wheel with a fixed set of items that are built once and then given new rows. A
 * refresh works out which row falls on each item from the chosen index, and set_item then switches
 * graphics, fills the texts and sends each enabled player's grade. Frames belong to the scene tree
 * and graphics to the items, so the frame pointers kept here are plain references into the tree.
 */
#include "host/screens/wheel_view.hpp"

#include <algorithm>

#include "host/game_state.hpp"
#include "host/screens/music_wheel.hpp"
#include "host/songs/high_scores.hpp"

namespace qlv::host {
namespace {

constexpr const char* kFont = "Common Normal";
constexpr Color kTitle{0.93, 0.95, 1, 1};
constexpr Color kSubtitle{0.62, 0.7, 0.9, 1};

// The order is fixed by set_item, which picks a part by its index here: 0 song, 1 course, 2 closed
// section, 3 open section, 4 anything else.
constexpr std::array<const char*, 5> kPartNames{kWheelSongPart, kWheelCoursePart,
                                                kWheelSectionCollapsedPart,
                                                kWheelSectionExpandedPart, kWheelRandomPart};

// For a wheel without a placement of its own. At 850 x 480 this puts the wheel at x 637.5, y 240,
// with items 32 high and titles 300 wide.
WheelPlacement DefaultPlacement(double w, double h) {
  WheelPlacement p;
  p.x = w * 0.75;
  p.y = h / 2;
  p.item_height = h / 15;
  p.title_width = w / 2.125 - 100;
  return p;
}

std::unique_ptr<WheelGraphic> Make(const WheelGraphicFactory& factory) {
  return factory ? factory() : nullptr;
}

scene::Frame* Hang(scene::Frame& parent, WheelGraphic* graphic) {
  if (!graphic) return nullptr;
  // The frame moves into the parent, while the graphic itself stays with the caller, which still
  // sends it events. Null means there is nothing to show or hide.
  std::unique_ptr<scene::Frame> frame = graphic->take_frame();
  return frame ? &parent.add(std::move(frame)) : nullptr;
}

// The song's chart of the player's chosen difficulty in the player's steps type.
const Steps* ChartFor(const Song& song, const Steps* chosen) {
  if (!chosen) return nullptr;
  for (const Steps& st : song.steps)
    if (st.steps_type == chosen->steps_type && st.difficulty == chosen->difficulty) return &st;
  return nullptr;
}

}  // namespace

// The result points into a buffer that the next call for the same player overwrites, so a graphic
// that needs the scores later must copy them. Null means no chart or no score store; a chart
// without scores gives an empty list.
const std::vector<WheelHighScore>* WheelView::kept_scores(PlayerNumber pn, const Song& song,
                                                          const Steps* chart) {
  const HighScores* kept = wheel_.kept_scores();
  if (!kept || !chart) return nullptr;
  // A player on a profile of their own sees its list; a guest sees the machine's.
  const std::optional<ProfileInfo> profile = game_.profile(pn);
  const std::vector<HighScore> list = profile && profile->persistent
                                          ? kept->profile_scores(pn, song, *chart)
                                          : kept->machine_scores(song, *chart);
  std::vector<WheelHighScore>& out = scores_[static_cast<std::size_t>(pn)];
  // Entries left from the previous chart are reused, so each field that is read later has to be
  // set again in the loop.
  out.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const HighScore& from = list[i];
    const auto w1 = from.tap_note_scores.find("W1");
    out[i].grade = from.grade;
    out[i].percent_dp = from.percent_dp;
    out[i].w1 = w1 == from.tap_note_scores.end() ? 0 : w1->second;
    out[i].stage_award = StageAwardOf(from);
    out[i].score = from.score;
  }
  return &out;
}

void WheelView::build(scene::Frame& content, double w, double h) {
  const WheelPlacement at = wheel_.placement().value_or(DefaultPlacement(w, h));
  // Without a limit the item count is used, which no offset from the middle can reach.
  rows_above_ = at.rows_above.value_or(at.items);
  rows_below_ = at.rows_below.value_or(at.items);
  root_ = &content.add(scene::Frame::make().name("MusicWheel").xy(at.x, at.y));
  // Setting the lowest bit makes the count odd, so one item sits in the middle with as many above
  // as below: 12 becomes 13, with the middle at index 6. Zero or less ends up as one item.
  const int count = std::max(1, at.items | 1);
  // Clearing first drops the graphics and frame pointers of an earlier build. The full size is set
  // before the loop, so references to items stay valid in it.
  items_.clear();
  items_.resize(static_cast<std::size_t>(count));
  const int middle = count / 2;
  for (int i = 0; i < count; ++i) {
    Item& item = items_[static_cast<std::size_t>(i)];
    item.frame = &root_->add(scene::Frame::make().name("Item").y((i - middle) * at.item_height));
    for (std::size_t k = 0; k < kParts; ++k) {
      item.parts[k] = Make(wheel_.graphic(kPartNames[k]));
      item.part_frames[k] = Hang(*item.frame, item.parts[k].get());
    }
    for (std::size_t p = 0; p < 2; ++p) {
      item.grades[p] = Make(wheel_.graphic(kWheelGrades));
      item.grade_frames[p] = Hang(*item.frame, item.grades[p].get());
      // The two players' grades share the space left of the title: with title_x at 100 they stand
      // 30 and 70 units from the item's left edge.
      if (item.grade_frames[p])
        item.grade_frames[p]->x(at.item_left + at.title_x * (p == 0 ? 0.3 : 0.7));
    }
    const double text_x = at.item_left + at.title_x;
    // As the limit counts unzoomed units, a title_width of 300 becomes 500 here and is 300 again
    // after the zoom of 0.6.
    item.title = &item.frame->add(scene::Text::make(kFont)
                                      .name("Title")
                                      .halign(0)
                                      .x(text_x)
                                      .maxwidth(at.title_width / 0.6)
                                      .zoom(0.6)
                                      .diffuse(kTitle));
    item.subtitle = &item.frame->add(scene::Text::make(kFont)
                                         .name("Subtitle")
                                         .halign(0)
                                         .x(text_x)
                                         .maxwidth(at.title_width / 0.45)
                                         .zoom(0.45)
                                         .diffuse(kSubtitle));
    // The label starts further left than the title but ends at the same right edge, because
    // title_x - 24 is added to its width.
    item.label = &item.frame->add(scene::Text::make(kFont)
                                      .name("Label")
                                      .halign(0)
                                      .x(at.item_left + 24)
                                      .maxwidth((at.title_width + at.title_x - 24) / 0.6)
                                      .zoom(0.6)
                                      .diffuse(kTitle));
  }
  highlight_ = Make(wheel_.graphic(kWheelHighlight));
  Hang(*root_, highlight_.get());
  refresh();
}

void WheelView::refresh() {
  const std::vector<WheelRow>& rows = wheel_.rows();
  const auto n = static_cast<long long>(rows.size());
  const auto middle = static_cast<long long>(items_.size() / 2);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    const long long offset = static_cast<long long>(i) - middle;
    // A short list shows each row once.
    const bool shown = n > 0 && offset >= -(n - 1) / 2 && offset <= n / 2 &&
                       offset >= -rows_above_ && offset <= rows_below_;
    item.frame->visible(shown);
    if (!shown) continue;
    // The list wraps round: with 10 rows, row 0 chosen and offset -2, the remainder is -2 and
    // becomes row 8.
    long long at = (static_cast<long long>(wheel_.chosen_index()) + offset) % n;
    if (at < 0) at += n;
    set_item(item, rows[static_cast<std::size_t>(at)]);
  }
}

void WheelView::set_item(Item& item, const WheelRow& row) {
  std::size_t part = 4;
  if (row.kind == WheelRowKind::Song) part = 0;
  if (row.kind == WheelRowKind::Course) part = 1;
  if (row.kind == WheelRowKind::Section) part = wheel_.open_section() == row.text ? 3 : 2;
  for (std::size_t k = 0; k < kParts; ++k) {
    // A kind of row without a graphic still shows its texts.
    if (!item.part_frames[k]) continue;
    item.part_frames[k]->visible(k == part);
    if (k == part) item.parts[k]->set(row);
  }
  const bool song = row.song != nullptr;
  item.title->visible(song);
  item.subtitle->visible(song);
  item.label->visible(!song);
  if (song) {
    item.title->settext(row.song->title);
    item.subtitle->settext(row.song->subtitle);
    // The hook runs after both texts are set, so it can adjust them to their new content.
    if (const MusicWheel::TextBannerHook* hook = wheel_.text_banner_hook())
      (*hook)(*item.title, *item.subtitle);
  } else {
    item.label->settext(row.text);
  }
  for (PlayerNumber pn : kPlayers) {
    const auto p = static_cast<std::size_t>(pn);
    if (!item.grade_frames[p]) continue;
    // A row of kind Song must carry its song, as the chart lookup below reads through the pointer.
    const bool graded = row.kind == WheelRowKind::Song && game_.is_player_enabled(pn);
    item.grade_frames[p]->visible(graded);
    if (!graded) continue;
    WheelGradeEvent event;
    event.player = pn;
    event.scores = kept_scores(pn, *row.song, ChartFor(*row.song, game_.current_steps(pn)));
    if (event.scores && !event.scores->empty()) {
      event.times_played = static_cast<int>(event.scores->size());
      // The lowest rank is the best grade. It is searched for across the whole list, so it need
      // not come from the first score.
      event.grade = std::min_element(event.scores->begin(), event.scores->end(),
                                     [](const WheelHighScore& a, const WheelHighScore& b) {
                                       return GradeRank(a.grade) < GradeRank(b.grade);
                                     })
                        ->grade;
    }
    // Sent even without scores, so that the graphic is told when its new row has no grade.
    item.grades[p]->set_grade(event);
  }
}

}  // namespace qlv::host
