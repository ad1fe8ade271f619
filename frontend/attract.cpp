/*
 * Builds the scenery of the attract screens as scene trees and hands the builders to the screen
 * system as layers. InstallAttract registers callbacks; when a ranking screen's underlay is built,
 * RankingUnderlay goes first with its bands and masks, then a frame of rows is filled song by
 * song, RankingRow making the empty row and SetRankingRow writing into it the charts found by
 * RankingEntries. RankingColumns ties these together: its names become the names of the score
 * texts and its order is the index into the entries, so the helpers must read the same list. The
 * vertical constants are likewise shared by the masks, the rows' starting place and the length of
 * the scroll.
 */
#include "frontend/attract.hpp"

#include <algorithm>
#include <cstdio>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "look/transitions_layers.hpp"
#include "platform/stages.hpp"
#include "scene/all.hpp"

namespace qlv::Attract {
namespace {

constexpr const char* kSingle = kScreenRankingSingle;
constexpr const char* kDouble = kScreenRankingDouble;
// Half the height of the stretch left open between the masks, measured from the screen's centre:
// 324 in all, just over five rows of 64.
constexpr double kVisibleHalf = 162;
// The fade-out time is also what InstallAttract holds the double screen's leaving for, so the two
// stay equal when it changes.
constexpr double kRankingFadeIn = 0.5, kRankingFadeOut = 0.4;
constexpr double kBannerWidth = 102, kBannerHeight = 40;
// The distance from one row to the next. A row's dark band is 60 high, which leaves a gap of 4
// between neighbours.
constexpr double kRowHeight = 64;
constexpr double kRowSeconds = 2;  // a row's height of rising
constexpr double kRowsHold = 1;    // the list's top held in view before it rises

// A value linear in the screen's width between its value at 640 (4:3) and at 854 (16:9).
double ByWidth(double w, double at_640, double at_854) {
  // Nothing is clamped, so widths outside the two anchors carry on along the line: from 140 to 40,
  // a width of 747 gives 90 and a width of 1068 gives -60.
  return at_640 + (at_854 - at_640) * (w - 640) / (854 - 640);
}

// What draws in a row hides where the underlay's masks cover.
void UnderMasks(scene::Actor& a) {
  // The mode is set on each actor down the tree, so a child added after this call is not reached.
  a.mask(scene::MaskMode::Outside);
  for (std::size_t i = 0; i < a.child_count(); ++i) UnderMasks(*a.child_at(i));
}

}  // namespace

std::vector<std::string> RankingColumns(const System& sys) {
  const Value count = sys.svc.theme.metric(kSingle, "NumColumns");
  std::vector<std::string> columns;
  // Without a numeric count there are no columns, and the rows show just their banner and title.
  if (!count.is_number()) return columns;
  // The fraction is dropped before the clamp: 4.9 gives 4 columns, -3 gives none and 40 gives 16.
  const int n = std::clamp(static_cast<int>(count.as_number()), 0, 16);
  for (int i = 1; i <= n; ++i) {
    const Value d = sys.svc.theme.metric(kSingle, "ColumnDifficulty" + std::to_string(i));
    // An unset name still takes its place as an empty string, so the columns after it keep their
    // index and with it their x.
    columns.push_back(d.is_nil() ? std::string() : d.to_plain_text());
  }
  return columns;
}

RowPlaces RowPlacesFor(double w) {
  // The values are offsets from the row's centre, in the order column, banner, title. At 854 wide
  // the first column is at 427 + 40 = 467 on the screen, at 640 wide at 320 + 140 = 460, both
  // close to the middle of the first player band at 465.
  return {ByWidth(w, 140, 40), ByWidth(w, -280, -320), ByWidth(w, -220, -280)};
}

std::unique_ptr<scene::Frame> RankingUnderlay(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double cy = h / 2;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("RankingUnderlay"));
  // Only the single screen fades in; on the double one the underlay stands at full strength from
  // the start, so the change between the two shows no dip. The token is tested before sys is
  // touched, and that order has to stay.
  root->on("On", [&sys, alive = AliveToken(sys)](scene::Actor& a) {
    if (alive.expired() || sys.svc.screens.top_screen_name() != kSingle) return;
    a.diffusealpha(0).linear(kRankingFadeIn).diffusealpha(1);
  });
  // The mirror of the fade-in: the single screen leaves without fading, and the double one, last
  // of the pair, fades out.
  root->on("Off", [&sys, alive = AliveToken(sys)](scene::Actor& a) {
    if (alive.expired() || sys.svc.screens.top_screen_name() != kDouble) return;
    a.linear(kRankingFadeOut).diffusealpha(0);
  });
  // Behind the visible stretch: from 78 to 402 on a landscape screen, as far from the centre
  // on a tall one.
  const auto band = [&](const char* name, double left, PlayerNumber pn) {
    // The x given is the band's left edge, while the quad is placed by its middle, hence the 50
    // added for a width of 100.
    root->add(scene::Quad::make()
                  .name(name)
                  .size(100, 2 * kVisibleHalf)
                  .xy(left + 50, cy)
                  .diffuse(Look::PlayerColor(pn)));
  };
  // These edges are fixed and don't follow the screen's width. They are 100 apart, the same step
  // as the score columns in RankingRow, so a change to one needs the other.
  band("BandP1", 415, PlayerNumber::P1);
  band("BandP2", 515, PlayerNumber::P2);
  // At a height of 480 the stretch runs from 78 to 402 and each mask is 78 high. On a screen lower
  // than 324 the top would be negative, so the mask heights are held at zero.
  const double top = cy - kVisibleHalf, bottom = cy + kVisibleHalf;
  root->add(scene::Quad::make()
                .name("MaskTop")
                .size(w, std::max(top, 0.0))
                .xy(w / 2, top / 2)
                .mask(scene::MaskMode::Source));
  root->add(scene::Quad::make()
                .name("MaskBottom")
                .size(w, std::max(h - bottom, 0.0))
                .xy(w / 2, (bottom + h) / 2)
                .mask(scene::MaskMode::Source));
  // Each line is 2 thick and centred 163 from the middle, so it covers 162 to 164 and lies just
  // outside the open stretch.
  for (const double y : {cy - 163, cy + 163})
    root->add(
        scene::Quad::make().name("Line").size(w, 2).xy(w / 2, y).diffuse(Color{0.6, 0.6, 0.6, 1}));
  return root;
}

std::unique_ptr<scene::Frame> RankingRow(System& sys) {
  const double w = sys.svc.display.width();
  const RowPlaces places = RowPlacesFor(w);
  auto row = std::make_unique<scene::Frame>(scene::Frame::make().name("RankingRow"));
  row->add(scene::Quad::make().name("Band").size(w, 60).diffuse(Color{0, 0, 0, 0.7}));
  // Starts with the fallback picture, which SetRankingRow replaces when the song has a banner. It
  // is kept faint because the title is written over it.
  row->add(scene::Sprite::make(sys.functions.call(fn::GetFallbackBanner))
               .name("Banner")
               .halign(0)
               .x(places.banner_x)
               .zoom(w / 854)
               .cropto(kBannerWidth, kBannerHeight)
               .diffusealpha(0.2));
  row->add(scene::Text::make("Common Normal")
               .name("Title")
               .halign(0)
               .x(places.title_x)
               .shadowlength(1)
               .wrapwidthpixels(264)
               .maxheight(58)
               .maxwidth(280));
  const std::vector<std::string> columns = RankingColumns(sys);
  // The child's name is how SetRankingRow finds the text again, so the prefix must be the same in
  // both places. Columns stand 100 apart from column_x.
  for (std::size_t i = 0; i < columns.size(); ++i)
    row->add(scene::Text::make("Common Normal")
                 .name("HighScore_" + columns[i])
                 .zoom(0.8)
                 .x(places.column_x + static_cast<double>(i) * 100));
  // Has to come after the last add, since it reaches only the children the row has by then.
  UnderMasks(*row);
  return row;
}

std::vector<const Steps*> RankingEntries(const System& sys, const Song& song,
                                         const std::string& type) {
  std::vector<const Steps*> entries;
  // One entry is pushed per column even when no chart is found, so that entry c belongs to column
  // c in SetRankingRow.
  for (const std::string& column : RankingColumns(sys)) {
    const Steps* found = nullptr;
    // The loop doesn't stop at a match: with two charts of the same difficulty and type, the later
    // one in the song's list is taken.
    for (const Steps& steps : song.steps)
      if (steps.difficulty == "Difficulty_" + column && steps.steps_type == type) found = &steps;
    entries.push_back(found);
  }
  return entries;
}

void SetRankingRow(System& sys, scene::Frame& row, const Song* song,
                   const std::vector<const Steps*>& entries) {
  if (!song) return;
  // Children are recognised by name and then cast without a check, so "Title" must stay a text and
  // "Banner" a sprite in RankingRow.
  for (std::size_t i = 0; i < row.child_count(); ++i) {
    scene::Actor& child = *row.child_at(i);
    // Wrapped by the theme's own rule once the text is in, so East Asian titles break too.
    if (child.name() == "Title")
      _wrapwidthpixels(static_cast<scene::Text&>(child).settext(song->display_full_title()), 264);
    // The song's own banner from the cache; the fallback banner stays for a song without one.
    if (child.name() == "Banner" && !song->banner.empty())
      static_cast<scene::Sprite&>(child).load(song->banner).cropto(kBannerWidth, kBannerHeight);
  }
  const std::vector<std::string> columns = RankingColumns(sys);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    scene::Text* text = nullptr;
    // The search keeps the last child of that name, so column names have to differ for each to
    // reach its own text.
    for (std::size_t i = 0; i < row.child_count(); ++i)
      if (row.child_at(i)->name() == "HighScore_" + columns[c])
        text = static_cast<scene::Text*>(row.child_at(i));
    if (!text) continue;
    // A list of entries shorter than the columns counts as having no chart for the rest. No chart,
    // no score service and no scores all end in the empty case below.
    const Steps* steps = c < entries.size() ? entries[c] : nullptr;
    std::vector<HighScore> scores;
    if (steps && sys.svc.high_scores) scores = sys.svc.high_scores->machine_scores(*song, *steps);
    if (scores.empty()) {
      // Longer than the screen shows: an empty column shows nothing.
      text->hibernate(100);
      continue;
    }
    // Takes the first score as the best, so it relies on the order machine_scores returns. The
    // name stands above the percent.
    text->settext(scores.front().name + "\n" + PercentScoreText(scores.front().percent_dp));
  }
}

std::unique_ptr<scene::Frame> MemoryCardOverlay(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("MemoryCardNotice").xy(w / 2, h / 2));
  struct Part {
    double y, in_after, in_for, stay;
  };
  scene::Sprite& icon = root->add(scene::Sprite::make(sys.svc.theme.graphic_path("usbicon.png"))
                                      .name("Icon")
                                      .zoom(0.6)
                                      .shadowlength(1)
                                      .diffusealpha(0));
  icon.glowshift().effectcolor1(Color{1, 1, 1, 0.1}).effectcolor2(Color{1, 1, 1, 0.5});
  // The key serves both as the actor's name and as the language string to look up.
  const auto line = [&](const char* key, double y) -> scene::Actor& {
    return root->add(scene::Text::make("Common Normal")
                         .name(key)
                         .settext(sys.svc.theme.get_string(kScreenMemoryCard, key))
                         .y(y)
                         .shadowlength(1)
                         .diffusealpha(0));
  };
  scene::Actor& top = line("Top", -60);
  scene::Actor& bottom = line("Bottom", 60);
  // Waits, appears over the given time, stays, then fades for 0.75 seconds.
  const auto comes = [](scene::Actor& a, double after, double over, double stay) {
    a.on("On", [after, over, stay](scene::Actor& p) {
      p.sleep(after).decelerate(over).diffusealpha(1).sleep(stay).linear(0.75).diffusealpha(0);
    });
  };
  // The three parts start one after another but end together: 1 + 2 + 6, 2 + 1 + 6 and 3 + 1 + 5
  // are each 9, and the fade makes 9.75, which is kNoticeSeconds. Changing one number means
  // balancing the others in its line.
  comes(icon, 1, 2, 6);
  comes(top, 2, 1, 6);
  comes(bottom, 3, 1, 5);
  return root;
}

void InstallAttract(System& sys) {
  for (const char* screen : {kSingle, kDouble})
    sys.keep(sys.svc.screens.add_layer(screen, ScreenLayer::Underlay, [&sys, screen] {
      std::unique_ptr<scene::Frame> underlay = RankingUnderlay(sys);
      // The rows, after the masks so that only their middle stretch shows: the list's top
      // fills the stretch, then after a moment the list rises until its end is in view.
      const double h = sys.svc.display.height();
      // Rows are placed by their middle, so the first sits half a row below the stretch's top: at
      // a height of 480 that is 240 - 162 + 32 = 110, with its upper edge at 78.
      scene::Frame& rows = underlay->add(scene::Frame::make().name("Rows").xy(
          sys.svc.display.width() / 2, h / 2 - kVisibleHalf + kRowHeight / 2));
      // Read from the screen being built, unlike the columns, which both screens take from the
      // single one.
      const Value configured = sys.svc.theme.metric(screen, "NumRows");
      const std::size_t limit =
          configured.is_number()
              ? static_cast<std::size_t>(std::clamp(configured.as_number(), 0.0, 100.0))
              : 8;
      const std::string type =
          screen == std::string(kSingle) ? "StepsType_Dance_Single" : "StepsType_Dance_Double";
      std::size_t n = 0;
      for (const Song* song : sys.svc.songs.songs()) {
        if (n == limit) break;
        std::unique_ptr<scene::Frame> row = RankingRow(sys);
        row->y(static_cast<double>(n) * kRowHeight);
        SetRankingRow(sys, *row, song, RankingEntries(sys, *song, type));
        rows.add(std::move(row));
        ++n;
      }
      // Eight rows are 512 high, so the list travels 512 - 324 = 188. Five rows or fewer fit in
      // the stretch, the travel is zero and the list stays still.
      const double travel = std::max(0.0, static_cast<double>(n) * kRowHeight - 2 * kVisibleHalf);
      // The time grows with the distance, so the speed is always 32 a second: a travel of 188
      // takes 5.875 seconds.
      rows.sleep(kRowsHold).linear(travel / kRowHeight * kRowSeconds).addy(-travel);
      return underlay;
    }));
  sys.keep(sys.svc.screens.add_layer(kScreenMemoryCard, ScreenLayer::Overlay,
                                     [&sys] { return MemoryCardOverlay(sys); }));
  // The ranking screens' underlay plays their leaving itself: nothing fades the screen as a
  // whole, so the single screen hands over to the double one at once.
  sys.keep(sys.svc.screens.add_layer(kSingle, ScreenLayer::Out, [&sys] {
    return Transitions::HoldLeaving(sys, "RankingSingle out", 0);
  }));
  // Held as long as the underlay's "Off" fade lasts, so the fade can finish before the screen
  // goes.
  sys.keep(sys.svc.screens.add_layer(kDouble, ScreenLayer::Out, [&sys] {
    return Transitions::HoldLeaving(sys, "RankingDouble out", kRankingFadeOut);
  }));
  sys.keep(sys.svc.screens.add_layer(kScreenRainbow, ScreenLayer::Out, [&sys] {
    return Transitions::HoldLeaving(sys, "Rainbow out", kRainbowOutSeconds);
  }));
}

}  // namespace qlv::Attract
