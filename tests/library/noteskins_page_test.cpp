// The library's noteskins: which noteskins a package id brings, the single-player style, the
// noteskins on this device, the showcase (the note field's own drawings of a noteskin's pieces,
// zoomed to its box, a failing piece left out), and the Noteskins page: its rows over the
// package service's answers, the preview that follows the focused row, what it does as a package
// lands, a noteskin installed from the running local service, and the preview painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/noteskins/noteskin_bases.hpp"
#include "host/paint/painter.hpp"
#include "library/context.hpp"
#include "library/online_library/noteskins.hpp"
#include "library/online_library/noteskins_page.hpp"
#include "library/package_rows.hpp"
#include "platform/play_style.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/library/fake_packages.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/package_offers.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;
namespace Skins = library::NoteSkins;
using Look::ListRow;

TEST(NoteSkinPackages, TheNoteskinsAnIdBrings) {
  using Games = Skins::GameSkins;
  // A "vorplex" id stands for three games, with the design prefixed by "vpx-" in dance and pump
  // and bare in vpx. Other ids name one game and one noteskin, with the case of the letters kept.
  // An underscore, a further dot, an empty part or another kind of id gives nullopt.
  const struct {
    const char* id;
    std::optional<Games> skins;
  } cases[] = {
      {"qlv.noteskin.vorplex.star-2",
       Games{{"dance", "vpx-star-2"}, {"pump", "vpx-star-2"}, {"vpx", "star-2"}}},
      {"qlv.noteskin.dance.Glow", Games{{"dance", "Glow"}}},
      {"qlv.noteskin.kb7.keys", Games{{"kb7", "keys"}}},
      {"qlv.noteskin.dance.gl_ow", std::nullopt},
      {"qlv.noteskin.dance.glow.two", std::nullopt},
      {"qlv.noteskin.vorplex.a.b", std::nullopt},
      {"qlv.noteskin.vorplex", std::nullopt},
      {"qlv.noteskin.dance.", std::nullopt},
      {"qlv.noteskin..glow", std::nullopt},
      {"qlv.theme.quorlavine", std::nullopt},
      {"qlv.noteskins.dance.glow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Skins::SkinsOf(c.id), c.skins) << c.id;
}

// A game whose styles a test sets.
struct FakeStyle : PlayStyle {
  std::vector<Style> styles;
  // The name of the style in use, empty until one is set. set_style writes it without checking it
  // against the list.
  std::optional<std::string> set;
  std::optional<std::string> current_game() const override { return "techno"; }
  // Points into styles, so the result holds only until that vector changes. It is null when
  // nothing is set and when the name set is not in the list.
  const Style* current_style() const override {
    for (const Style& s : styles)
      if (set == s.name) return &s;
    return nullptr;
  }
  bool set_style(const std::string& name) override {
    set = name;
    return true;
  }
  PlayMode play_mode() const override { return PlayMode::Regular; }
  void set_play_mode(PlayMode) override {}
  bool is_course_mode() const override { return false; }
  void apply_game_command(const std::string&) override {}
  std::vector<Style> game_styles() const override { return styles; }
};

TEST(NoteSkinPackages, TheSingleStyleWhateverTheGamesOrder) {
  // An exact "single" wins even when "single8" is listed before it. Without one, the lists here
  // give "single5", though "single4" and "versus8" come earlier, and "versus". No styles at all
  // gives nothing.
  const struct {
    std::vector<const char*> styles;
    std::optional<std::string> single;
  } cases[] = {{{"single8", "single", "versus"}, "single"},
               {{"versus8", "single4", "single5"}, "single5"},
               {{"versus", "double"}, "versus"},
               {{}, std::nullopt}};
  for (const auto& c : cases) {
    FakeStyle style;
    for (const char* name : c.styles) style.styles.push_back({name});
    EXPECT_EQ(Skins::SingleStyle(style), c.single) << c.styles.size();
    // EnsureStyle sets the very style SingleStyle picked. With no styles to pick from it leaves
    // the game without one, so both sides compare as empty.
    Skins::EnsureStyle(style);
    EXPECT_EQ(style.set, c.single);
  }
  // A style already set stays.
  FakeStyle style;
  style.styles = {{"single8"}, {"versus8"}};
  style.set = "versus8";
  Skins::EnsureStyle(style);
  EXPECT_EQ(style.set, "versus8");
}

TEST(NoteSkinPackages, TheShowcaseFitsItsBox) {
  // The middles of four columns, each 64 wide and placed around zero.
  const std::vector<double> four{-96, -32, 32, 96};
  // The zoom is the smallest of width / span, height / tall and max_zoom, where a side that is not
  // given sets no limit. With 300 by 200 and a maximum of 1.5 it is 300 / 256 = 1.17, since 200 /
  // 147.2 = 1.36 is larger. With no box at all the zoom stays 1, even with a maximum of 3.
  const struct {
    std::vector<double> offsets;
    Skins::ShowcaseArgs args;
    double left, right, zoom;
  } cases[] = {
      {four, {.skin = "a", .width = 300, .height = 200}, -96, 96, 1},
      {four, {.skin = "a", .width = 300, .height = 200, .max_zoom = 1.5}, -96, 96, 300.0 / 256},
      {four, {.skin = "a", .height = 100, .max_zoom = 1.5}, -96, 96, 100 / 147.2},
      {four, {.skin = "a"}, -96, 96, 1},
      {four, {.skin = "a", .max_zoom = 3}, -96, 96, 1},
      {{32, 96}, {.skin = "a", .width = 1000, .max_zoom = 2}, 0, 96, 2},
  };
  for (const auto& c : cases) {
    const Skins::ShowcaseFit fit = Skins::FitShowcase(c.offsets, c.args);
    EXPECT_DOUBLE_EQ(fit.left, c.left);
    EXPECT_DOUBLE_EQ(fit.right, c.right);
    // From the outer columns' middles plus half a column on either side: 96 + 96 + 64 = 256. The
    // height is 2.3 columns: the receptor and tap note stand 0.65 of a column above and below the
    // middle, and each is one column tall, so (1.3 + 1) * 64 = 147.2.
    EXPECT_DOUBLE_EQ(fit.span, c.right - c.left + 64);
    EXPECT_DOUBLE_EQ(fit.tall, 147.2);
    EXPECT_DOUBLE_EQ(fit.zoom, c.zoom);
    // Moves the columns' middle to the frame's own. In the last case left is 0, not 32, so x is
    // -(0 + 96) / 2 * 2 = -96. The symmetric cases give 0.
    EXPECT_DOUBLE_EQ(fit.x(), -(c.left + c.right) / 2 * c.zoom);
  }
}

// The default 1536 bytes is what the rows show as "2 KB": they round to whole kilobytes where
// FormatBytes would say 1.5 KB. An empty banner means that the offer has no picture.
PackageOffer SkinOffer(std::string id, std::string action = "install", std::int64_t size = 1536,
                       std::string banner = {}) {
  PackageOffer o;
  o.Id = std::move(id);
  o.Kind = "noteskin";
  o.Size = size;
  o.Action = std::move(action);
  o.Banner = std::move(banner);
  return o;
}

// leaving marks a package that goes at the next restart. managed is false for one put there by
// hand, which the page offers to install like any other.
InstalledPackage SkinPackage(std::string id, bool leaving = false, bool managed = true) {
  InstalledPackage p;
  p.Id = std::move(id);
  p.Kind = "noteskin";
  p.Managed = managed;
  p.Leaving = leaving;
  return p;
}

// The dance noteskins on this device are a test's own folders: "quorlavine" and "Glow", beside
// folders that are no noteskin of this device ("_common", ".hidden", one the engine does not
// know).
struct SkinFolders {
  FakePackages packages;
  TempFolder skins{"qlv-noteskins"};
  // These folders are made in a base that comes before ScreenTest, so they are on disk when
  // before_load mounts them.
  SkinFolders() {
    for (const char* folder : {"quorlavine", "Glow", "_common", ".hidden", "stray"})
      fs::create_directories(skins.path() / folder);
  }
};

class NoteSkinsPageTest : public SkinFolders, public ScreenTest {
 public:
  explicit NoteSkinsPageTest(bool with_packages = true)
      : ScreenTest({.before_load =
                        [this](host::Host& h) {
                          h.files.mount("/NoteSkins/dance", skins.path());
                          // The names and the folders differ on purpose. "default" is known to the
                          // engine but has no folder here, and "stray" has a folder but is not
                          // known. A noteskin counts as on this device when both agree and its
                          // name does not begin with "_" or ".".
                          h.noteskins.set_names(
                              "dance", {"default", "quorlavine", "Glow", "_common", ".hidden"});
                        },
                    .services =
                        [this, with_packages](ServiceSwaps& s) {
                          if (with_packages) s.packages = &packages;
                        },
                    .without = {.packages = !with_packages}}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }

  library::LibraryPage& page() {
    // Made on first use, so a test can set up the fake packages beforehand, and then kept. Keeping
    // it matters for what the page remembers between calls, such as which row waits for a second
    // press.
    if (!page_) {
      library::PageBrowserArgs args;
      args.width = 331;
      args.height = 296;
      args.check = [this] { ++checks; };
      page_ = library::MakeNoteSkinsPage(cx(), args);
      // The preview moves out of the browser into this box, which owns it from here on. The tests
      // find its parts by their path in the box.
      box.add(std::move(page_->browser->preview));
    }
    return *page_;
  }
  // Asks the page for its list afresh each time, so the rows follow whatever the fake service says
  // at that moment.
  std::vector<ListRow> rows() {
    std::vector<ListRow> out;
    page().browser->rows(out);
    return out;
  }
  // Each row as "text = value", or its text alone.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const ListRow& r : rows())
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  bool has_row(const std::string& text) {
    const std::vector<ListRow> rs = rows();
    return std::any_of(rs.begin(), rs.end(), [&](const ListRow& r) { return r.text == text; });
  }
  // Returns a copy, since the list it was found in is gone after the call. A missing row ends the
  // test here, as there is nothing sensible to return.
  ListRow row(const std::string& text) {
    for (ListRow& r : rows())
      if (r.text == text) return r;
    StopTest("no row " + text, CallSite::Here());
  }
  void choose(const std::string& text) {
    const ListRow r = row(text);
    // An ASSERT in a helper leaves only the helper. The test goes on, marked as failed, without
    // calling an empty action.
    ASSERT_TRUE(r.action) << text;
    r.action(std::nullopt);
  }
  void show(const std::string& text) {
    const ListRow r = row(text);
    page().browser->show(&r);
  }
  // Shown once what is queued on it has run (a showcase's start waits for the next update).
  bool shown(const std::string& path) {
    const scene::Actor* a = FindOrNullIn(box, path);
    // False both for an actor that is hidden and for one that was not built, so an expectation of
    // "not shown" holds in either case.
    return a && a->final_state().visible;
  }
  std::string line(const char* name) { return FindIn<scene::Text>(box, name).text(); }

  int checks = 0;
  scene::Frame box = scene::Frame::make().name("Box");

 private:
  std::optional<library::LibraryPage> page_;
};

TEST_F(NoteSkinsPageTest, TheNoteskinsOnThisDevice) {
  std::vector<std::string> here = Skins::Here(cx());
  // Sorted here because the test does not depend on the order in which Here lists them.
  std::sort(here.begin(), here.end());
  EXPECT_EQ(here, (std::vector<std::string>{"Glow", "quorlavine"}));
  EXPECT_EQ(Skins::CountHere(cx()), 2u);
}

TEST_F(NoteSkinsPageTest, OneRowAStateForEachNoteskin) {
  const std::string neon = "qlv.noteskin.dance.neon";
  // 50 of 200 gives the 25% in the first case. The copy with a total of 0 checks that a job whose
  // size is not known yet reads as 0%.
  PackageState busy;
  busy.Busy = true;
  busy.Id = neon;
  busy.Done = 50;
  busy.Total = 200;
  PackageState starting = busy;
  starting.Total = 0;
  // The cases also fix which state wins: a running job over the offer to install, and leaving over
  // an update. A row that is busy, leaving or offered for removal only has no action, so pressing
  // it does nothing.
  const struct {
    const char* what;
    std::vector<InstalledPackage> installed;
    std::vector<PackageOffer> offers;
    PackageState state;
    std::string value;
    bool dim, warn;
    std::vector<std::string> chosen;  // what choosing it asks of the service; "-" for no action
  } cases[] = {
      {"installing", {}, {SkinOffer(neon)}, busy, "installing \u00b7 25%", false, false, {"-"}},
      {"installing, no total yet",
       {},
       {SkinOffer(neon)},
       starting,
       "installing \u00b7 0%",
       false,
       false,
       {"-"}},
      {"leaving",
       {SkinPackage(neon, true)},
       {SkinOffer(neon, "update")},
       {},
       "removed when the game restarts",
       true,
       false,
       {"-"}},
      {"an update",
       {SkinPackage(neon)},
       {SkinOffer(neon, "update", 3 * 1024 * 1024)},
       {},
       "installed \u00b7 update \u00b7 3.0 MB",
       false,
       false,
       {"install " + neon}},
      {"installed", {SkinPackage(neon)}, {}, {}, "installed", false, false, {}},
      {"offered",
       {},
       {SkinOffer(neon)},
       {},
       "install \u00b7 2 KB",
       false,
       false,
       {"install " + neon}},
      {"offered for removal only", {}, {SkinOffer(neon, "remove")}, {}, "", false, false, {"-"}},
      {"put here by hand",
       {SkinPackage(neon, false, false)},
       {SkinOffer(neon)},
       {},
       "install \u00b7 2 KB",
       false,
       false,
       {"install " + neon}},
  };
  // One page serves all the cases. Each one replaces what the fake service answers and clears the
  // record of requests, so nothing asked in an earlier case is counted in a later one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    packages.installed = c.installed;
    packages.offers = c.offers;
    packages.state = c.state;
    packages.asked.clear();
    const ListRow r = row("neon");
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.dim, c.dim);
    EXPECT_EQ(r.warn, c.warn);
    EXPECT_TRUE(r.browse);
    if (c.chosen == std::vector<std::string>{"-"}) {
      EXPECT_FALSE(r.action);
      continue;
    }
    ASSERT_TRUE(r.action);
    // The "installed" case does have an action, yet expects no request: the first press only asks
    // for a second one.
    r.action(std::nullopt);
    EXPECT_EQ(packages.asked, c.chosen);
  }
  // With nothing installed or offered, a noteskin of the device itself still has its row.
  packages.installed.clear();
  packages.offers.clear();
  packages.state = {};
  EXPECT_EQ(row("Glow").value, "built in");
}

TEST_F(NoteSkinsPageTest, TheRowsInOrder) {
  // "glow" and the device's "Glow" fold into one row despite the different case, and the vorplex
  // package appears under its dance name "vpx-star". The pump noteskin and the theme are left out.
  // That makes four in all: Glow, neon, quorlavine and vpx-star.
  packages.offers = {SkinOffer("qlv.noteskin.dance.neon"), SkinOffer("qlv.noteskin.vorplex.star"),
                     SkinOffer("qlv.noteskin.dance.glow"), SkinOffer("qlv.noteskin.pump.solo"),
                     SkinOffer("qlv.theme.neon")};
  packages.offers.back().Kind = "theme";
  packages.installed = {SkinPackage("qlv.noteskin.pump.arrows")};
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Dance noteskins = 2 on this device \u00b7 4 in all",
                         "Glow = built in",
                         "neon = install \u00b7 2 KB",
                         "quorlavine = built in",
                         "vpx-star = install \u00b7 2 KB",
                         "Check for new noteskins",
                     }));
  const std::vector<ListRow> rs = rows();
  EXPECT_TRUE(rs[0].info && rs[0].accent);
  // The page opens on the first noteskin; the device's Glow and the offered glow are one, drawn
  // live.
  EXPECT_TRUE(rs[1].focus);
  EXPECT_FALSE(rs[2].focus);
  // The preview data decides how a row is drawn: a noteskin on the device carries "skin", an
  // offered one carries "banner", which is empty here because the offer has no picture.
  EXPECT_EQ(rs[1].data.get("preview").get("skin"), Value("Glow"));
  EXPECT_EQ(rs[2].data.get("preview").get("banner"), Value(""));
  choose("Check for new noteskins");
  EXPECT_EQ(checks, 1);
}

TEST_F(NoteSkinsPageTest, TheStatusRowAndTheCommands) {
  // The first row reports one thing at a time: a check in progress, then the last error, and
  // otherwise the heading with the counts.
  packages.state.Checking = true;
  EXPECT_EQ(rows()[0].text, "Checking for noteskins\u2026");
  EXPECT_TRUE(rows()[0].info);
  packages.state.Checking = false;
  packages.state.Error = "the server answered 500";
  const ListRow failed = rows()[0];
  EXPECT_EQ(failed.text, "Couldn't check for noteskins");
  EXPECT_EQ(failed.value, "the server answered 500");
  EXPECT_TRUE(failed.info && failed.warn);
  packages.state.Error.clear();
  EXPECT_EQ(rows()[0].text, "Dance noteskins");

  // Update all from two updates, in the list's order.
  packages.installed = {SkinPackage("qlv.noteskin.dance.neon"),
                        SkinPackage("qlv.noteskin.dance.arc")};
  packages.offers = {SkinOffer("qlv.noteskin.dance.neon", "update")};
  // A single update gets no "Update all" row, since its own row already does the same.
  EXPECT_FALSE(has_row("Update all (1)"));
  packages.offers.push_back(SkinOffer("qlv.noteskin.dance.arc", "update"));
  EXPECT_TRUE(row("Update all (2)").accent);
  choose("Update all (2)");
  // The offers were added with neon first, but the requests follow the sorted rows, so arc is
  // installed before it.
  EXPECT_EQ(packages.asked, (std::vector<std::string>{"install qlv.noteskin.dance.arc",
                                                      "install qlv.noteskin.dance.neon"}));

  // New noteskins to read in, while no job runs.
  packages.asked.clear();
  packages.reload.NoteSkins = true;
  // The row for reading noteskins in is held back while a job runs and returns once the job is
  // over, without a new request.
  packages.state.Busy = true;
  EXPECT_FALSE(has_row("Use the new noteskins"));
  packages.state.Busy = false;
  choose("Use the new noteskins");
  EXPECT_EQ(packages.asked, std::vector<std::string>{"refresh noteskins"});
}

TEST_F(NoteSkinsPageTest, RemovingAsksTwiceAndOnePackageWaitsAtATime) {
  packages.installed = {SkinPackage("qlv.noteskin.dance.arc"),
                        SkinPackage("qlv.noteskin.dance.neon")};
  // The first press only marks the row as waiting for a second one; nothing is asked of the
  // service yet.
  choose("arc");
  EXPECT_EQ(row("arc").value, "remove it? press again");
  EXPECT_TRUE(row("arc").warn);
  // Pressing another row moves the question there, and arc goes back to "installed". A later press
  // on arc would therefore ask again instead of removing it.
  choose("neon");
  EXPECT_EQ(row("arc").value, "installed");
  EXPECT_EQ(row("neon").value, "remove it? press again");
  EXPECT_TRUE(packages.asked.empty());
  choose("neon");
  EXPECT_EQ(packages.asked, std::vector<std::string>{"remove qlv.noteskin.dance.neon"});
  // The question is cleared once the removal is sent. The row still says "installed" because the
  // fake only records the request and keeps its list.
  EXPECT_EQ(row("neon").value, "installed");
}

TEST_F(NoteSkinsPageTest, ThePreviewFollowsTheFocusedRow) {
  // arc has a picture address and neon has none. That is why the "no preview" text stays hidden
  // for arc even before a picture has come, and shows for neon.
  packages.offers = {
      SkinOffer("qlv.noteskin.dance.neon", "install", 1536, ""),
      SkinOffer("qlv.noteskin.dance.arc", "install", 1536, "https://127.0.0.1:1/banners/arc.png")};
  rows();
  // A row of the frame's, or none: the first noteskin.
  ListRow back;
  back.text = "Back";
  // "Back" is no noteskin row, so the preview falls back to the first noteskin of the sorted list,
  // arc. The heading row and a null row do the same.
  page().browser->show(&back);
  EXPECT_EQ(line("Name"), "ARC");
  EXPECT_EQ(line("State"), "install \u00b7 2 KB");
  EXPECT_FALSE(shown("NoPreview"));
  show("Dance noteskins");
  EXPECT_EQ(line("Name"), "ARC");
  // A noteskin here is drawn live, its showcase built once and kept.
  show("Glow");
  EXPECT_EQ(line("Name"), "GLOW");
  EXPECT_EQ(line("State"), "built in");
  EXPECT_TRUE(shown("Live/Skin_Glow"));
  EXPECT_FALSE(shown("NoPreview"));
  EXPECT_FALSE(shown("Picture"));
  show("quorlavine");
  EXPECT_FALSE(shown("Live/Skin_Glow"));
  EXPECT_TRUE(shown("Live/Skin_quorlavine"));
  show("Glow");
  const auto& live = FindIn<scene::Frame>(box, "Live");
  // Glow has been shown twice and quorlavine once, but there are two showcases, not three:
  // switching hides the old one and brings it back when its row is focused again.
  EXPECT_EQ(live.child_count(), 2u);
  EXPECT_TRUE(shown("Live/Skin_Glow"));
  // One to download without a picture: nothing live, and it says so.
  show("neon");
  EXPECT_FALSE(shown("Live/Skin_Glow"));
  EXPECT_FALSE(shown("Live/Skin_quorlavine"));
  EXPECT_TRUE(shown("NoPreview"));
  EXPECT_EQ(FindIn<scene::Text>(box, "NoPreview").text(), "No preview for this one yet");
  page().browser->show(nullptr);
  EXPECT_EQ(line("Name"), "ARC");
  EXPECT_FALSE(shown("NoPreview"));
}

TEST_F(NoteSkinsPageTest, APackageLandingReadsTheWaitingNoteskinsIn) {
  library::LibraryPage& p = page();
  EXPECT_EQ(p.label, "Noteskins");
  EXPECT_TRUE(p.check);
  EXPECT_FALSE(p.rows);
  ASSERT_TRUE(p.installed);
  // With no noteskins waiting to be read in, a landing package must not cause a refresh. The flag
  // set below is what turns the same call into one.
  p.installed();
  EXPECT_TRUE(packages.asked.empty());
  packages.reload.NoteSkins = true;
  p.installed();
  EXPECT_EQ(packages.asked, std::vector<std::string>{"refresh noteskins"});
}

class NoteSkinsWithoutPackagesTest : public NoteSkinsPageTest {
 public:
  NoteSkinsWithoutPackagesTest() : NoteSkinsPageTest(false) {}
};

TEST_F(NoteSkinsWithoutPackagesTest, TheDevicesNoteskinsAreListedAndNothingIsOffered) {
  // Without the package service the device's own noteskins are still counted and listed, but there
  // is no row to check for new ones, as nothing could answer it.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Downloads aren't available on this device",
                         "Dance noteskins = 2 on this device \u00b7 2 in all",
                         "Glow = built in",
                         "quorlavine = built in",
                     }));
  // Must do nothing here, since there is no service to ask for a refresh.
  page().installed();
  show("Glow");
  EXPECT_TRUE(shown("Live/Skin_Glow"));
}

// The showcase on the host's own noteskins, with noteskins whose scripts fail: "broken" throws
// as its receptor loads, "shaky" as its pieces initialise.
class ShowcaseTest : public ScreenTest {
 public:
  void SetUp() override {
    ScreenTest::SetUp();
    std::vector<std::string> names = host.noteskins.names("dance");
    // The two failing names have to be among the names the engine knows. For a noteskin it does
    // not know, the showcase comes back empty and no drawer would be put to the test.
    names.insert(names.end(), {"broken", "shaky"});
    host.noteskins.set_names("dance", names);
    // Called for each piece being drawn. "broken" throws for its receptor only, so its tap notes
    // can still be drawn. "shaky" borrows quorlavine's pieces, so it has something to show before
    // it fails.
    failing_ = host.noteskins.add_drawer([this](const NoteSkinElement& e) {
      if (e.noteskin == "broken" && e.element == "Receptor") throw std::runtime_error("receptor");
      NoteSkinElement own = e;
      if (e.noteskin == "shaky") own.noteskin = "quorlavine";
      std::unique_ptr<scene::Actor> drawn = NoteSkin::DrawProductNoteSkin(host.noteskins, own);
      if (drawn && e.noteskin == "shaky")
        drawn->on("Init", [](scene::Actor& a) {
          // Set before the throw so that the test can read the 0.5 afterwards and know that the
          // handler ran up to that point.
          a.diffusealpha(0.5);
          throw std::runtime_error("init");
        });
      return drawn;
    });
  }
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  std::unique_ptr<scene::Frame> showcase(const std::string& skin) {
    return Skins::Showcase(
        cx(), {.skin = skin, .name = "Skin_" + skin, .width = 300, .height = 200, .max_zoom = 1.5});
  }

 private:
  // Held as long as the fixture, so the drawer stays in place through the test and is dropped
  // before the host goes.
  Subscription failing_;
};

TEST_F(ShowcaseTest, TheReceptorsWithATapNoteUnderEachForEveryColumn) {
  const std::unique_ptr<scene::Frame> frame = showcase("quorlavine");
  EXPECT_EQ(frame->name(), "Skin_quorlavine");
  // Shown in the single style, which it sets where none is.
  ASSERT_NE(host.game.current_style(), nullptr);
  EXPECT_EQ(host.game.current_style()->name, "single");
  const std::vector<std::pair<const char*, double>> columns{
      {"Left", -96}, {"Down", -32}, {"Up", 32}, {"Right", 96}};
  ASSERT_EQ(frame->child_count(), columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const scene::Actor& column = *frame->child_at(i);
    EXPECT_EQ(column.name(), columns[i].first);
    EXPECT_DOUBLE_EQ(column.state().x, columns[i].second);
    // The receptor stands 41.6 above the column's middle and the tap note 41.6 below it, before
    // the zoom.
    EXPECT_DOUBLE_EQ(FindIn(column, "Receptor").state().y, -0.65 * 64);
    EXPECT_DOUBLE_EQ(FindIn(column, "Tap Note").state().y, 0.65 * 64);
    // The note field's own drawing of the receptor.
    EXPECT_NE(FindOrNullIn(column, "Receptor/Receptor/Glow"), nullptr);
  }
  // The width decides: 300 / 256 = 1.17 is below both 200 / 147.2 = 1.36 and the maximum of 1.5.
  const double zoom = 300.0 / 256;
  EXPECT_DOUBLE_EQ(frame->state().zoom_x, zoom);
  // The columns lie evenly around zero, so no shift is needed to centre them.
  EXPECT_DOUBLE_EQ(frame->state().x, 0);
  // Unknown to the engine: an empty frame of the name asked for.
  const std::unique_ptr<scene::Frame> none = showcase("nothing-here");
  EXPECT_EQ(none->name(), "Skin_nothing-here");
  EXPECT_EQ(none->child_count(), 0u);
  EXPECT_EQ(showcase("")->child_count(), 0u);
}

TEST_F(ShowcaseTest, AFailingPieceIsLeftOutAndAFailingStartIsCaught) {
  const std::unique_ptr<scene::Frame> broken = showcase("broken");
  // A failing receptor costs its column that one piece. All four columns are still there, each
  // with its tap note in the usual place.
  ASSERT_EQ(broken->child_count(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const scene::Actor& column = *broken->child_at(i);
    EXPECT_EQ(FindOrNullIn(column, "Receptor"), nullptr);
    EXPECT_DOUBLE_EQ(FindIn(column, "Tap Note").state().y, 0.65 * 64);
  }
  const std::unique_ptr<scene::Frame> shaky = showcase("shaky");
  // The Init handlers throw during this call. The showcase has to catch that itself, or one bad
  // noteskin would take the whole page down with it.
  EXPECT_NO_THROW(shaky->init());
  // The start ran as far as it got.
  EXPECT_DOUBLE_EQ(FindIn(*shaky, "Up/Tap Note").child_at(0)->state().corners[0].a, 0.5);
}

class NoteSkinsFromTheServiceTest : public OnlineTest {
 public:
  NoteSkinsFromTheServiceTest() : offers(service) {}
  PackageOffers offers;
};

TEST_F(NoteSkinsFromTheServiceTest, AnOfferedNoteskinInstallsAndIsReadInAsItLands) {
  offers.offer(
      {"qlv.noteskin.dance.neon",
       "noteskin",
       "Neon",
       "1",
       {{"neon.ini", "neon"}, {"noteskin.ini", "[Global]\nFallbackNoteSkin=quorlavine-common\n"}}});
  library::LibraryContext cx = sys.context<library::LibraryContext>();
  // The page has to work on the host's real package service here, which talks to the running local
  // service, so this copy of the context is pointed at it.
  cx.packages = &host.packages;
  library::PageBrowserArgs args;
  args.width = 331;
  args.height = 296;
  args.check = [this] { host.packages.CheckForUpdates(""); };
  library::LibraryPage page = library::MakeNoteSkinsPage(cx, args);
  // Builds the rows anew on each call and returns a copy, so each answer shows the page as it is
  // now. The tests assert that a row exists before they use a result that may be empty.
  auto find = [&](const std::string& text) -> std::optional<ListRow> {
    std::vector<ListRow> rows;
    page.browser->rows(rows);
    for (ListRow& r : rows)
      if (r.text == text) return r;
    return std::nullopt;
  };
  ASSERT_TRUE(find("Check for new noteskins"));
  find("Check for new noteskins")->action(std::nullopt);
  // The check may already be over by now, so this compares the two instead of expecting one
  // answer: the status row is there exactly when the service says that it is checking.
  EXPECT_EQ(find("Checking for noteskins\u2026").has_value(), host.packages.IsChecking());
  ASSERT_TRUE(pump([&] { return !host.packages.IsChecking(); }));
  ASSERT_TRUE(find("neon"));
  // Taken from the archive really built for this offer, so the expected text stays right if the
  // packed files change.
  const std::string size =
      library::PackagesSize(static_cast<double>(offers.archive("qlv.noteskin.dance.neon").size()));
  EXPECT_EQ(find("neon")->value, "install \u00b7 " + size);
  find("neon")->action(std::nullopt);
  ASSERT_TRUE(pump([&] { return !host.packages.IsBusy(); }, 30));
  EXPECT_EQ(find("neon")->value, "installed");
  EXPECT_TRUE(find("Use the new noteskins"));
  const std::vector<std::string> before = host.noteskins.names("dance");
  // Installed is not yet usable: the package is on the device, but the engine's list of names has
  // not been read again.
  EXPECT_EQ(std::count(before.begin(), before.end(), "neon"), 0);
  // Landing while the page shows, it is read in at once.
  page.installed();
  const std::vector<std::string> after = host.noteskins.names("dance");
  EXPECT_EQ(std::count(after.begin(), after.end(), "neon"), 1);
  EXPECT_FALSE(find("Use the new noteskins"));
  // Its folder stands with the game's noteskins: it is on this device, its row is drawn live by
  // the noteskin itself rather than by its package's picture, and its files are found there.
  const std::vector<std::string> here = library::NoteSkins::Here(cx);
  EXPECT_EQ(std::count(here.begin(), here.end(), "neon"), 1);
  ASSERT_TRUE(find("neon"));
  // The row changes its source once the noteskin is here. It now names the skin to draw live and
  // has no banner at all, where an offered row has at least an empty one.
  EXPECT_EQ(find("neon")->data.get("preview").get("skin").to_plain_text(), "neon");
  EXPECT_TRUE(find("neon")->data.get("preview").get("banner").is_nil());
  EXPECT_EQ(host.files.read("/NoteSkins/dance/neon/neon.ini").value_or(""), "neon");
  // It stands on the product's common base: drawn by it, with the product's art where it brings
  // none of its own.
  EXPECT_EQ(host.noteskins.setting("dance", "neon", "Global", "FallbackNoteSkin"),
            "quorlavine-common");
  // neon brings two ini files and no pictures, so the tap note is looked up through its fallback
  // and found among quorlavine's files.
  EXPECT_EQ(host.noteskins.element_file("dance", "neon", "Down", "Tap Note"),
            "/NoteSkins/dance/quorlavine/Down Tap Note.png");
  EXPECT_GT(library::NoteSkins::Showcase(cx, {.skin = "neon"})->child_count(), 0u);
}

// A Vorplex design's package plays in dance and pump as "vpx-<design>" and in vpx as the design,
// its one folder standing under each game's noteskins.
TEST_F(NoteSkinsFromTheServiceTest, AVorplexDesignPlaysInItsThreeGames) {
  offers.offer({"qlv.noteskin.vorplex.wave", "noteskin", "Wave", "1", {{"wave.ini", "wave"}}});
  // The order matters. The check makes the offer known, the install needs that offer, and the
  // refresh reads the new folders in. Each of the first two has to finish before the next step.
  host.packages.CheckForUpdates("");
  ASSERT_TRUE(pump([&] { return !host.packages.IsChecking(); }));
  host.packages.Install("qlv.noteskin.vorplex.wave");
  ASSERT_TRUE(pump([&] { return !host.packages.IsBusy(); }, 30));
  host.packages.RefreshNoteSkins();
  for (const auto& [game, name] : std::vector<std::pair<std::string, std::string>>{
           {"dance", "vpx-wave"}, {"pump", "vpx-wave"}, {"vpx", "wave"}}) {
    const std::vector<std::string> names = host.noteskins.names(game);
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << game;
    EXPECT_EQ(host.files.read("/NoteSkins/" + game + "/" + name + "/wave.ini").value_or(""), "wave")
        << game;
  }
  // "vorplex" is only a word in the package id. No noteskins may turn up under it as if it were a
  // game.
  const std::vector<std::string> vorplex = host.noteskins.names("vorplex");
  EXPECT_TRUE(vorplex.empty());
}

// The preview painted: the showcase of the first noteskin on the host, as the library's preview
// box shows it in landscape. The picture is left in "test-pictures/".
TEST_F(ShowcaseTest, ThePreviewPaintsTheNoteFieldsOwnPieces) {
  // Does nothing if the folder is already there. The path is relative, so the picture goes below
  // the directory the test runs in.
  fs::create_directories("test-pictures");
  library::PageBrowserArgs args;
  args.width = 331;
  args.height = 296;
  library::LibraryPage page = library::MakeNoteSkinsPage(cx(), args);
  std::vector<ListRow> rows;
  page.browser->rows(rows);
  const double W = host.display.width(), H = host.display.height();
  scene::Frame screen = scene::Frame::make();
  // Centred on the screen, so the places worked out below start from W / 2 and H / 2.
  scene::Frame& box = screen.add(scene::Frame::make().xy(W / 2, H / 2));
  box.add(std::move(page.browser->preview));
  // No row is given, so the preview picks the first noteskin. It has to be shown before the init
  // and update below, because a showcase starts only on the next update; painting sooner would
  // miss it.
  page.browser->show(nullptr);
  screen.init();
  screen.update(1.0 / 60);
  EXPECT_EQ(FindIn<scene::Text>(box, "Name").text(), "QUORLAVINE");
  host::Painter painter{host.fonts, host.textures, host.log};
  // Painted into memory for the pixel checks. The call below paints the same screen again into a
  // file for someone to look at.
  const host::PaintedImage image = painter.paint({&screen}, W, H, int(W), int(H));
  ASSERT_TRUE(
      painter.paint_png({&screen}, W, H, int(W), int(H), "test-pictures/noteskins_preview.png"));
  // Every piece found its art.
  EXPECT_FALSE(host.log.contains("/NoteSkins/"));
  // The live room under the two lines, at the zoom that fits it: each column's receptor above
  // and its tap note below, lit in the column's colour.
  const double zoom = std::min(291.0 / 256, 200 / 147.2);
  // H / 2 - 148 is the top of the 296 high box. The two text lines take 76, which leaves 296 - 76
  // = 220 for the pieces, and the showcase is centred in that.
  const double middle = H / 2 - 148 + 76 + 220.0 / 2;
  for (double column : {-96.0, -32.0, 32.0, 96.0}) {
    const int x = int(W / 2 + column * zoom);
    const host::Pixel note = image.at(x, int(middle + 0.65 * 64 * zoom));
    const host::Pixel receptor = image.at(x, int(middle - 0.65 * 64 * zoom));
    // Adds the three channels up because each column may have a colour of its own. The test asks
    // only that something bright is there, with a lower bar for the receptor than for the note.
    EXPECT_GT(note.r + note.g + note.b, 200) << column;
    EXPECT_GT(receptor.r + receptor.g + receptor.b, 100) << column;
  }
}

}  // namespace
}  // namespace qlv::tests
