/*
 * Shows the stages played this game as pages of rows, with a block for either side in each row.
 * The rows, texts and grade graphics are built once; turning a page changes the shared page number
 * and plays "Hide", which refills the same actors from the stage records. The small functions
 * between the classes and SetSummary hold the page arithmetic, the button mapping and the judgment
 * layout, apart from any actor. Actors belong to the frame tree while rows and blocks keep plain
 * pointers into it, so these pointers are good only as long as the root frame lives.
 */
#include "results/set_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "look/chrome.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/grades.hpp"
#include "results/score_pane.hpp"
#include "results/screenshot.hpp"
#include "results/song_block.hpp"
#include "results/upper_half.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

// Walks the stages from 1 upward and stops at the first one without a record or a profile, so
// later stages are not looked at. Names come back in order of first use, without duplicates.
std::vector<std::string> uniqueProfilesUsedForPlayer(const ResultsContext& cx, PlayerNumber pn) {
  std::vector<std::string> names;
  const auto& stats = cx.player(pn).Stages.Stats;
  for (int s = 1;; ++s) {
    auto it = stats.find(s);
    if (it == stats.end() || !it->second.profile) break;
    const std::string& name = *it->second.profile;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace qlv

namespace qlv::Results {
namespace {

constexpr double kStripHeight = 94;
constexpr double kBannerWidth = 418, kBannerHeight = 164;
constexpr double kBlockWidth = 330;  // a player's block, from the strip's edge to the banner
constexpr double kLineGap = 13;
constexpr PlayerNumber kSides[] = {PlayerNumber::P1, PlayerNumber::P2};

// Gives null when the side has no record of that stage. The pointer leads into the player's own
// table, so don't keep it past a change to that table.
const PlayerStageRecord* RecordOf(const ResultsContext& cx, PlayerNumber pn, int stage) {
  const auto& stats = cx.player(pn).Stages.Stats;
  auto it = stats.find(stage);
  return it == stats.end() ? nullptr : &it->second;
}

const GlobalStageRecord* GlobalRecordOf(const ResultsContext& cx, int stage) {
  const auto& stats = cx.global().Stages.Stats;
  auto it = stats.find(stage);
  return it == stats.end() ? nullptr : &it->second;
}

std::string GradeName(int tier) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Grade_Tier%02d", tier);
  return buf;
}

// The tempo line of a stage: the chart of the master player's record, else of the first side
// with one.
std::string BpmLine(const ResultsContext& cx, int stage, double rate) {
  // The master player comes up twice in this list, which changes nothing: a record found the first
  // time ends the loop, and a missing one is merely skipped again.
  std::vector<PlayerNumber> order{cx.players.master_player()};
  order.insert(order.end(), std::begin(kSides), std::end(kSides));
  for (PlayerNumber pn : order) {
    const PlayerStageRecord* r = RecordOf(cx, pn, stage);
    if (!r) continue;
    // A record without a chart still settles the search; its tempo is then empty and the other
    // side is not asked.
    const std::string bpm = r->steps
                                ? StringifyDisplayBPMs(cx.system, pn, StepsOrTrail(r->steps), rate)
                                : std::string();
    return FeaturesTempoText(bpm, rate, cx.theme.get_string("OptionTitles", "MusicRate"));
  }
  return {};
}

scene::Text& AddText(scene::Frame& f, std::string_view font, std::string name, double x, double y,
                     double zoom, double align) {
  return f.add(scene::Text::make(font).name(std::move(name)).xy(x, y).zoom(zoom).halign(align));
}

// One side's block of a row. x grows inward from the strip's edge for player 1; player 2's is
// the mirror image.
class PlayerBlock {
 public:
  PlayerBlock(const ResultsContext& cx, scene::Frame& row, PlayerNumber pn, double edge,
              double zoom, bool show_names, scene::Frame& stock)
      : cx_(cx), pn_(pn), show_names_(show_names), stock_(stock) {
    // All x places are multiplied by this sign. The right-hand texts sit at 330 - 14 = 316 units
    // from the edge: +316 for P1, whose frame is at the left edge, and -316 for P2 at the right.
    const double s = pn == PlayerNumber::P1 ? 1 : -1;       // inward
    const double outward = pn == PlayerNumber::P1 ? 1 : 0;  // texts end toward the banner
    frame_ = &row.add(scene::Frame::make()
                          .name(std::string(ShortName(pn)))
                          .x(pn == PlayerNumber::P1 ? -edge : edge)
                          .zoom(zoom));
    for (std::size_t i = 0; i < counts_.size(); ++i)
      counts_[i] =
          &AddText(*frame_, Look::Fonts.Count, "Count" + std::to_string(i), s * 30, 0, 0.26, 0.5);
    // The grade is a proxy that borrows a graphic from the stock, so the graphics are built once
    // rather than for every block.
    grade_ = &frame_->add(scene::Proxy::make().name("Grade").x(s * 98).zoom(0.3));
    meter_ = &AddText(*frame_, "Common Bold", "Meter", s * 160, 0, 1, 0.5);
    const double tx = s * (kBlockWidth - 14);
    name_ = &AddText(*frame_, "Common Normal", "Profile", tx, -34, 0.42, outward);
    score_ = &AddText(*frame_, "Common Bold", "Score", tx, -14, 0.9, outward);
    ex_ = &AddText(*frame_, "Common Bold", "EX", tx, 4, 0.55, outward);
    chart_ = &AddText(*frame_, "Common Normal", "Chart", tx, 21, 0.45, outward);
    artist_ = &AddText(*frame_, "Common Normal", "StepArtist", tx, 35, 0.42, outward);
    // The limit applies before zoom, hence the division: at zoom 0.42 a limit of about 310 keeps
    // the text within 130 units of the block.
    for (scene::Text* t : {name_, score_, ex_, chart_, artist_})
      t->maxwidth(130 / t->state().zoom_x).diffuse(Look::Colors.Text);
  }

  // Refills the block from one stage's record. The same actors serve every page, so each property
  // that depends on the record has to be set on all paths, or it would linger from the page
  // before.
  void draw(int stage) {
    const PlayerStageRecord* r = RecordOf(cx_, pn_, stage);
    frame_->visible(r != nullptr);
    if (!r) return;
    const TL& tl = cx_.tl();
    // The presence of the "W0" key decides, not its count: a record with zero W0 still gets the
    // FA+ layout.
    const bool fa_plus = r->judgments && r->judgments->count("W0");
    const bool showex = r->showex.value_or(false);
    const Color w0_blue = ColorFromHex(tl.JudgmentColors.at("ITG")[0]);

    name_->visible(show_names_).settext(r->profile.value_or(""));
    const std::string percent = r->score ? PercentText(*r->score) : std::string();
    char ex[32];
    std::snprintf(ex, sizeof ex, "%.2f", r->exscore.value_or(0));
    // Compared as optionals, so a record without a grade counts as not failed and keeps the normal
    // text colour.
    const Color percent_color = r->grade == std::optional<std::string>("Grade_Failed")
                                    ? Look::Colors.Pink
                                    : Look::Colors.Text;
    // With W0 counts both figures are shown, and showex picks which one is large. Each figure
    // keeps its own colour when they swap, so the EX score stays recognisable by its blue.
    if (fa_plus && showex) {
      score_->settext(ex).diffuse(w0_blue).zoom(0.9).y(-14);
      ex_->visible(true).settext(percent).diffuse(percent_color);
    } else if (fa_plus) {
      score_->settext(percent).diffuse(percent_color).zoom(0.9).y(-14);
      ex_->visible(true).settext(ex).diffuse(w0_blue);
    } else {
      // With no EX line below it, the percent is drawn larger and lower, closer to the row's
      // middle.
      score_->settext(percent).diffuse(percent_color).zoom(1.05).y(-8);
      ex_->visible(false).settext("");
    }
    // Must follow the branches above, since they change the zoom: 130 / 0.9 is about 144, 130 /
    // 1.05 about 124.
    score_->maxwidth(130 / score_->state().zoom_x);

    meter_->settext(r->meter ? std::to_string(*r->meter) : std::string())
        .diffuse(cx_.functions.call(fn::DifficultyColor, r->difficulty.value_or("")))
        .zoom(fa_plus ? 0.75 : 1)
        .y(fa_plus ? 8 : 0);

    const std::string type =
        r->steps ? cx_.theme.get_string(kScreenSelectMusic, ChartTypeKey(r->steps->steps_type))
                 : std::string();
    const std::string difficulty =
        r->difficulty ? cx_.theme.get_string("Difficulty", DifficultyKey(*r->difficulty))
                      : std::string();
    chart_->settext(type + " / " + difficulty);
    artist_->settext(r->stepartist.value_or(""));

    const std::optional<std::string> grade = SummaryGrade(*r);
    // Stock graphics are named after their grade, which makes this lookup work. A missing grade or
    // graphic clears the target and hides the proxy, so no grade from an earlier page remains.
    scene::Actor* graphic = grade ? stock_.child(*grade) : nullptr;
    grade_->settarget(graphic).visible(graphic != nullptr);

    const std::array<JudgmentLine, 7> lines = SummaryJudgmentLines(tl, *r);
    for (std::size_t i = 0; i < lines.size(); ++i)
      counts_[i]
          ->visible(lines[i].shown)
          .settext(std::to_string(lines[i].count))
          .diffuse(lines[i].color)
          .y(lines[i].y);
  }

 private:
  const ResultsContext& cx_;
  PlayerNumber pn_;
  bool show_names_;
  scene::Frame& stock_;
  scene::Frame* frame_ = nullptr;
  std::array<scene::Text*, 7> counts_{};
  scene::Proxy* grade_ = nullptr;
  scene::Text *meter_ = nullptr, *name_ = nullptr, *score_ = nullptr, *ex_ = nullptr,
              *chart_ = nullptr, *artist_ = nullptr;
};

// One row: the strip, the banner, the title and tempo, and both sides' blocks.
class SummaryRow {
 public:
  // Places the row's fixed parts and makes both blocks; nothing is filled in until draw_page.
  SummaryRow(const ResultsContext& cx, scene::Frame& root, int place, bool show_names,
             scene::Frame& stock)
      : cx_(cx), place_(place) {
    const double w = cx.display.width(), h = cx.display.height();
    const double strip = w - 40;
    // Places count from 1. On a screen 480 high rows are 480 / 4.75, about 101 units, apart, which
    // leaves some 7 units between strips 94 high.
    frame_ = &root.add(scene::Frame::make()
                           .name("StageStats_" + std::to_string(place))
                           .xy(w / 2, place * (h / 4.75)));
    frame_->add(scene::Quad::make()
                    .name("Strip")
                    .size(strip, kStripHeight)
                    .diffuse(Look::Colors.Panel)
                    .diffusealpha(0.85));
    frame_->add(scene::Quad::make()
                    .name("StripLine")
                    .size(strip, 2)
                    .y(-kStripHeight / 2 + 1)
                    .diffuse(Look::Colors.Cyan)
                    .diffusealpha(0.6));
    banner_ = &frame_->add(scene::Sprite::make().name("Banner"));
    title_ = &frame_->add(scene::Text::make("Common Normal")
                              .name("Title")
                              .y(-36)
                              .zoom(0.55)
                              .maxwidth(350 / 0.55)
                              .diffuse(Look::Colors.Text));
    bpm_ = &frame_->add(scene::Text::make("Common Normal")
                            .name("BPM")
                            .y(37)
                            .zoom(0.45)
                            .maxwidth(350 / 0.45)
                            .diffuse(Look::Colors.Text));
    const double half = strip / 2;
    // The banner is drawn at a third of its size, so a sixth of its full width lies on either side
    // of the centre; 6 more units are kept as a gap. At a width of 854 half the strip is 407, and
    // 331 / 330 is held to 1. At 640 it is 300, and 224 / 330 shrinks the blocks to about 0.68.
    const double zoom = std::min(1.0, (half - kBannerWidth / 6 - 6) / kBlockWidth);
    for (PlayerNumber pn : kSides)
      blocks_.push_back(
          std::make_unique<PlayerBlock>(cx, *frame_, pn, half, zoom, show_names, stock));
  }

  // Fills the row with the stage that falls on its place on this page, or hides it when that stage
  // has no record or its song is found neither as a song nor as a course.
  void draw_page(int page) {
    const int stage = SummaryStageAt(page, place_);
    const GlobalStageRecord* g = GlobalRecordOf(cx_, stage);
    const Song* song = g && !g->song.empty() ? cx_.songs.find(g->song) : nullptr;
    // A course's stage keeps the course's name; a course has no banner of its own here.
    const Course* course =
        !song && g && !g->song.empty() && cx_.courses ? cx_.courses->find_course(g->song) : nullptr;
    if (!song && !course) {
      frame_->visible(false);
      return;
    }
    // The old fade is dropped before the alpha is set to 0; otherwise its remaining steps could
    // run on into the new one.
    frame_->stoptweening().visible(true).diffusealpha(0);
    // The delay grows with the place, so the rows appear from top to bottom: 0.05 seconds for the
    // first, 0.15 for the third.
    frame_->sleep(place_ * 0.05).linear(0.15).diffusealpha(1);
    banner_->load(BannerPath(cx_, song));
    banner_->zoomto(kBannerWidth / 3, kBannerHeight / 3);
    title_->settext(song ? song->display_full_title() : course->title);
    bool anyone = false;
    for (PlayerNumber pn : kSides) anyone = anyone || RecordOf(cx_, pn, stage);
    // The global record can be read without a check here, because a song or course was found only
    // through it.
    bpm_->settext(anyone ? BpmLine(cx_, stage, g->MusicRate) : std::string());
    for (auto& block : blocks_) block->draw(stage);
  }

 private:
  const ResultsContext& cx_;
  int place_;
  scene::Frame* frame_ = nullptr;
  scene::Sprite* banner_ = nullptr;
  scene::Text *title_ = nullptr, *bpm_ = nullptr;
  std::vector<std::unique_ptr<PlayerBlock>> blocks_;
};

// A stock graphic, named after its grade.
void AddGrade(const ResultsContext& cx, scene::Frame& stock, const std::string& grade) {
  // A grade without a graphic is left out of the stock, and blocks with that grade then show none.
  if (std::unique_ptr<scene::Frame> graphic = GradeGraphic(cx, grade)) {
    // The name is the key by which PlayerBlock::draw finds the graphic.
    graphic->name(grade);
    stock.add(std::move(graphic));
  }
}

// Shared by the handlers of the summary's frame and its page number. The rows hold only plain
// pointers to actors, so the frame and this state don't keep each other alive.
struct SummaryState {
  int page = 1;
  int pages = 1;
  std::vector<std::unique_ptr<SummaryRow>> rows;
};

}  // namespace

int SummaryPageCount(int stages) {
  // Rounds up, so a partly filled page counts as a page. With four rows to a page, 9 stages would
  // give (9 + 3) / 4 = 3. No stages still give one page.
  return std::max(1, (stages + kSummaryRowsPerPage - 1) / kSummaryRowsPerPage);
}

int SummaryStageAt(int page, int place) {
  // Page, place and stage all count from 1: page 2, place 1 is the stage right after the last one
  // of page 1.
  return (page - 1) * kSummaryRowsPerPage + place;
}

// Gives -1 for back, 1 for forward and nothing for a code that turns no page. Menu buttons work in
// both settings; the plain arrows turn pages only when the menu has no dedicated buttons.
std::optional<int> SummaryPageStep(std::string_view code, bool dedicated_menu_buttons) {
  if (code == "MenuLeft" || code == "MenuUp") return -1;
  if (code == "MenuRight" || code == "MenuDown") return 1;
  if (dedicated_menu_buttons) return std::nullopt;
  if (code == "Left" || code == "Up" || code == "DownLeft") return -1;
  if (code == "Right" || code == "Down" || code == "DownRight") return 1;
  return std::nullopt;
}

std::optional<int> TurnedPage(int page, int pages, int step) {
  // Pages don't wrap around. A step past either end gives nothing, so the caller leaves the page
  // as it is and starts no redraw.
  if (pages <= 1) return std::nullopt;
  const int next = page + step;
  if (next < 1 || next > pages) return std::nullopt;
  return next;
}

// One side with more than one profile is enough to show the names on both sides.
bool ShowProfileNames(const ResultsContext& cx) {
  for (PlayerNumber pn : kSides)
    if (uniqueProfilesUsedForPlayer(cx, pn).size() > 1) return true;
  return false;
}

// Cuts off the first two words and keeps the rest whole: "StepsType_Dance_Single" gives "Single",
// and further underscores stay in the result. With fewer than two underscores the key is empty.
std::string ChartTypeKey(std::string_view steps_type) {
  for (int words = 0; words < 2; ++words) {
    const std::size_t cut = steps_type.find('_');
    if (cut == std::string_view::npos) return {};
    steps_type.remove_prefix(cut + 1);
  }
  return std::string(steps_type);
}

std::optional<std::string> SummaryGrade(const PlayerStageRecord& r) {
  const bool fa_plus = r.judgments && r.judgments->count("W0");
  // The top tier, "Grade_Tier00", is given here for an EX score of exactly 100 in a record with W0
  // counts. A record without an EX score compares unequal and keeps its own grade.
  if (fa_plus && r.exscore == 100.0) return GradeName(0);
  return r.grade;
}

// Works out the seven lines for W0 to Miss. There are seven in either layout, and lines that don't
// apply are marked as not shown, so the caller can match them to its texts by index.
std::array<JudgmentLine, 7> SummaryJudgmentLines(const TL& tl, const PlayerStageRecord& r) {
  static constexpr const char* kKeys[] = {"W0", "W1", "W2", "W3", "W4", "W5", "Miss"};
  const std::array<std::string, 6>& itg = tl.JudgmentColors.at("ITG");
  const std::array<std::string, 6>& fa = tl.JudgmentColors.at("FA+");
  const bool fa_plus = r.judgments && r.judgments->count("W0");
  // A record that doesn't say which windows were on is treated as having all five on.
  const std::array<bool, 5> windows = r.timingwindows.value_or(std::array<bool, 5>{1, 1, 1, 1, 1});
  std::array<JudgmentLine, 7> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    JudgmentLine& l = lines[i];
    l.key = kKeys[i];
    if (r.judgments) {
      auto it = r.judgments->find(l.key);
      l.count = it == r.judgments->end() ? 0 : it->second;
    }
    if (i == 0) {
      l.color = ColorFromHex(itg[0]);
      l.shown = fa_plus;
    } else if (i == 1) {
      // When W0 has a line of its own it takes ITG's first colour, and W1 takes the second of the
      // FA+ table, so that the two can be told apart.
      l.color = fa_plus ? ColorFromHex(fa[1]) : ColorFromHex(itg[0]);
      l.shown = windows[0];
    } else if (i < 6) {
      l.color = ColorFromHex(itg[i - 1]);
      l.shown = windows[i - 1];
    } else {
      // Miss has no timing window that could be turned off, so its line is shown for every record.
      l.color = ColorFromHex(itg[5]);
      l.shown = true;
    }
    l.y = (static_cast<double>(i) - 3) * kLineGap - (fa_plus ? 0 : 5);
  }
  return lines;
}

// Builds the frame in a fixed order: the grade stock has to exist before the rows, whose blocks
// keep a reference to it, and the rows before the first redraw.
std::unique_ptr<scene::Frame> SetSummary(const ResultsContext& cx) {
  auto state = std::make_shared<SummaryState>();
  const int stages = cx.global().Stages.PlayedThisGame;
  state->pages = SummaryPageCount(stages);
  const bool show_names = ShowProfileNames(cx);
  const double w = cx.display.width(), h = cx.display.height();

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SetSummary"));
  scene::Text& page_text = root->add(scene::Text::make("Common Bold")
                                         .name("PageNumber")
                                         .xy(w / 2, h - 44)
                                         .zoom(0.6)
                                         .diffuse(Look::Colors.Text)
                                         .diffusealpha(0));
  page_text.on("On", [](scene::Actor& a) { a.sleep(0.1).linear(0.33).diffusealpha(1); });
  page_text.on("Off", [](scene::Actor& a) { a.linear(0.33).diffusealpha(0); });
  // Reads the page when the command runs, not when it was queued, so after several quick turns the
  // text shows the latest page.
  page_text.on("SetPage", [&cx, state](scene::Actor& a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %d/%d", state->page, state->pages);
    static_cast<scene::Text&>(a).settext(cx.theme.get_string(kScreenEvaluationSummary, "Page") +
                                         buf);
  });

  // Hidden because it serves only as a source for the proxies in the blocks.
  scene::Frame& stock = root->add(scene::Frame::make().name("LetterGradesAF").visible(false));
  const int tiers =
      static_cast<int>(MetricNumber(cx.system, "PlayerStageStats", "NumGradeTiersUsed", 17));
  // Both ends are included: tier 0 is the grade that SummaryGrade gives for a full EX score. With
  // the fallback of 17 that makes 18 tiers, and the failed grade is added separately.
  for (int tier = 0; tier <= tiers; ++tier) AddGrade(cx, stock, GradeName(tier));
  AddGrade(cx, stock, "Grade_Failed");

  for (int place = 1; place <= kSummaryRowsPerPage; ++place)
    state->rows.push_back(std::make_unique<SummaryRow>(cx, *root, place, show_names, stock));

  // Used for the first drawing and for every page turn. The rows are refilled at once, while the
  // page number follows half a second later.
  auto redraw = [state, &page_text] {
    page_text.finishtweening().sleep(0.5).queuecommand("SetPage");
    for (auto& row : state->rows) row->draw_page(state->page);
  };
  root->on("Hide", [redraw](scene::Actor&) { redraw(); });
  root->on("CodeMessage", [&cx, state](scene::Actor& a, const Value& params) {
    const Value name = params.get("Name");
    if (!name.is_text()) return;
    // Handled before the page codes and left with a return, so a screenshot never turns the page.
    // Without a readable player no picture is taken.
    if (name.as_text() == "Screenshot") {
      const Value player = params.get("PlayerNumber");
      const std::optional<PlayerNumber> pn =
          player.is_text() ? ParsePlayer(player.as_text()) : std::nullopt;
      if (pn) SaveScreenshot(cx, *pn, SummaryScreenshotPrefix(cx));
      return;
    }
    const std::optional<int> step =
        SummaryPageStep(name.as_text(), EnginePrefBool(cx.system, "OnlyDedicatedMenuButtons"));
    if (!step) return;
    const std::optional<int> next = TurnedPage(state->page, state->pages, *step);
    if (!next) return;
    // The new page must be stored before "Hide" is played, because the redraw takes the page from
    // the state.
    state->page = *next;
    a.finishtweening();
    a.playcommand("Hide");
  });
  // Fills the rows for the first page; "Hide" is played here only after a page turn, so without
  // this call the rows would start out empty.
  redraw();
  return root;
}

std::unique_ptr<scene::Actor> SummaryHeader(const ResultsContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SummaryHeader"));
  // The plain header is optional; when there is no such graphic the frame holds the mode text
  // alone.
  if (std::unique_ptr<scene::Actor> plain = Look::LoadGraphic(cx.system, "", "_header"))
    root->add(std::move(plain));
  const double w = cx.display.width();
  // Between 0.5 on a 4:3 screen (640 wide) and 0.6 on a 16:9 one (854).
  const double zoom = std::clamp(0.5 + 0.1 * (w - 640) / (854 - 640), 0.5, 0.6);
  const std::string& mode = cx.global().GameMode;
  const ThemeResources& theme = cx.theme;
  root->add(scene::Text::make("Common Header")
                .name("GameModeText")
                .halign(1)
                .xy(w - (EnginePrefBool(cx.system, "MenuTimer") ? 70 : 10), 15)
                .zoom(zoom)
                .diffuse(Look::Colors.Text)
                .diffusealpha(0)
                .settext(theme.has_string(kScreenSelectPlayMode, mode)
                             ? theme.get_string(kScreenSelectPlayMode, mode)
                             : mode)
                .on("On", [](scene::Actor& a) { a.sleep(0.1).decelerate(0.33).diffusealpha(1); }));
  return root;
}

// Registers builders, not finished actors: the summary is made when the layer's builder is called
// and then reads the stages played by that time. The builders hold the context by reference, so it
// must outlive them.
void InstallSetSummary(const ResultsContext& cx) {
  Look::DefineGraphic(cx.system, "ScreenEvaluationSummary Header",
                      [&cx](System&) { return SummaryHeader(cx); });
  for (const char* screen : {kScreenEvaluationSummary, "ScreenEvaluationSummarySet"})
    cx.keep(cx.screens.add_layer(screen, ScreenLayer::Overlay, [&cx] { return SetSummary(cx); }));
}

}  // namespace qlv::Results
