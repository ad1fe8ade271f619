#include "app/scenario_library.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "tests/support/library_catalog.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/package_offers.hpp"

namespace qlv::app {
namespace {

namespace fs = std::filesystem;
using Fault = tests::LibraryPacks::Fault;

// The most made files one pack may have, and how long each is.
constexpr std::int64_t kMostMadeFiles = 2000;
constexpr std::uint64_t kMadeFileBytes = 64 * 1024;
// The most frames `downloads install` waits for its job: 10 s.
constexpr int kMostInstallFrames = 600;
constexpr double kMostUnpackSeconds = 10;

const std::map<std::string, Fault>& Faults() {
  static const std::map<std::string, Fault> faults{
      {"none", Fault::None}, {"cut", Fault::Cut},         {"wrong", Fault::Wrong},
      {"slow", Fault::Slow}, {"refused", Fault::Refused}, {"dropped", Fault::Dropped}};
  return faults;
}

bool Number(const std::string& text, std::int64_t& n) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && at == end;
}

// A song of the songs folder, as a plain Group/Song that stays inside it.
bool PlainSong(const std::string& song) {
  const fs::path p(song);
  if (p.is_absolute() || p.empty()) return false;
  int parts = 0;
  for (const fs::path& part : p) {
    if (part == ".." || part == "." || part.empty()) return false;
    ++parts;
  }
  return parts == 2;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

bool IsLibraryCommand(const std::string& name) {
  return name == "service pack" || name == "service fault" || name == "library" ||
         name == "service offer" || name == "service refuse" || name == "downloads" ||
         name == "service catalog";
}

std::string LibraryCommandProblem(const std::string& name, const std::vector<std::string>& a) {
  std::int64_t n = 0;
  if (name == "service pack") {
    if (a.size() < 4 || a.size() > 5) return "service pack USERNAME ID TITLE SONG [FILES]";
    if (!Number(a[1], n) || n <= 0) return "a pack's id is a whole number above 0: " + a[1];
    if (a[2].empty() || a[2].find('/') != std::string::npos)
      return "a pack's title is a plain name: " + a[2];
    if (!PlainSong(a[3])) return "a pack's song is Group/Song of the songs folder: " + a[3];
    if (a.size() > 4 && (!Number(a[4], n) || n < 0 || n > kMostMadeFiles))
      return "a pack's made files are 0 to " + std::to_string(kMostMadeFiles) + ": " + a[4];
    return "";
  }
  if (name == "service catalog") {
    const char* usage = "service catalog ID TITLE official|community SONGS [BYTES] [GAME]";
    if (a.size() < 4 || a.size() > 6) return usage;
    if (!Number(a[0], n) || n <= 0) return "a pack's id is a whole number above 0: " + a[0];
    if (a[2] != "official" && a[2] != "community") return usage;
    if (!Number(a[3], n) || n < 0 || n > 200) return "a pack's songs are 0 to 200: " + a[3];
    if (a.size() > 4 && (!Number(a[4], n) || n < 0)) return "a pack's size is bytes: " + a[4];
    return "";
  }
  if (name == "service fault") {
    if (a.size() != 2) return "service fault FILE none|cut|wrong|slow|refused|dropped";
    return Faults().count(a[1]) ? "" : "no such fault: " + a[1];
  }
  if (name == "service offer")
    return (a.size() == 3 || (a.size() == 4 && a[3] == "optional")) && !a[0].empty()
               ? ""
               : "service offer ID KIND TITLE [optional]";
  if (name == "service refuse")
    return a.size() == 2 && (a[1] == "on" || a[1] == "off") ? "" : "service refuse ID on|off";
  if (name == "downloads") return a.size() == 2 && a[0] == "install" ? "" : "downloads install ID";
  if (a.empty()) return "library sync|install|downloads";
  if (a[0] == "sync") return a.size() == 1 ? "" : "library sync takes nothing more";
  if (a[0] == "install")
    return a.size() == 3 && Number(a[1], n) && n > 0 && (a[2] == "on" || a[2] == "off")
               ? ""
               : "library install ID on|off";
  if (a[0] == "downloads") return a.size() == 2 ? "" : "library downloads MODE";
  return "no such library command: " + a[0];
}

std::string LibraryPackGroup(const Command& c) {
  return c.name == "service pack" && c.args.size() > 2 ? c.args[2] : std::string();
}

std::optional<std::string> RunLibraryCommand(const Command& c, Session& session) {
  const auto& a = c.args;
  if (c.name == "library") {
    host::HostLibrary& library = session.host().library;
    if (a[0] == "sync") {
      library.Sync();
    } else if (a[0] == "install") {
      std::int64_t id = 0;
      Number(a[1], id);
      library.SetInstalled(id, a[2] == "on");
    } else {
      library.SetDownloads(a[1]);
    }
    return std::nullopt;
  }
  if (c.name == "downloads") {
    // Frames until the job ends or waits to try again. Its archive is unpacked off the frame
    // loop: each frame waits for that first, however loaded the machine, so that the job ends on
    // the same frame (and the pictures after it are the same) on every run.
    host::HostPackageService& packages = session.host().packages;
    packages.Install(a[1]);
    const auto running = [&packages, &a] {
      const PackageState s = packages.GetState();
      return s.Busy && s.Id == a[1] && s.Waiting <= 0;
    };
    for (int frame = 0; frame < kMostInstallFrames && running(); ++frame) {
      if (!packages.settle(kMostUnpackSeconds))
        return "the package " + a[1] + " was still being unpacked " +
               std::to_string(static_cast<int>(kMostUnpackSeconds)) + " s on";
      session.frame();
    }
    if (running()) return "the package " + a[1] + " was still being installed 10 s on";
    return std::nullopt;
  }
  if (c.name == "service offer" || c.name == "service refuse") {
    tests::PackageOffers* offers = session.package_offers();
    if (!offers) return "no service: service start comes first";
    if (c.name == "service refuse") {
      offers->set_fault(a[0], a[1] == "on" ? tests::PackageOffers::Fault::Refused
                                           : tests::PackageOffers::Fault::None);
      return std::nullopt;
    }
    tests::PackageOffers::Package package;
    package.id = a[0];
    package.kind = a[1];
    package.title = a[2];
    package.files = {{"package.ini", "[Package]\nTitle=" + a[2] + "\n"}};
    package.optional = a.size() > 3;
    offers->offer(std::move(package));
    return std::nullopt;
  }
  if (c.name == "service catalog") {
    tests::LibraryCatalog* catalog = session.library_catalog();
    if (!catalog) return "no service: service start comes first";
    tests::LibraryCatalog::Pack pack;
    std::int64_t songs = 0;
    Number(a[0], pack.id);
    pack.title = a[1];
    pack.origin = a[2];
    Number(a[3], songs);
    if (a.size() > 4) Number(a[4], pack.size_bytes);
    if (a.size() > 5) pack.games = {a[5]};
    for (std::int64_t i = 1; i <= songs; ++i)
      pack.songs.push_back({"Track " + std::to_string(i), i % 3 == 0 ? "" : "Studio Night"});
    catalog->add(std::move(pack));
    return std::nullopt;
  }
  tests::LibraryPacks* packs = session.library_packs();
  if (!packs) return "no service: service start comes first";
  if (c.name == "service fault") {
    packs->set_fault(a[0], Faults().at(a[1]));
    return std::nullopt;
  }
  std::int64_t id = 0, made = 0;
  Number(a[1], id);
  if (a.size() > 4) Number(a[4], made);
  const fs::path folder = fs::path(session.songs_dir()) / a[3];
  tests::LibraryPacks::Song song{fs::path(a[3]).filename().string(), "", {}};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && !e.is_symlink(ec))
      song.files.push_back({e.path().filename().string(), Read(e.path()), 0});
  if (ec || song.files.empty()) return "no song folder " + a[3] + " in the songs folder";
  // In the same order every run, whatever order the folder lists them in.
  std::sort(song.files.begin(), song.files.end(),
            [](const auto& x, const auto& y) { return x.path < y.path; });
  for (std::int64_t i = 1; i <= made; ++i)
    song.files.push_back({"audio-" + std::to_string(i) + ".ogg", "", kMadeFileBytes});
  if (made > 0) song.music = "audio-1.ogg";
  // The library screen finds it in the official catalog too, with its song.
  std::int64_t bytes = 0;
  for (const tests::LibraryPacks::File& f : song.files)
    bytes += static_cast<std::int64_t>(f.generated ? f.generated : f.bytes.size());
  if (tests::LibraryCatalog* catalog = session.library_catalog())
    catalog->add({id, a[2], "official", {"dance"}, bytes, "", {{song.folder, ""}}});
  packs->add(a[0], {id, a[2], {std::move(song)}});
  return std::nullopt;
}

}  // namespace qlv::app
