// The host's package service against the running local service: a check lists what to install,
// update or remove and the newer build; a package downloads, is checked and is unpacked into its
// own folder; an update replaces it whole; a removed one leaves as the game next starts; and every
// hostile or damaged archive is refused writing nothing, the package there before kept as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/net/packages.hpp"
#include "host/songs/zip_archive.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/support/package_offers.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;

std::string PackageFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

PackageOffers::Package NeonTheme(const std::string& version) {
  return {"qlv.theme.neon",
          "theme",
          "Neon",
          version,
          {{"theme.ini", "version=" + version}, {"art/banner.txt", "neon " + version}}};
}

class PackageServiceTest : public OnlineTest {
 public:
  PackageServiceTest() : offers(service) {}
  host::HostPackageService& pkg() { return host.packages; }
  fs::path save() const { return fs::path(host.save_dir()); }
  fs::path theme_dir() const { return save() / "Themes" / "qlv.theme.neon"; }
  bool check() {
    pkg().CheckForUpdates("");
    return pump([&] { return !pkg().IsChecking(); });
  }
  bool idle() {
    return pump([&] { return !pkg().IsBusy(); }, 30);
  }
  // What lies in the themes' and the downloads' folders, by path.
  std::vector<std::string> saved_files() const {
    std::vector<std::string> out;
    for (const char* folder : {"Themes", "Downloads"}) {
      std::error_code ec;
      for (const auto& e : fs::recursive_directory_iterator(save() / folder, ec))
        out.push_back(fs::relative(e.path(), save()).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  PackageOffers offers;
};

TEST_F(PackageServiceTest, InstallsUpdatesAndRemovesAPackage) {
  offers.offer(NeonTheme("1"));
  offers.offer({"qlv.noteskin.dance.glow", "noteskin", "Glow", "1", {{"skin.ini", "glow"}}, true});
  offers.set_game_build({"2.0", true, "https://example.invalid/get"});
  ASSERT_TRUE(check());
  EXPECT_EQ(pkg().GetState().Error, "");
  std::vector<PackageOffer> available = pkg().GetAvailable();
  ASSERT_EQ(available.size(), 2u);
  EXPECT_EQ(available[0].Action, "install");
  EXPECT_EQ(available[0].Size, static_cast<std::int64_t>(offers.archive("qlv.theme.neon").size()));
  EXPECT_TRUE(available[1].Optional);
  ASSERT_TRUE(pkg().GetGameUpdate());
  EXPECT_EQ(pkg().GetGameUpdate()->Version, "2.0");
  EXPECT_TRUE(pkg().GetGameUpdate()->Required);
  EXPECT_TRUE(pkg().OpenGameUpdate());
  EXPECT_EQ(host.opened_pages(), std::vector<std::string>{"https://example.invalid/get"});

  // Everything not optional: the theme alone.
  pkg().InstallAll();
  EXPECT_TRUE(pkg().IsBusy());
  EXPECT_EQ(pkg().GetState().Id, "qlv.theme.neon");
  ASSERT_TRUE(idle());
  EXPECT_EQ(PackageFileText(theme_dir() / "art" / "banner.txt"), "neon 1");
  ASSERT_EQ(pkg().GetInstalled().size(), 1u);
  EXPECT_EQ(pkg().GetInstalled()[0].Theme, "qlv.theme.neon");
  EXPECT_TRUE(pkg().GetInstalled()[0].Managed);
  EXPECT_TRUE(pkg().GetReloadNeeded().Theme);
  pkg().ReloadTheme();
  EXPECT_FALSE(pkg().GetReloadNeeded().Theme);

  // The optional noteskin, picked, plays at once.
  pkg().Install("qlv.noteskin.dance.glow");
  ASSERT_TRUE(idle());
  EXPECT_TRUE(pkg().GetReloadNeeded().NoteSkins);
  pkg().RefreshNoteSkins();
  const std::vector<std::string> skins = host.noteskins.names("dance");
  EXPECT_NE(std::find(skins.begin(), skins.end(), "glow"), skins.end());

  // An update replaces the folder whole; nothing is asked again once it is current.
  offers.offer(NeonTheme("2"));
  ASSERT_TRUE(check());
  ASSERT_EQ(pkg().GetAvailable().size(), 1u);
  EXPECT_EQ(pkg().GetAvailable()[0].Action, "update");
  pkg().Install("qlv.theme.neon");
  ASSERT_TRUE(idle());
  EXPECT_EQ(PackageFileText(theme_dir() / "theme.ini"), "version=2");
  ASSERT_TRUE(check());
  EXPECT_TRUE(pkg().GetAvailable().empty());

  // Removed: leaving until the next start, then gone with its folder.
  pkg().Remove("qlv.theme.neon");
  ASSERT_EQ(pkg().GetInstalled().size(), 2u);
  EXPECT_TRUE(pkg().GetInstalled()[1].Leaving);
  EXPECT_TRUE(fs::exists(theme_dir()));
  host::HostPackageService next{{host.http, host.files, host.messages, host.quorlavine, host.log}};
  ASSERT_EQ(next.GetInstalled().size(), 1u);
  EXPECT_EQ(next.GetInstalled()[0].Id, "qlv.noteskin.dance.glow");
  EXPECT_FALSE(fs::exists(theme_dir()));

  // A package whose folder was deleted by hand while the game was off is installed no more,
  // and the list kept says so from then on.
  fs::remove_all(save() / "NoteSkins" / "qlv.noteskin.dance.glow");
  host::HostPackageService after{{host.http, host.files, host.messages, host.quorlavine, host.log}};
  EXPECT_TRUE(after.GetInstalled().empty());
  EXPECT_EQ(PackageFileText(save() / "Quorlavine" / "packages.json").find("glow"),
            std::string::npos);
}

TEST_F(PackageServiceTest, AWithdrawnPackageIsOfferedForRemoval) {
  offers.offer(NeonTheme("1"));
  ASSERT_TRUE(check());
  pkg().Install("qlv.theme.neon");
  ASSERT_TRUE(idle());
  offers.withdraw("qlv.theme.neon");
  ASSERT_TRUE(check());
  ASSERT_EQ(pkg().GetAvailable().size(), 1u);
  EXPECT_EQ(pkg().GetAvailable()[0].Action, "remove");
  pkg().Install("qlv.theme.neon");
  ASSERT_TRUE(idle());
  EXPECT_TRUE(pkg().GetInstalled()[0].Leaving);
}

// Theme and character folders the player put in place: listed as not managed, never removed,
// their themes among the engine's; hidden folders, links out of the save folder and folders that
// are no character's name are left out; a folder put in place later shows on the next check.
TEST_F(PackageServiceTest, FoldersPutInPlaceByHandAreListedAsNotManaged) {
  TempFolder outside{"qlv-by-hand-outside"};
  fs::create_directories(outside.path() / "Stolen");
  fs::create_directories(save() / "Themes" / "Night Sky");
  std::ofstream(save() / "Themes" / "Night Sky" / "ThemeInfo.ini")
      << "[ThemeInfo]\nDisplayName=Night Sky Deluxe\nVersion=2.1\n";
  fs::create_directories(save() / "Themes" / "Plain");
  fs::create_directories(save() / "Themes" / ".hidden");
  fs::create_symlink(outside.path() / "Stolen", save() / "Themes" / "Stolen");
  fs::create_directories(save() / "Characters" / "Mira");
  fs::create_directories(save() / "Characters" / "not a name");
  offers.offer(NeonTheme("1"));
  ASSERT_TRUE(check());
  pkg().Install("qlv.theme.neon");
  ASSERT_TRUE(idle());

  struct Want {
    std::string id, kind, title, version, theme;
    bool managed;
  };
  const std::vector<Want> want = {
      {"qlv.theme.neon", "theme", "Neon", "1", "qlv.theme.neon", true},
      {"Night Sky", "theme", "Night Sky Deluxe", "2.1", "Night Sky", false},
      {"Plain", "theme", "", "", "Plain", false},
      {"Mira", "character", "Mira", "", "", false},
  };
  const std::vector<InstalledPackage> got = pkg().GetInstalled();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].id);
    EXPECT_EQ(got[i].Id, want[i].id);
    EXPECT_EQ(got[i].Kind, want[i].kind);
    EXPECT_EQ(got[i].Title, want[i].title);
    EXPECT_EQ(got[i].Version, want[i].version);
    EXPECT_EQ(got[i].Theme, want[i].theme);
    EXPECT_EQ(got[i].Managed, want[i].managed);
    EXPECT_FALSE(got[i].Leaving);
  }
  // Not the service's to remove, nor to tell the online service about.
  pkg().Remove("Plain");
  EXPECT_FALSE(pkg().GetInstalled()[2].Leaving);
  EXPECT_TRUE(fs::exists(save() / "Themes" / "Plain"));
  host::HostPackageService next{{host.http, host.files, host.messages, host.quorlavine, host.log}};
  EXPECT_EQ(next.GetInstalled().size(), want.size());
  EXPECT_TRUE(fs::exists(save() / "Themes" / "Plain"));

  // Their themes are the engine's to switch to, by the names they give.
  EXPECT_EQ(host.theme.selectable_themes(),
            (std::vector<std::string>{"Quorlavine", "qlv.theme.neon", "Night Sky", "Plain"}));
  EXPECT_EQ(host.theme.display_name_of("Night Sky"), "Night Sky Deluxe");
  EXPECT_EQ(host.theme.display_name_of("Plain"), "Plain");
  EXPECT_EQ(host.theme.display_name_of("qlv.theme.neon"), "Neon");

  fs::create_directories(save() / "Themes" / "Later");
  EXPECT_EQ(pkg().GetInstalled().size(), want.size());
  ASSERT_TRUE(check());
  EXPECT_EQ(pkg().GetInstalled().size(), want.size() + 1);
}

TEST_F(PackageServiceTest, EveryHostileOrDamagedArchiveIsRefusedWritingNothing) {
  using F = PackageOffers::Fault;
  struct Case {
    const char* name;
    F fault;
    int downloads;  // a bad download tries again; a hostile archive does not
  };
  const Case cases[] = {
      {"climbing out", F::Climbs, 1},
      {"climbing with backslashes", F::ClimbsWithBackslashes, 1},
      {"an absolute name", F::Absolute, 1},
      {"a link", F::Link, 1},
      {"too many entries", F::TooMany, 1},
      {"too large unpacked", F::TooLarge, 1},
      {"wrong bytes", F::Wrong, 1 + host::HostPackageService::kRetries},
      {"cut short", F::Cut, 1 + host::HostPackageService::kRetries},
      {"refused", F::Refused, 1 + host::HostPackageService::kRetries},
  };
  pkg().set_caps(std::size_t{1} << 20, host::HostPackageService::kMostEntries);
  offers.offer(NeonTheme("1"));
  ASSERT_TRUE(check());
  pkg().Install("qlv.theme.neon");
  ASSERT_TRUE(idle());
  const std::vector<std::string> before = saved_files();
  int asked = offers.asked("qlv.theme.neon");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offers.set_fault("qlv.theme.neon", c.fault);
    offers.offer(NeonTheme("2"));
    ASSERT_TRUE(check());
    ASSERT_EQ(pkg().GetAvailable().size(), 1u);
    pkg().Install("qlv.theme.neon");
    ASSERT_TRUE(idle());
    EXPECT_EQ(offers.asked("qlv.theme.neon") - asked, c.downloads);
    asked = offers.asked("qlv.theme.neon");
    // The version there before stands as it was, and nothing is left beside it or outside.
    EXPECT_EQ(PackageFileText(theme_dir() / "theme.ini"), "version=1");
    // (a failed transfer's own partial file may take a frame or two to go)
    EXPECT_TRUE(pump([&] { return saved_files() == before; }, 5));
    EXPECT_FALSE(fs::exists(save() / "Themes" / "escaped.txt"));
    EXPECT_FALSE(fs::exists(save() / "escaped.txt"));
    EXPECT_FALSE(fs::exists("/tmp/qlv-escaped.txt"));
    EXPECT_EQ(pkg().GetInstalled()[0].Version, "1");
  }
}

TEST_F(PackageServiceTest, MalformedOffersAreLeftOut) {
  const std::string digest(64, 'a');
  const auto answer = [&](const std::string& offer) {
    return R"({"success":true,"data":{"packages":[)" + offer + "]}}";
  };
  struct Case {
    const char* name;
    std::string offer;
    bool kept;
  };
  const Case cases[] = {
      {"a plain offer",
       R"({"id":"qlv.theme.a","kind":"theme","action":"install","size":10,"url":"http://x/a","sha256":")" +
           digest + R"("})",
       true},
      {"an id that climbs",
       R"({"id":"../a","kind":"theme","action":"install","size":10,"url":"http://x/a","sha256":")" +
           digest + R"("})",
       false},
      {"an id with a slash",
       R"({"id":"a/b","kind":"theme","action":"install","size":10,"url":"http://x/a","sha256":")" +
           digest + R"("})",
       false},
      {"a short digest",
       R"({"id":"qlv.theme.a","kind":"theme","action":"install","size":10,"url":"http://x/a","sha256":"abc"})",
       false},
      {"a local address",
       R"({"id":"qlv.theme.a","kind":"theme","action":"install","size":10,"url":"file:///etc/passwd","sha256":")" +
           digest + R"("})",
       false},
      {"an unknown action",
       R"({"id":"qlv.theme.a","kind":"theme","action":"run","size":10,"url":"http://x/a","sha256":")" +
           digest + R"("})",
       false},
      {"a removal needs no address", R"({"id":"qlv.theme.a","kind":"theme","action":"remove"})",
       true},
      {"a character named plainly",
       R"({"id":"qlv.character.ana","kind":"character","title":"Ana","action":"remove"})", true},
      {"a character whose title climbs",
       R"({"id":"qlv.character.ana","kind":"character","title":"../Ana","action":"remove"})",
       false},
      {"a character without a title",
       R"({"id":"qlv.character.ana","kind":"character","action":"remove"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const auto read = host::HostPackageService::ReadOffers(answer(c.offer), nullptr, nullptr, &why);
    EXPECT_EQ(read.size(), c.kept ? 1u : 0u);
  }
}

TEST(PackageFolders, ACharactersFolderIsNamedByItsTitleOnlyWhenThatIsACharactersName) {
  const struct {
    const char* kind;
    const char* id;
    const char* title;
    const char* folder;
  } cases[] = {
      {"theme", "qlv.theme.neon", "Neon", "/Save/Themes/qlv.theme.neon"},
      {"noteskin", "qlv.noteskin.dance.glow", "Glow", "/Save/NoteSkins/qlv.noteskin.dance.glow"},
      {"pack", "qlv.pack.a", "A", "/Save/Packages/qlv.pack.a"},
      {"character", "qlv.character.ana", "Ana", "/Characters/Ana"},
      {"character", "qlv.character.ana", "ana", ""},
      {"character", "qlv.character.ana", "../Ana", ""},
      {"character", "qlv.character.ana", "Ana/x", ""},
      {"character", "qlv.character.ana", "", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(host::HostPackageService::FolderOf(c.kind, c.id, c.title), c.folder) << c.title;
}

TEST(PackagePercent, IsTheFloorOfDoneOverTotal) {
  struct Case {
    std::int64_t done, total;
    int percent;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{1, 3, 33}, Case{2, 3, 66},
                        Case{3, 3, 100}, Case{999, 1000, 99}}) {
    PackageState s;
    s.Done = c.done;
    s.Total = c.total;
    EXPECT_EQ(PackagePercent(s), c.percent) << c.done << "/" << c.total;
  }
}

}  // namespace
}  // namespace qlv::tests
