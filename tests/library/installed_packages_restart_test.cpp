// Packages installed from the running local service in one run, as the next run on the same save
// folder finds them: a noteskin is read in at start (played, listed and drawn live on the
// Noteskins page) without being asked for, one removed meanwhile is gone and one whose folder is
// damaged is left out with a warning; a theme is there to switch to, and a character to lead.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/context.hpp"
#include "library/online_library/noteskins.hpp"
#include "library/online_library/noteskins_page.hpp"
#include "players/noteskin_list.hpp"
#include "scene/frame.hpp"
#include "stage/context.hpp"
#include "stage/stage_dancers.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/package_offers.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;
using Look::ListRow;

template <typename List, typename Item>
int CountOfItem(const List& list, const Item& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

class InstalledPackagesRestartTest : public OnlineTest {
 public:
  InstalledPackagesRestartTest() : offers(service) {}
  fs::path save() const { return fs::path(host.save_dir()); }
  // Checks, then installs each of them in turn from the local service.
  void install(const std::vector<std::string>& ids) {
    host.packages.CheckForUpdates("");
    ASSERT_TRUE(pump([&] { return !host.packages.IsChecking(); }));
    ASSERT_EQ(host.packages.GetState().Error, "");
    for (const std::string& id : ids) host.packages.Install(id);
    ASSERT_TRUE(pump([&] { return !host.packages.IsBusy(); }, 30));
    for (const std::string& id : ids) {
      const std::vector<InstalledPackage> installed = host.packages.GetInstalled();
      EXPECT_TRUE(std::any_of(installed.begin(), installed.end(), [&](const InstalledPackage& p) {
        return p.Id == id;
      })) << id;
    }
  }
  // The game started again on the same save folder, its system loaded.
  std::unique_ptr<ScreenHarness> restart() {
    host::HostOptions same;
    same.save_dir = host.save_dir();
    auto again = std::make_unique<ScreenHarness>(ScreenSetup{.host = same});
    again->load();
    return again;
  }
  PackageOffers offers;
};

TEST_F(InstalledPackagesRestartTest, InstalledNoteskinsAreReadInAtStart) {
  const std::string ini = "[Global]\nFallbackNoteSkin=quorlavine-common\n";
  offers.offer({"qlv.noteskin.dance.neon", "noteskin", "Neon", "1", {{"noteskin.ini", ini}}});
  offers.offer({"qlv.noteskin.dance.gone", "noteskin", "Gone", "1", {{"noteskin.ini", ini}}});
  offers.offer({"qlv.noteskin.dance.torn", "noteskin", "Torn", "1", {{"noteskin.ini", ini}}});
  install({"qlv.noteskin.dance.neon", "qlv.noteskin.dance.gone", "qlv.noteskin.dance.torn"});
  // Never read in this run: the game stops with them waiting.
  EXPECT_TRUE(host.packages.GetReloadNeeded().NoteSkins);
  EXPECT_EQ(CountOfItem(host.noteskins.names("dance"), "neon"), 0);
  // One removed, leaving as the game next starts; one whose folder became a stray file.
  host.packages.Remove("qlv.noteskin.dance.gone");
  const fs::path torn = save() / "NoteSkins" / "qlv.noteskin.dance.torn";
  fs::remove_all(torn);
  { std::ofstream(torn) << "not a folder"; }

  std::unique_ptr<ScreenHarness> again = restart();
  host::Host& next = again->host;
  const std::vector<std::string> dance = next.noteskins.names("dance");
  EXPECT_EQ(CountOfItem(dance, "neon"), 1);
  EXPECT_EQ(CountOfItem(dance, "gone"), 0);
  EXPECT_EQ(CountOfItem(dance, "torn"), 0);
  EXPECT_FALSE(fs::exists(save() / "NoteSkins" / "qlv.noteskin.dance.gone"));
  EXPECT_TRUE(next.log.contains(host::LogLevel::Warn, "qlv.noteskin.dance.torn"));
  EXPECT_FALSE(next.log.contains(host::LogLevel::Warn, "qlv.noteskin.dance.neon"));
  // Nothing waits to be read in any more: it plays as the players' choice.
  EXPECT_FALSE(next.packages.GetReloadNeeded().NoteSkins);
  EXPECT_EQ(CountOfItem(NoteSkinChoices(again->sys), "neon"), 1);
  EXPECT_EQ(next.files.read("/NoteSkins/dance/neon/noteskin.ini").value_or(""), ini);

  // The Noteskins page lists it as installed and draws it live.
  library::LibraryContext cx = again->sys.context<library::LibraryContext>();
  cx.packages = &next.packages;
  EXPECT_EQ(CountOfItem(library::NoteSkins::Here(cx), "neon"), 1);
  library::PageBrowserArgs args;
  args.width = 331;
  args.height = 296;
  library::LibraryPage page = library::MakeNoteSkinsPage(cx, args);
  scene::Frame box = scene::Frame::make().name("Box");
  box.add(std::move(page.browser->preview));
  std::vector<ListRow> rows;
  page.browser->rows(rows);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const ListRow& r) { return r.text == "Use the new noteskins"; }),
            0);
  const auto neon =
      std::find_if(rows.begin(), rows.end(), [](const ListRow& r) { return r.text == "neon"; });
  ASSERT_NE(neon, rows.end());
  EXPECT_EQ(neon->value, "installed");
  EXPECT_EQ(neon->data.get("preview").get("skin").to_plain_text(), "neon");
  page.browser->show(&*neon);
  box.init();
  box.update(1.0 / 60);
  const scene::Actor* live = FindOrNullIn(box, "Live/Skin_neon");
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->final_state().visible);
  EXPECT_GT(live->child_count(), 0u);
  EXPECT_FALSE(FindIn(box, "NoPreview").final_state().visible);
}

TEST_F(InstalledPackagesRestartTest, AnInstalledThemeAndCharacterStayAcrossARestart) {
  offers.offer({"qlv.theme.neon", "theme", "Neon", "1", {{"theme.ini", "version=1"}}});
  offers.offer({"qlv.character.ana", "character", "Ana", "1", {{"Ana.gltf", "{}"}}});
  install({"qlv.theme.neon", "qlv.character.ana"});

  std::unique_ptr<ScreenHarness> again = restart();
  host::Host& next = again->host;
  const std::vector<InstalledPackage> installed = next.packages.GetInstalled();
  for (const char* id : {"qlv.theme.neon", "qlv.character.ana"}) {
    const auto p = std::find_if(installed.begin(), installed.end(),
                                [&](const InstalledPackage& i) { return i.Id == id; });
    ASSERT_NE(p, installed.end()) << id;
    EXPECT_TRUE(p->Managed) << id;
    EXPECT_FALSE(p->Leaving) << id;
  }
  // The theme is one to switch to, by its package's title.
  EXPECT_EQ(CountOfItem(next.theme.selectable_themes(), std::string("qlv.theme.neon")), 1);
  EXPECT_EQ(next.theme.display_name_of("qlv.theme.neon"), "Neon");
  // The character stands on the stage's list, one to lead.
  EXPECT_EQ(
      CountOfItem(Stage::CharactersHere(again->sys.context<StageContext>()), std::string("Ana")),
      1);
}

}  // namespace
}  // namespace qlv::tests
