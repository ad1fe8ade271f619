/*
 * Pins down what the picture comparison forgives and how approved pictures are kept, using small
 * painted images instead of a running game. The comparison tests set one made screen against
 * noisy, moved and palette-reduced copies of itself. The store tests take pictures through a round
 * on disk: painted into a run's folder, reviewed against the store, approved, saved and reviewed
 * again. The last test carries review results on into the report page, which has to vanish once
 * nothing differs.
 */
#include "tests/support/picture_review.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "tests/temp_folder.hpp"

namespace qlv::tests::pictures {
namespace {

// A screen-like picture: a soft glow over a dark ground, speckled like the stage's stars, and a
// bright card at (x, y).
Image Screen(int card_x = 40, int card_y = 30, int card_w = 24, int card_h = 12) {
  Image image{200, 100, {}};
  image.rgba.resize(200 * 100 * 4);
  // The fixed seed gives the same speckles on each call. One number is drawn for each pixel, also
  // under the card, so moving the card shifts no speckle and two screens differ only where their
  // cards do.
  std::mt19937 rng(7);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 200 + x) * 4];
      // The glow is 1 at (120, 50) and falls to about 0.37 thirty pixels away. The sums below stay
      // under 256 at its peak (200, 190 with a speckle, and 240), so no cast wraps round.
      const double glow = std::exp(-((x - 120.0) * (x - 120.0) + (y - 50.0) * (y - 50.0)) / 900);
      p[0] = static_cast<std::uint8_t>(20 + 180 * glow);
      p[1] = static_cast<std::uint8_t>(10 + 60 * glow + (rng() % 100 == 0 ? 120 : 0));
      p[2] = static_cast<std::uint8_t>(40 + 200 * glow);
      p[3] = 255;
      if (x >= card_x && x < card_x + card_w && y >= card_y && y < card_y + card_h)
        p[0] = p[1] = p[2] = 240;
    }
  }
  return image;
}

// Every channel moved by up to `by`, as another machine's rasteriser might.
Image Noisy(Image image, int by) {
  std::mt19937 rng(11);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    // With `by` 8 the remainder is 0 to 16, so the shift is -8 to 8. The cast to int comes before
    // the subtraction, which would otherwise be unsigned and could not go below zero.
    const int moved = static_cast<int>(image.rgba[i]) + static_cast<int>(rng() % (2 * by + 1)) - by;
    image.rgba[i] = static_cast<std::uint8_t>(std::clamp(moved, 0, 255));
  }
  return image;
}

// The default card covers columns 40 to 63 and rows 30 to 41. Moved by three it changes columns 40
// to 42 and 64 to 66, 72 pixels of 20,000; a pixel taller it changes 24. Both must fail while
// noise of 8 on every channel passes, so the tolerance has to separate the size of a change from
// the number of pixels changed.
TEST(PictureCompare, PassesWhatAnotherMachinePaintsAndFailsAPieceMovedOrGone) {
  const Tolerance tolerance;
  const Image approved = Screen();
  struct Case {
    const char* what;
    Image painted;
    bool same;
  } cases[] = {
      {"the same pixels", Screen(), true},
      {"every channel a little off", Noisy(Screen(), 8), true},
      {"the card moved by three pixels", Screen(43, 30), false},
      {"the card a pixel taller", Screen(40, 30, 24, 13), false},
      {"the card gone", Screen(0, 0, 0, 0), false},
      {"a picture of another size", Image{100, 100, std::vector<std::uint8_t>(100 * 100 * 4)},
       false},
  };
  for (const Case& c : cases) {
    const Difference d = Compare(approved, c.painted, tolerance);
    EXPECT_EQ(d.within(tolerance, approved), c.same) << c.what << ": " << d.pixels << " pixels";
  }
  // A few stray pixels are within the share.
  Image stray = Screen();
  // Byte 0 is the red of the top left pixel, and byte 4000 the red of pixel 1000, which is row 5,
  // column 0. At most two pixels differ.
  stray.rgba[0] = 255;
  stray.rgba[4000] = 0;
  EXPECT_TRUE(Compare(approved, stray, tolerance).within(tolerance, approved));
}

TEST(PictureCompare, AReducedCopyMatchesThePictureItCameFromAndStillSeesAPieceMove) {
  const Tolerance tolerance;
  const Image painted = Screen();
  const Image reduced = Reduced(painted, ApprovedStore::kColours);
  std::set<std::uint32_t> colours;
  // Red, green and blue are packed into one number so that the set counts distinct colours; alpha
  // is left out.
  for (std::size_t i = 0; i < reduced.rgba.size(); i += 4)
    colours.insert(std::uint32_t{reduced.rgba[i]} | std::uint32_t{reduced.rgba[i + 1]} << 8 |
                   std::uint32_t{reduced.rgba[i + 2]} << 16);
  EXPECT_LE(colours.size(), std::size_t{ApprovedStore::kColours});
  EXPECT_EQ(Compare(reduced, painted, tolerance).pixels, 0);
  EXPECT_TRUE(Compare(reduced, Noisy(Screen(), 4), tolerance).within(tolerance, reduced));
  EXPECT_FALSE(Compare(reduced, Screen(43, 30), tolerance).within(tolerance, reduced));
  EXPECT_FALSE(Compare(reduced, Screen(0, 0, 0, 0), tolerance).within(tolerance, reduced));
  // Written with its palette and read back, it is the same picture.
  TempFolder folder("qlv-pictures");
  ASSERT_TRUE(WritePng(reduced, folder.path() / "r.png"));
  const auto back = ReadPng(folder.path() / "r.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, reduced.rgba);
  // Less than one byte a pixel, which a file holding three or four plain bytes for each would not
  // reach.
  EXPECT_LT(fs::file_size(folder.path() / "r.png"), 200u * 100u);
}

// A store and the runs' picture folders inside one temporary folder. `folder` is declared first
// because the two paths are built from it.
struct Runs {
  TempFolder folder{"qlv-pictures"};
  fs::path store = folder.path() / "store", out = folder.path() / "out";
  void paint(const std::string& run, const std::string& name, const Image& image) {
    ASSERT_TRUE(WritePng(image, out / run / name));
  }
  // Reads the store from disk afresh, so a review made through it sees only what an earlier store
  // has saved.
  ApprovedStore open() {
    std::string why;
    auto s = ApprovedStore::Open(store, &why);
    EXPECT_TRUE(s) << why;
    return std::move(*s);
  }
  // Approves whatever the review reports: a gone picture leaves the store, a new or changed one is
  // read from the run's folder and approved, and one that is the same is passed over. Nothing
  // reaches the list until save() at the end.
  void approve_all(ApprovedStore& s, const std::string& run) {
    ApprovedStore::Decoded decoded;
    for (const auto& result : Review(s, run, out / run, Tolerance{})) {
      if (result.verdict == Verdict::kGone) s.remove(run, result.name);
      if (result.verdict != Verdict::kNew && result.verdict != Verdict::kChanged) continue;
      const auto image = ReadPng(out / run / result.name);
      ASSERT_TRUE(image);
      std::string why;
      ASSERT_TRUE(s.approve(run, result.name, *image, Tolerance{}, decoded, nullptr, &why)) << why;
    }
    ASSERT_TRUE(s.save());
  }
  std::map<std::string, Verdict> verdicts(const std::string& run) {
    std::map<std::string, Verdict> out_verdicts;
    for (const auto& r : Review(open(), run, out / run, Tolerance{}))
      out_verdicts[r.name] = r.verdict;
    return out_verdicts;
  }
  std::size_t files() {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(store)) n += e.path().extension() == ".png";
    return n;
  }
};

TEST(ApprovedPictures, ApproveReviewAndApproveAgain) {
  Runs r;
  r.paint("one", "001-ScreenTitleMenu.png", Screen());
  r.paint("one", "002-ScreenGameplay.png", Screen(100, 60));
  // The same screen painted by another run, within the tolerance: it shares the file.
  r.paint("two", "004-ScreenTitleMenu.png", Noisy(Screen(), 3));
  EXPECT_EQ(r.verdicts("one")["001-ScreenTitleMenu.png"], Verdict::kNew);
  {
    ApprovedStore s = r.open();
    r.approve_all(s, "one");
    r.approve_all(s, "two");
  }
  // Three pictures, two files: run two's title menu uses the file approved for run one.
  EXPECT_EQ(r.files(), 2u);
  for (const auto& [name, verdict] : r.verdicts("one")) EXPECT_EQ(verdict, Verdict::kSame) << name;
  EXPECT_EQ(r.verdicts("two")["004-ScreenTitleMenu.png"], Verdict::kSame);

  // Run one's title menu changes and its gameplay goes: each is told, and approving them leaves
  // run two's copy as it was, the gone picture's file removed.
  fs::remove(r.out / "one" / "002-ScreenGameplay.png");
  r.paint("one", "001-ScreenTitleMenu.png", Screen(43, 30));
  EXPECT_EQ(r.verdicts("one"),
            (std::map<std::string, Verdict>{{"001-ScreenTitleMenu.png", Verdict::kChanged},
                                            {"002-ScreenGameplay.png", Verdict::kGone}}));
  {
    ApprovedStore s = r.open();
    r.approve_all(s, "one");
  }
  // Still two, but not the same two: run one's moved card has a new file, run two keeps the old
  // title menu, and the gameplay file is gone.
  EXPECT_EQ(r.files(), 2u);
  EXPECT_EQ(r.verdicts("one"),
            (std::map<std::string, Verdict>{{"001-ScreenTitleMenu.png", Verdict::kSame}}));
  EXPECT_EQ(r.verdicts("two")["004-ScreenTitleMenu.png"], Verdict::kSame);
}

// The lines fail in turn for a picture name that climbs out, a file that climbs out, a missing
// second word, a picture name without a run, and a file that is not a .png. Each pass overwrites
// the list, so one bad line is tried at a time.
TEST(ApprovedPictures, AListThatNamesAPathOutsideTheFolderIsRefused) {
  Runs r;
  fs::create_directories(r.store);
  for (const char* line : {"one/../../x.png a.png", "one/a.png ../a.png", "one/a.png",
                           "a.png a.png", "one/a.png a.txt"}) {
    std::ofstream(r.store / ApprovedStore::kListName) << "# comment\n" << line << "\n";
    std::string why;
    EXPECT_FALSE(ApprovedStore::Open(r.store, &why)) << line;
    EXPECT_NE(why.find(":2:"), std::string::npos) << why;
  }
}

TEST(PicturePage, ShowsEachChangedPictureOfEveryRunAndGoesWhenNoneDiffer) {
  Runs r;
  r.paint("one", "001-ScreenTitleMenu.png", Screen());
  {
    ApprovedStore s = r.open();
    r.approve_all(s, "one");
  }
  const fs::path report = r.folder.path() / "report";
  r.paint("one", "001-ScreenTitleMenu.png", Screen(43, 30));
  r.paint("two", "001-ScreenInit.png", Screen());
  const ApprovedStore s = r.open();
  for (const char* run : {"one", "two"})
    ASSERT_TRUE(WriteReport(run, Review(s, run, r.out / run, Tolerance{}), r.out / run, report,
                            Tolerance{}));
  // One changed picture of run one and one new picture of run two.
  EXPECT_EQ(WritePage(report), 2);
  std::ifstream in(report / "index.html");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* src :
       {"one/001-ScreenTitleMenu.approved.png", "one/001-ScreenTitleMenu.painted.png",
        "one/001-ScreenTitleMenu.difference.png", "two/001-ScreenInit.painted.png"}) {
    EXPECT_NE(page.find(src), std::string::npos) << src;
    EXPECT_TRUE(fs::exists(report / src)) << src;
  }
  // The difference shows the card's old and new places in magenta.
  const auto difference = ReadPng(report / "one/001-ScreenTitleMenu.difference.png");
  ASSERT_TRUE(difference);
  auto magenta = [&](int x, int y) {
    const std::uint8_t* p = &difference->rgba[(static_cast<std::size_t>(y) * 200 + x) * 4];
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  };
  // Column 41 is covered by the old card only and column 65 by the new one only. Column 50 lies
  // under both and so is unchanged.
  EXPECT_TRUE(magenta(41, 35));
  EXPECT_TRUE(magenta(65, 35));
  EXPECT_FALSE(magenta(50, 35));

  // Once both are the same again, their rows go, and the page with them.
  r.paint("one", "001-ScreenTitleMenu.png", Screen());
  ASSERT_TRUE(WriteReport("one", Review(s, "one", r.out / "one", Tolerance{}), r.out / "one",
                          report, Tolerance{}));
  // Run two is not reviewed again here, so its rows from the earlier report are taken away by
  // hand; WritePage would still count them.
  fs::remove(report / "two.rows.html");
  EXPECT_EQ(WritePage(report), 0);
  EXPECT_FALSE(fs::exists(report / "index.html"));
}

}  // namespace
}  // namespace qlv::tests::pictures
