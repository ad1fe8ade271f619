// The online library's Characters page on its own: its rows from the device, the installed
// packages and the offers; choosing who leads the stage's dancers (saved at once) and removing a
// character from the lead; the preview following the focused row, each model's showcase built
// once and dancing, and painted by the host's 3D renderer; and a character installed from the
// running local service's offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "host/paint/painter.hpp"
#include "library/context.hpp"
#include "library/online_library/characters.hpp"
#include "library/package_rows.hpp"
#include "platform/theme.hpp"
#include "scene/all.hpp"
#include "stage/stage_dancers.hpp"
#include "tests/library/fake_packages.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/package_offers.hpp"

namespace qlv::tests {
namespace {

using Look::ListRow;

// A row as the list shows it: its text, its value and its marks.
struct Shown {
  // All the marks are joined into one string, so one comparison covers a row's words and its flags
  // together.
  std::string text, value, marks;
  friend bool operator==(const Shown&, const Shown&) = default;
  // GoogleTest prints values through this, which makes a failed comparison of rows readable.
  friend std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << "{" << s.text << " | " << s.value << " | " << s.marks << "}";
  }
};

// Turns rows into comparable text. The marks come in a fixed order, whichever are set: "info warn
// accent dim focus browse action". Expected values must keep to that order, as in "accent browse
// action".
std::vector<Shown> Described(const std::vector<ListRow>& rows) {
  std::vector<Shown> out;
  for (const ListRow& r : rows) {
    std::string marks;
    const auto mark = [&marks](bool on, const char* word) {
      if (!on) return;
      if (!marks.empty()) marks += " ";
      marks += word;
    };
    mark(r.info, "info");
    mark(r.warn, "warn");
    mark(r.accent, "accent");
    mark(r.dim, "dim");
    mark(r.focus, "focus");
    mark(r.browse, "browse");
    // The action itself can't be compared, only whether the row has one, that is, whether choosing
    // it does anything.
    mark(static_cast<bool>(r.action), "action");
    out.push_back({r.text, r.value, marks});
  }
  return out;
}

// The default size of 1536 bytes is shown as "2 KB" in the rows.
PackageOffer Character(std::string id, std::string title, std::string action = "install",
                       std::int64_t size = 1536, std::string banner = {}) {
  PackageOffer o;
  o.Id = std::move(id);
  o.Kind = "character";
  o.Title = std::move(title);
  o.Version = "2";
  o.Size = size;
  o.Action = std::move(action);
  o.Banner = std::move(banner);
  return o;
}

// The flags say whether the package is to go at the next start (leaving) and whether the package
// service looks after it (managed); an unmanaged one stands for a folder put there by hand.
InstalledPackage InstalledCharacter(std::string id, std::string title, bool leaving = false,
                                    bool managed = true, std::string kind = "character") {
  InstalledPackage p;
  p.Id = std::move(id);
  p.Kind = std::move(kind);
  p.Title = std::move(title);
  p.Version = "1";
  p.Managed = managed;
  p.Leaving = leaving;
  return p;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The page's rows, the frame's own rows being none.
std::vector<ListRow> RowsOf(library::LibraryPage& page) {
  // Built anew on each call, so every check sees the state of that moment. Rows kept from an
  // earlier call don't follow later changes.
  std::vector<ListRow> rows;
  page.browser->rows(rows);
  return rows;
}

// The answer refers into the rows passed in, so they must outlive it. A temporary list is fine
// only when the row is read within the same expression.
const ListRow& CharacterRowOf(const std::vector<ListRow>& rows, const std::string& text) {
  // Static, so that the reference returned for a missing row stays valid after the call; the test
  // is marked failed and goes on with an empty row.
  static const ListRow none;
  const auto it =
      std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.text == text; });
  EXPECT_NE(it, rows.end()) << text;
  return it == rows.end() ? none : *it;
}

void Choose(library::LibraryPage& page, const std::string& text) {
  // The list is held in a local because the row, and the action called from it, live inside it.
  const std::vector<ListRow> rows = RowsOf(page);
  const ListRow& row = CharacterRowOf(rows, text);
  // Calling an empty std::function would throw, so a row without an action ends this helper with a
  // failure instead.
  ASSERT_TRUE(row.action) << text;
  row.action(std::nullopt);
}

// The three rows that many expectations share, as they are while the mannequin leads. When a
// character leads, the first two read differently and are spelled out in the test.
const Shown kNobodyLeads{"Stage dancers", "The mannequin leads · 0 on this device", "info accent"};
const Shown kMannequinLeads{"Mannequin", "built in · leads the dancers", "accent focus browse"};
const Shown kCheckRow{"Check for new characters", "", "action"};

// A base class of its own so that the fake is built before ScreenTest, whose setup is given its
// address. As an ordinary member of the test class it would be built only after ScreenTest.
struct CharacterPackages {
  FakePackages packages;
};

// The order of the bases matters: they are built from left to right, so CharacterPackages has to
// stay first.
class CharactersPageTest : public CharacterPackages, public ScreenTest {
 public:
  // The Stage display class is offered before the theme loads, and the fake takes the place of the
  // package service.
  CharactersPageTest()
      : ScreenTest(
            {.before_load = [](host::Host& h) { h.engine.offer_display_class("Stage", true); },
             .services = [this](ServiceSwaps& s) { s.packages = &packages; }}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  // The check callback only counts, so a test can tell that the row was chosen without any service
  // being asked.
  library::LibraryPage Page(const library::LibraryContext& c) {
    return library::MakeCharactersPage(
        c, {.width = 360, .height = 296, .check = [this] { ++checks; }});
  }
  library::LibraryPage Page() { return Page(cx()); }
  // A character dropped onto the device by hand.
  void Here(const std::string& name) {
    // An empty JSON object is enough for tests that only need the model file to be there; the
    // picture test writes a real model.
    ASSERT_TRUE(host.files.write(Stage::CharacterModel(name), "{}"));
  }
  // Writes the preference directly, past the page, so that tests can also set names the page would
  // never offer.
  void Lead(const std::string& name) { SetThemePref(sys, "StageCharacter", Value(name)); }
  std::string Leader() { return ThemePrefText(sys, "StageCharacter"); }
  std::string Mannequin() { return host.theme.graphic_path(library::kMannequinModel); }
  int checks = 0;
};

TEST_F(CharactersPageTest, WithNoCharacterAnywhereTheMannequinLeadsAndTheCheckIsOffered) {
  library::LibraryPage page = Page();
  EXPECT_EQ(page.label, "Characters");
  EXPECT_TRUE(page.check);
  ASSERT_TRUE(page.browser && page.browser->preview);
  EXPECT_EQ(Described(RowsOf(page)),
            (std::vector<Shown>{kNobodyLeads, kMannequinLeads, kCheckRow}));
  Choose(page, "Check for new characters");
  EXPECT_EQ(checks, 1);

  // Without the package service: one row says so, and there is nothing to check.
  library::LibraryContext bare = cx();
  // The context is a copy, so the page made from cx() keeps its package service.
  bare.packages = nullptr;
  library::LibraryPage alone = Page(bare);
  EXPECT_EQ(Described(RowsOf(alone)),
            (std::vector<Shown>{{"Downloads aren't available on this device", "", "info"},
                                kNobodyLeads,
                                kMannequinLeads}));
}

// A check under way hides an earlier error: with both set, only the "Checking" row shows.
TEST_F(CharactersPageTest, TheStatusRowTellsOfTheCheck) {
  const struct {
    bool checking;
    const char* error;
    std::vector<Shown> status;
  } cases[] = {
      {false, "", {}},
      {true, "", {{"Checking for characters…", "", "info"}}},
      {true, "timed out", {{"Checking for characters…", "", "info"}}},
      {false, "timed out", {{"Couldn't check for characters", "timed out", "info warn"}}},
  };
  // One page serves all the cases: its rows follow the service's state without the page being made
  // again.
  library::LibraryPage page = Page();
  for (const auto& c : cases) {
    packages.state.Checking = c.checking;
    packages.state.Error = c.error;
    std::vector<Shown> want = c.status;
    for (const Shown& s : {kNobodyLeads, kMannequinLeads, kCheckRow}) want.push_back(s);
    EXPECT_EQ(Described(RowsOf(page)), want) << c.checking << " " << c.error;
  }
}

TEST_F(CharactersPageTest, EachCharactersRowSaysWhatChoosingItDoes) {
  // These five model files are the "5 on this device" of the summary. Dee counts although it is
  // leaving; Hal, known only as a package, does not.
  for (const char* name : {"Ana", "Bo", "Dee", "Eve", "Ida"}) Here(name);
  // One package for each way an installed character can stand. Neon is of another kind and the
  // last has no title, so neither gets a row.
  packages.installed = {InstalledCharacter("ana", "Ana"),
                        InstalledCharacter("bo", "Bo"),
                        InstalledCharacter("dee", "Dee", true),
                        InstalledCharacter("hal", "Hal"),  // its folder is not named by its title
                        InstalledCharacter("eve", "Eve", false, false),  // put here by hand
                        InstalledCharacter("neon", "Neon", false, true, "theme"),
                        InstalledCharacter("blank", "")};
  // Offers join the installed characters by title, letter case included: "ana" gets a row apart
  // from "Ana". The one without a title gets none. Gus has an action that is not offered for
  // choosing, so its row has no value and does nothing.
  packages.offers = {Character("ana", "Ana", "update", 1536),
                     Character("cid", "Cid"),
                     Character("fay", "Fay", "install", 2048),
                     Character("gus", "Gus", "remove", 0),
                     Character("ana2", "ana", "install", 1024),  // case counts
                     Character("nameless", ""),
                     Character("zed", "Zed")};
  // Turned into a theme after the list is made, so Zed must not show up among the characters.
  packages.offers.back().Kind = "theme";
  // Cid is being installed with 1 of 3 done, shown as 33%; its row has no action meanwhile.
  packages.state.Busy = true;
  packages.state.Id = "cid";
  packages.state.Done = 1;
  packages.state.Total = 3;
  Lead("Bo");
  library::LibraryPage page = Page();
  // After the summary and the mannequin the rows go by title, capitals before small letters, which
  // puts "ana" behind "Ida". An update takes precedence over choosing: Ana is on the device, yet
  // its row offers "update · 2 KB". Bo leads and is a managed package, so its row keeps an action.
  EXPECT_EQ(Described(RowsOf(page)),
            (std::vector<Shown>{{"Stage dancers", "Bo leads · 5 on this device", "info accent"},
                                {"Mannequin", "built in · choose", "focus browse action"},
                                {"Ana", "update · 2 KB", "browse action"},
                                {"Bo", "leads the dancers", "accent browse action"},
                                {"Cid", "installing · 33%", "browse"},
                                {"Dee", "removed when the game restarts", "dim browse"},
                                {"Eve", "on this device · choose", "browse action"},
                                {"Fay", "install · 2 KB", "browse action"},
                                {"Gus", "", "browse"},
                                {"Hal", "", "browse"},
                                {"Ida", "on this device · choose", "browse action"},
                                {"ana", "install · 1 KB", "browse action"},
                                kCheckRow}));
  // An update is taken up, whoever leads.
  Choose(page, "Ana");
  Choose(page, "Fay");
  // Install and update go to the service as the same request, by package id and not by title. Both
  // are passed on although Cid is still being installed.
  EXPECT_EQ(packages.asked, (std::vector<std::string>{"install ana", "install fay"}));
  EXPECT_EQ(Leader(), "Bo");
}

TEST_F(CharactersPageTest, ChoosingACharacterMakesItLeadAndIsSavedAtOnce) {
  // Only the file is there and no package, so once Eve leads, its row has no action left: there is
  // nothing the service could remove.
  Here("Eve");
  library::LibraryPage page = Page();
  Choose(page, "Eve");
  EXPECT_EQ(Leader(), "Eve");
  // Read from the saved file, not from the preference in memory, to show that choosing writes it
  // out without a further step.
  const std::string saved = host.files.read("/Save/ThemePrefs.ini").value_or("");
  EXPECT_NE(saved.find("StageCharacter=Eve"), std::string::npos) << saved;
  // A character dropped in by hand leads but cannot be removed here.
  EXPECT_EQ(Described(RowsOf(page)),
            (std::vector<Shown>{{"Stage dancers", "Eve leads · 1 on this device", "info accent"},
                                {"Mannequin", "built in · choose", "focus browse action"},
                                {"Eve", "leads the dancers", "accent browse"},
                                kCheckRow}));
  Choose(page, "Mannequin");
  EXPECT_EQ(Leader(), "");
  // Going back to the mannequin is saved as well; an old line left in the file would bring Eve
  // back at the next start.
  EXPECT_EQ(host.files.read("/Save/ThemePrefs.ini").value_or("").find("StageCharacter=Eve"),
            std::string::npos);
  // Row 1 is the mannequin, after the summary in row 0.
  EXPECT_EQ(Described(RowsOf(page))[1], kMannequinLeads);
}

TEST_F(CharactersPageTest, ALeadingCharacterIsRemovedOnTheThirdChoice) {
  Here("Bo");
  // Unlike in the test before, the package is managed, which is what lets the row offer a removal.
  packages.installed = {InstalledCharacter("bo", "Bo")};
  library::LibraryPage page = Page();
  Choose(page, "Bo");
  EXPECT_EQ(Leader(), "Bo");
  // The first choice made Bo the leader, this second one only asks, and a third would remove.
  Choose(page, "Bo");
  EXPECT_EQ(CharacterRowOf(RowsOf(page), "Bo").value, "remove it? press again");
  EXPECT_TRUE(CharacterRowOf(RowsOf(page), "Bo").warn);
  // Nothing has reached the service by now; the question lives in the page alone.
  EXPECT_TRUE(packages.asked.empty());

  // Choosing the mannequin drops the question: leading again asks afresh.
  Choose(page, "Mannequin");
  // Leads again with the plain value instead of the question, so it takes two more choices, one to
  // ask and one to remove.
  Choose(page, "Bo");
  EXPECT_EQ(CharacterRowOf(RowsOf(page), "Bo").value, "leads the dancers");
  Choose(page, "Bo");
  Choose(page, "Bo");
  EXPECT_EQ(packages.asked, std::vector<std::string>{"remove bo"});
  // The lead is given up with the removal, so the preference doesn't go on naming a character that
  // is about to go.
  EXPECT_EQ(Leader(), "");
  EXPECT_EQ(Described(RowsOf(page))[1], kMannequinLeads);

  // While an update stands, the update is offered in place of the removal.
  Lead("Bo");
  // The fake only notes the removal and Bo's file is still there, so Bo can lead again for this
  // last check.
  packages.offers = {Character("bo", "Bo", "update")};
  EXPECT_EQ(CharacterRowOf(RowsOf(page), "Bo").value, "update · 2 KB");
}

TEST_F(CharactersPageTest, OnlyAPlainCharactersNameLeadsOrNamesAModel) {
  Here("Ana");
  // The file exists in the right place, yet its name starts with a small letter, so it is neither
  // counted nor able to lead: the summaries below stay at 1.
  host.files.write("/Characters/lower/lower.gltf", "{}");
  library::LibraryPage page = Page();
  // Three kinds of name fall back to the mannequin: an empty one, a well-formed one with no folder
  // ("Nobody"), and ones that break the rule for names through dots, slashes, a small first letter
  // or a trailing space.
  const struct {
    const char* pref;
    const char* summary;
    const char* mannequin;
  } cases[] = {
      {"Ana", "Ana leads · 1 on this device", "built in · choose"},
      {"", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
      {"Nobody", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
      {"../Ana", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
      {"Ana/../../Save", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
      {"lower", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
      {"Ana ", "The mannequin leads · 1 on this device", "built in · leads the dancers"},
  };
  for (const auto& c : cases) {
    Lead(c.pref);
    const std::vector<ListRow> rows = RowsOf(page);
    EXPECT_EQ(CharacterRowOf(rows, "Stage dancers").value, c.summary) << c.pref;
    EXPECT_EQ(CharacterRowOf(rows, "Mannequin").value, c.mannequin) << c.pref;
  }
  // A name that breaks the rule is said in the log once, however often the rows are built.
  Lead("../Ana");
  // Four builds in a row add one line. The table met the same name before, but others came in
  // between, so its return is told again, which makes two.
  for (int i = 0; i < 4; ++i) RowsOf(page);
  EXPECT_EQ(std::count_if(host.log.lines().begin(), host.log.lines().end(),
                          [](const auto& line) {
                            return line.text.find("\"../Ana\" is no character's name") !=
                                   std::string::npos;
                          }),
            2);  // once for the table's row, once now that it came back
  // Only the form of the name is judged: ZedTwo has no folder here and still gets its path. A
  // space, a digit, a small first letter or a slash gives the mannequin's model.
  const struct {
    const char* name;
    std::string model;
  } models[] = {{"Ana", "/Characters/Ana/Ana.gltf"},
                {"ZedTwo", "/Characters/ZedTwo/ZedTwo.gltf"},
                {"", Mannequin()},
                {"../Evil", Mannequin()},
                {"Evil/../../x", Mannequin()},
                {"lower", Mannequin()},
                {"Two Words", Mannequin()},
                {"Ana2", Mannequin()}};
  for (const auto& m : models)
    EXPECT_EQ(library::CharacterPreviewModel(cx(), m.name), m.model) << m.name;
}

TEST_F(CharactersPageTest, ThePreviewFollowsTheFocusedRowBuildingEachShowcaseOnce) {
  Here("Ana");
  // Neither is on the device. Fay has no banner, so the preview can show no picture; Gil has one,
  // so its card is shown.
  packages.offers = {Character("fay", "Fay"), Character("gil", "Gil", "install", 10, "/card.png")};
  library::LibraryPage page = Page();
  library::PageBrowser& browser = *page.browser;
  scene::Actor& preview = *browser.preview;
  // Kept for the whole test, since the steps below point to rows inside it.
  const std::vector<ListRow> rows = RowsOf(page);
  auto& name = FindIn<scene::Text>(preview, "Name");
  auto& state = FindIn<scene::Text>(preview, "State");
  auto& live = FindIn<scene::Frame>(preview, "Live");
  auto& card = FindIn<scene::Sprite>(preview, "Card");
  auto& none = FindIn<scene::Text>(preview, "NoPicture");
  // A showcase's frame is named by its model's path, with slashes and the dot turned into
  // underscores.
  const std::string mannequin = library::ShowcaseKey(Mannequin());
  const std::string ana = library::ShowcaseKey("/Characters/Ana/Ana.gltf");
  EXPECT_EQ(ana, "_Characters_Ana_Ana_gltf");
  // Lists the showcases in the order they were built, "+" for the visible one and "-" for hidden
  // ones.
  const auto shown = [&] {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < live.child_count(); ++i)
      out.push_back(live.child_at(i)->name() + (live.child_at(i)->state().visible ? "+" : "-"));
    return out;
  };

  // A row that is no character's, such as the frame's own Back row, brings the mannequin back,
  // just as no row does.
  ListRow foreign;
  foreign.text = "Back";
  // The order matters, as each step starts from what the one before left. Ana's showcase is built
  // at its first focus and then only hidden and shown: the last step returns to Ana and the list
  // still holds two. Fay and Gil add none, having no model on the device.
  const struct {
    const ListRow* row;
    const char* name;
    const char* state;
    std::vector<std::string> showcases;
    bool card, no_picture;
  } steps[] = {
      {nullptr, "MANNEQUIN", "built in · leads the dancers", {mannequin + "+"}, false, false},
      {&CharacterRowOf(rows, "Ana"),
       "ANA",
       "on this device · choose",
       {mannequin + "-", ana + "+"},
       false,
       false},
      {&foreign,
       "MANNEQUIN",
       "built in · leads the dancers",
       {mannequin + "+", ana + "-"},
       false,
       false},
      {&CharacterRowOf(rows, "Fay"),
       "FAY",
       "install · 2 KB",
       {mannequin + "-", ana + "-"},
       false,
       true},
      {&CharacterRowOf(rows, "Gil"),
       "GIL",
       "install · 1 KB",
       {mannequin + "-", ana + "-"},
       true,
       false},
      {&CharacterRowOf(rows, "Ana"),
       "ANA",
       "on this device · choose",
       {mannequin + "-", ana + "+"},
       false,
       false},
  };
  for (const auto& s : steps) {
    browser.show(s.row);
    EXPECT_EQ(name.text(), s.name);
    EXPECT_EQ(state.text(), s.state) << s.name;
    EXPECT_EQ(shown(), s.showcases) << s.name;
    EXPECT_EQ(card.state().visible, s.card) << s.name;
    EXPECT_EQ(none.state().visible, s.no_picture) << s.name;
  }
}

TEST_F(CharactersPageTest, AShowcaseDancesARandomDanceAtOnceAndAnotherEverySixSeconds) {
  library::LibraryPage page = Page();
  page.browser->show(nullptr);
  scene::Actor& preview = *page.browser->preview;
  auto& model = FindIn<scene::Model>(preview, "Live/Model");
  EXPECT_EQ(model.path(), Mannequin());
  // True if the name is one of the showcase's dances; which one it is stays open, since the pick
  // is random.
  const auto dance = [](const std::string& name) {
    return std::find(library::kShowcaseDances.begin(), library::kShowcaseDances.end(), name) !=
           library::kShowcaseDances.end();
  };
  ASSERT_TRUE(dance(model.animation())) << model.animation();
  // The first dance starts at once, with nothing to blend from.
  EXPECT_EQ(model.previous_animation(), "");
  EXPECT_EQ(model.speed(), 1);
  const std::string first = model.animation();
  const auto run = [&](double seconds) {
    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest, so 5.9 s gives 354 frames and
    // 0.1 s gives 6, together the 360 frames of a six-second turn.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) preview.update(1.0 / 60);
  };
  run(5.9);
  EXPECT_EQ(model.previous_animation(), "") << "the first dance plays on";
  run(0.1);
  EXPECT_EQ(model.previous_animation(), first);
  EXPECT_TRUE(dance(model.animation())) << model.animation();
  // The weight is what remains of the last dance: nearly all of it just after the change, and none
  // once a further 0.4 s have run.
  EXPECT_GT(model.blend_weight(), 0.9) << "the next blends in from the last";
  run(0.4);
  EXPECT_EQ(model.blend_weight(), 0);
  // The picks are the random generator's, each of the six: over many turns every one comes.
  std::set<std::string> seen{first, model.animation()};
  for (int turn = 0; turn < 60; ++turn) {
    // Starting 0.4 s into a dance, each step of 6 s lands at the same point of the next one, so no
    // turn is missed and none is read twice.
    run(6);
    seen.insert(model.animation());
  }
  EXPECT_EQ(seen.size(), library::kShowcaseDances.size());
}

// A character made from the mannequin's file with its shell red, so that a picture tells the
// two apart.
void WriteRedCharacter(host::Host& host, const std::string& name) {
  // Taken from the host's data folder, so the test uses the real mannequin with its skeleton and
  // dances.
  const std::string models = host::DefaultDataDir() + "/Graphics/_Quorlavine/models/";
  nlohmann::json doc = nlohmann::json::parse(FileText(models + "Dancer.gltf"));
  // Only the first material's base colour is changed; geometry and animations stay the same, which
  // makes the two characters comparable by colour alone.
  doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1, 0, 0, 1};
  // The document goes under the character's own name, but the binary file keeps the name
  // Dancer.bin, because the reference to it inside the document is left as it was.
  ASSERT_TRUE(host.files.write(Stage::CharacterModel(name), doc.dump()));
  ASSERT_TRUE(
      host.files.write("/Characters/" + name + "/Dancer.bin", FileText(models + "Dancer.bin")));
}

TEST_F(CharactersPageTest, TheFocusedCharacterDancesInThePicture) {
  WriteRedCharacter(host, "Ana");
  // The preview boxes of a wide and a tall screen.
  const struct {
    double width, height;
    const char* shape;
  } boxes[] = {{360, 296, "landscape"}, {568, 240, "portrait"}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.shape);
    library::LibraryPage page = library::MakeCharactersPage(
        cx(), {.width = box.width, .height = box.height, .check = [] {}});
    // Read before the preview is moved out below; the row pointers given to show refer into this
    // list.
    const std::vector<ListRow> rows = RowsOf(page);
    // The preview in the middle of a screen of its box's size and a margin.
    const double w = box.width + 60, h = box.height + 44;
    // The 360 by 296 box makes a screen of 420 by 340, and the 568 by 240 box one of 628 by 284.
    scene::Frame root = scene::Frame::make();
    // The preview now belongs to root, but the browser goes on steering it through show, so page
    // must live as long as the pictures are taken.
    scene::Actor& preview = root.add(std::move(page.browser->preview));
    preview.xy(w / 2, h / 2);
    host::Painter painter{host.fonts, host.textures, host.log};
    // Shows the row, lets half a second pass so that the dance is under way, then paints twice
    // without an update in between: once to a file for people to look at, once for the counting.
    const auto picture = [&](const ListRow* row, const std::string& who) {
      page.browser->show(row);
      for (int i = 0; i < 30; ++i) root.update(1.0 / 60);
      const std::string file = "test-pictures/characters_" + who + "_" + box.shape + ".png";
      EXPECT_TRUE(painter.paint_png({&root}, w, h, int(w), int(h), file));
      return painter.paint({&root}, w, h, int(w), int(h));
    };
    // Within the showcase's square: how many pixels are the character's red, and how many the
    // mannequin's light shell.
    struct Count {
      int red = 0, light = 0;
    };
    // The square's side is the box's height less 84: 212 in the wide box, 156 in the tall
    // screen's.
    const int room = int(box.height) - 84;
    const auto count = [&](const host::PaintedImage& image) {
      Count c;
      // For the wide box this gives top 340 / 2 - 148 + 72 = 94 and left 210 - 106 = 104. The
      // texts outside the square are thus left out of the count.
      const int top = int(h / 2 - box.height / 2 + 72), left = int(w / 2 - room / 2.0);
      for (int y = top; y < top + room; ++y)
        for (int x = left; x < left + room; ++x) {
          const host::Pixel p = image.at(x, y);
          // Red needs a strong red with hardly any green or blue; light needs all three strong. A
          // pixel can't be both, and dim ones are neither.
          if (p.r > 110 && p.g < 50 && p.b < 50) ++c.red;
          if (p.r > 150 && p.g > 150 && p.b > 150) ++c.light;
        }
      return c;
    };
    // A character stands on about a twentieth of its square, however large.
    const int standing = room * room / 30;
    // The bar for standing is a thirtieth of the square, 1498 pixels for a side of 212 and 811 for
    // 156, below the share a character covers. The other character's colour must stay under an
    // eighth of that, 187 or 101 pixels, which leaves room for highlights and edges.
    const Count ana = count(picture(&CharacterRowOf(rows, "Ana"), "ana"));
    EXPECT_GT(ana.red, standing) << "the character's own model dances in its own colours";
    EXPECT_LT(ana.light, standing / 8);
    // Painted second on the same preview, so it also shows that Ana's model is gone from the
    // picture once the mannequin is back.
    const Count mannequin = count(picture(nullptr, "mannequin"));
    EXPECT_GT(mannequin.light, standing) << "the mannequin stands in the light";
    EXPECT_LT(mannequin.red, standing / 8);
    EXPECT_EQ(FindIn<scene::Text>(preview, "Name").text(), "MANNEQUIN");
  }
}

// The page over the host's package service and the running local service's offers.
class CharactersInstallTest : public OnlineTest {
 public:
  // The offers are put into the service that the base class set up, which is built before this
  // member.
  CharactersInstallTest() : offers(service) {}
  PackageOffers offers;
};

TEST_F(CharactersInstallTest, ACharacterOnOfferInstallsIntoItsFolderAndCanLead) {
  const std::string models = host::DefaultDataDir() + "/Graphics/_Quorlavine/models/";
  // The title gives the folder and must match the model's file name, "Ana" and Ana.gltf, for the
  // character to be found at /Characters/Ana/Ana.gltf. The binary file keeps its own name, which
  // the model refers to.
  offers.offer({"qlv.character.ana",
                "character",
                "Ana",
                "1",
                {{"Ana.gltf", FileText(models + "Dancer.gltf")},
                 {"Dancer.bin", FileText(models + "Dancer.bin")}}});
  // A title that is no character's name never becomes a folder: it is not offered.
  offers.offer({"qlv.character.evil", "character", "../Evil", "1", {{"Evil.gltf", "{}"}}});
  library::LibraryContext cx = sys.context<library::LibraryContext>();
  // The host's real package service is put into a copy of the context, so this page downloads and
  // installs for real.
  cx.packages = &host.packages;
  library::LibraryPage page = library::MakeCharactersPage(
      cx, {.width = 360, .height = 296, .check = [this] { host.packages.CheckForUpdates(""); }});
  Choose(page, "Check for new characters");
  // The check runs in the background and only moves on while the host is pumped. Waiting for its
  // end comes first, as the error and the offers mean nothing before that.
  ASSERT_TRUE(pump([&] { return !host.packages.IsChecking(); }));
  ASSERT_EQ(host.packages.GetState().Error, "");
  const std::vector<ListRow> offered = RowsOf(page);
  EXPECT_EQ(std::count_if(offered.begin(), offered.end(),
                          [](const ListRow& r) { return r.text == "../Evil"; }),
            0);
  // The expected size comes from the archive itself, so changed model files don't break the test.
  const std::string size =
      library::PackagesSize(static_cast<double>(offers.archive("qlv.character.ana").size()));
  EXPECT_EQ(CharacterRowOf(offered, "Ana").value, "install · " + size);

  Choose(page, "Ana");
  // Only the beginning is compared, since the percentage depends on how far the download has come.
  // It is read before any pumping, so the row has to change as soon as it is chosen.
  EXPECT_EQ(CharacterRowOf(RowsOf(page), "Ana").value.rfind("installing · ", 0), 0u);
  ASSERT_TRUE(pump([&] { return !host.packages.IsBusy(); }, 30));
  EXPECT_TRUE(host.files.exists("/Characters/Ana/Ana.gltf"));
  const std::vector<ListRow> installed = RowsOf(page);
  // Installing alone doesn't change who leads; the character is counted and then waits to be
  // chosen.
  EXPECT_EQ(CharacterRowOf(installed, "Stage dancers").value,
            "The mannequin leads · 1 on this device");
  EXPECT_EQ(CharacterRowOf(installed, "Ana").value, "on this device · choose");

  // Leading, then removed from the lead: it goes as the game next starts.
  Choose(page, "Ana");
  EXPECT_EQ(ThemePrefText(sys, "StageCharacter"), "Ana");
  // The same three choices as with the fake: the first made Ana lead, this one asks, the next
  // removes.
  Choose(page, "Ana");
  Choose(page, "Ana");
  // Cleared at once, before the wait for the service to finish the removal.
  EXPECT_EQ(ThemePrefText(sys, "StageCharacter"), "");
  ASSERT_TRUE(pump([&] { return !host.packages.IsBusy(); }, 30));
  // The package is only marked to go, so its row stays and says when it will happen.
  EXPECT_EQ(CharacterRowOf(RowsOf(page), "Ana").value, "removed when the game restarts");
}

}  // namespace
}  // namespace qlv::tests
