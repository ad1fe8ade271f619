/*
 * Checks and carries out the scenario commands that deal with online libraries, package offers and
 * the pack archive. LibraryCommandProblem judges a command's words without touching the session,
 * and RunLibraryCommand then acts on them. Running indexes the words and ignores the result of
 * number parsing, so a command has to pass the check first. The `service` commands and `archive
 * fault` change test services held by the session, and fail with a message when the one they need
 * is not there. The rest act on the host's own services, and `downloads install` and `archive
 * settle` also run frames through FramesWhile until the work ends.
 */
#include "app/scenario_library.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/files/data_dir.hpp"
#include "tests/support/library_catalog.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/pack_archive.hpp"
#include "tests/support/package_offers.hpp"

namespace qlv::app {
namespace {

namespace fs = std::filesystem;
using Fault = tests::LibraryPacks::Fault;

// The most made files one pack may have, and how long each is.
constexpr std::int64_t kMostMadeFiles = 2000;
// Made files are described by this length and carry no bytes of their own, so a pack with all 2000
// adds 131,072,000 bytes to the stated size without holding them in the scenario's memory.
constexpr std::uint64_t kMadeFileBytes = 64 * 1024;
// The product's styled looks a noteskin package may carry the art of, with their `Style`.
constexpr std::pair<const char*, const char*> kLooks[] = {{"quorlavine-flat", "flat"},
                                                          {"quorlavine-note", "note"},
                                                          {"quorlavine-rainbow", "rainbow"},
                                                          {"quorlavine-vivid", "vivid"}};
// The most frames `downloads install` waits for its job: 10 s.
constexpr int kMostInstallFrames = 600;
// The limit of a single wait before one frame, not of the whole job: FramesWhile starts it afresh
// for each frame.
constexpr double kMostUnpackSeconds = 10;

// The check looks a fault's name up here and the run fetches it from the same table with at(), so
// a name that passed the check cannot throw there.
const std::map<std::string, Fault>& Faults() {
  static const std::map<std::string, Fault> faults{
      {"none", Fault::None}, {"cut", Fault::Cut},         {"wrong", Fault::Wrong},
      {"slow", Fault::Slow}, {"refused", Fault::Refused}, {"dropped", Fault::Dropped}};
  return faults;
}

// The whole text must be a number: "12x" stops before the end and fails, as do an empty text, a
// leading space or plus sign, and a value too large for 64 bits. A minus sign is accepted, so
// callers test the range themselves.
bool Number(const std::string& text, std::int64_t& n) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && at == end;
}

// A song of the songs folder, as a plain Group/Song that stays inside it.
bool PlainSong(const std::string& song) {
  // The song is joined to the songs folder later, and joining an absolute path would replace that
  // folder altogether.
  const fs::path p(song);
  if (p.is_absolute() || p.empty()) return false;
  int parts = 0;
  for (const fs::path& part : p) {
    // A trailing slash yields an empty last part, so "Group/Song/" is refused here, while
    // "Group/../Song" is refused for its dots.
    if (part == ".." || part == "." || part.empty()) return false;
    ++parts;
  }
  return parts == 2;
}

// Binary mode keeps line endings and art bytes as they are on disk. A file that cannot be opened
// reads as an empty string, with no error to the caller.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Frames while `busy` holds (at most 10 s), each after waiting for an archive being unpacked off
// the frame loop (`settle`), so that a job ends on the same frame on every run; the failed
// expectation's text about `what` when it does not.
std::optional<std::string> FramesWhile(Session& session, const std::function<bool()>& busy,
                                       const std::function<bool(double)>& settle,
                                       const std::string& what) {
  // The state is tested before each frame, so nothing runs when there is no work at the start.
  for (int frame = 0; frame < kMostInstallFrames && busy(); ++frame) {
    if (!settle(kMostUnpackSeconds))
      return what + " was still being unpacked " +
             std::to_string(static_cast<int>(kMostUnpackSeconds)) + " s on";
    session.frame();
  }
  // Tested once more because the loop also ends on the frame limit: a job that finishes in the
  // 600th frame still counts as done.
  if (busy()) return what + " was still being installed 10 s on";
  return std::nullopt;
}

}  // namespace

// A name added here needs its own branch in both functions below. Without one, the check would
// treat it as `library` and the run would treat it as `service pack`.
bool IsLibraryCommand(const std::string& name) {
  return name == "service pack" || name == "service fault" || name == "library" ||
         name == "service offer" || name == "service refuse" || name == "downloads" ||
         name == "service catalog" || name == "service archive" || name == "archive" ||
         name == "service noteskin";
}

// The usage lines double as the problem text when the number of words is wrong. Sizes are tested
// before any word is indexed, and n is only scratch space, overwritten by each number.
std::string LibraryCommandProblem(const std::string& name, const std::vector<std::string>& a) {
  std::int64_t n = 0;
  if (name == "service pack") {
    if (a.size() < 4 || a.size() > 5) return "service pack USERNAME ID TITLE SONG [FILES]";
    if (!Number(a[1], n) || n <= 0) return "a pack's id is a whole number above 0: " + a[1];
    // The title also serves as the group's name, which LibraryPackGroup hands out, so it has to be
    // a single name and not a path.
    if (a[2].empty() || a[2].find('/') != std::string::npos)
      return "a pack's title is a plain name: " + a[2];
    if (!PlainSong(a[3])) return "a pack's song is Group/Song of the songs folder: " + a[3];
    if (a.size() > 4 && (!Number(a[4], n) || n < 0 || n > kMostMadeFiles))
      return "a pack's made files are 0 to " + std::to_string(kMostMadeFiles) + ": " + a[4];
    return "";
  }
  if (name == "service catalog") {
    // The optional words go by position, so a GAME can be given only after BYTES.
    const char* usage = "service catalog ID TITLE official|community SONGS [BYTES] [GAME]";
    if (a.size() < 4 || a.size() > 6) return usage;
    if (!Number(a[0], n) || n <= 0) return "a pack's id is a whole number above 0: " + a[0];
    if (a[2] != "official" && a[2] != "community") return usage;
    if (!Number(a[3], n) || n < 0 || n > 200) return "a pack's songs are 0 to 200: " + a[3];
    if (a.size() > 4 && (!Number(a[4], n) || n < 0)) return "a pack's size is bytes: " + a[4];
    return "";
  }
  if (name == "service archive") {
    if (a.size() < 3 || a.size() > 6) return "service archive ID NAME SONGS [DATE] [SYNC] [GAMES]";
    if (a[0].empty() || a[1].empty()) return "an archive pack has an id and a name";
    if (!Number(a[2], n) || n < 0 || n > 200) return "a pack's songs are 0 to 200: " + a[2];
    return "";
  }
  if (name == "service noteskin") {
    if (a.size() != 3) return "service noteskin ID TITLE LOOK";
    if (!a[0].starts_with("qlv.noteskin.")) return "a noteskin package's id: " + a[0];
    // The look is matched by its full name, such as "quorlavine-note"; the short style "note" is
    // refused.
    const bool look = std::any_of(std::begin(kLooks), std::end(kLooks),
                                  [&a](const auto& l) { return a[2] == l.first; });
    return look ? "" : "no such look of the product's: " + a[2];
  }
  if (name == "archive") {
    if (a.size() == 1 && a[0] == "settle") return "";
    // Fewer faults than `service fault` knows. The run turns every word but cut and refused into
    // no fault, so this test is what keeps a mistyped word from clearing one.
    if (a.size() == 3 && a[0] == "fault" && (a[2] == "none" || a[2] == "cut" || a[2] == "refused"))
      return "";
    return "archive settle|fault ID none|cut|refused";
  }
  if (name == "service fault") {
    if (a.size() != 2) return "service fault FILE none|cut|wrong|slow|refused|dropped";
    // Only the fault's name is checked; whether FILE belongs to a pack is not looked at.
    return Faults().count(a[1]) ? "" : "no such fault: " + a[1];
  }
  if (name == "service offer")
    return (a.size() == 3 || (a.size() == 4 && a[3] == "optional")) && !a[0].empty()
               ? ""
               : "service offer ID KIND TITLE [optional]";
  if (name == "service refuse")
    return a.size() == 2 && (a[1] == "on" || a[1] == "off") ? "" : "service refuse ID on|off";
  if (name == "downloads") return a.size() == 2 && a[0] == "install" ? "" : "downloads install ID";
  // Every other name has returned by now, so this is `library`, and the empty case must go first
  // because the lines below read a[0].
  if (a.empty()) return "library sync|install|downloads";
  if (a[0] == "sync") return a.size() == 1 ? "" : "library sync takes nothing more";
  if (a[0] == "install")
    return a.size() == 3 && Number(a[1], n) && n > 0 && (a[2] == "on" || a[2] == "off")
               ? ""
               : "library install ID on|off";
  if (a[0] == "downloads") return a.size() == 2 ? "" : "library downloads MODE";
  return "no such library command: " + a[0];
}

// The size is tested here as well, so a command with too few words gives an empty group instead of
// an index out of range.
std::string LibraryPackGroup(const Command& c) {
  return c.name == "service pack" && c.args.size() > 2 ? c.args[2] : std::string();
}

std::optional<std::string> RunLibraryCommand(const Command& c, Session& session) {
  const auto& a = c.args;
  if (c.name == "library") {
    // This branch runs no frames itself, unlike `downloads install` and `archive settle`.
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
    // The job counts as running only while the state names this package and no retry wait is left.
    // Reaching a retry wait therefore ends the command without a failure, so success here does not
    // prove that the package was installed.
    const auto running = [&packages, &a] {
      const PackageState s = packages.GetState();
      return s.Busy && s.Id == a[1] && s.Waiting <= 0;
    };
    return FramesWhile(
        session, running, [&packages](double seconds) { return packages.settle(seconds); },
        "the package " + a[1]);
  }
  if (c.name == "service archive") {
    tests::PackArchive* archive = session.pack_archive();
    if (!archive) return "no service: service start comes first";
    tests::PackArchive::Pack pack;
    pack.id = a[0];
    pack.name = a[1];
    std::int64_t songs = 0;
    Number(a[2], songs);
    for (std::int64_t i = 1; i <= songs; ++i)
      pack.songs.push_back({"Track " + std::to_string(i), ""});
    if (a.size() > 3) pack.date = a[3];
    if (a.size() > 4) pack.sync = a[4];
    if (a.size() > 5) {
      // A given list replaces whatever games a new pack starts with; leaving GAMES out keeps them.
      // Empty entries are dropped, so "a,,b" gives two games.
      pack.games.clear();
      std::istringstream games(a[5]);
      for (std::string game; std::getline(games, game, ',');)
        if (!game.empty()) pack.games.push_back(game);
    }
    archive->add(std::move(pack));
    return std::nullopt;
  }
  if (c.name == "service noteskin") {
    // A noteskin of its own: a look's art and its settings, standing on the product's base.
    tests::PackageOffers* offers = session.package_offers();
    if (!offers) return "no service: service start comes first";
    const char* style = "";
    // Turns the look into its Style value: "quorlavine-rainbow" writes Style=rainbow into
    // noteskin.ini.
    for (const auto& [look, s] : kLooks)
      if (a[2] == look) style = s;
    tests::PackageOffers::Package package;
    package.id = a[0];
    package.kind = "noteskin";
    package.title = a[1];
    package.files = {{"package.ini", "[Package]\nTitle=" + a[1] + "\n"},
                     {"noteskin.ini", std::string("[Global]\nFallbackNoteSkin=quorlavine-styles\n"
                                                  "Style=") +
                                          style + "\n"}};
    const fs::path folder = fs::path(host::DefaultDataDir()) / "NoteSkins" / "dance" / a[2];
    std::vector<fs::path> art;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file(ec) && !e.is_symlink(ec)) art.push_back(e.path());
    if (ec || art.empty()) return "no art of the look " + a[2];
    // A folder is listed in no fixed order; sorting gives the package the same file order on every
    // run.
    std::sort(art.begin(), art.end());
    for (const fs::path& file : art)
      package.files.push_back({file.filename().string(), Read(file)});
    offers->offer(std::move(package));
    return std::nullopt;
  }
  if (c.name == "archive" && a[0] == "fault") {
    tests::PackArchive* archive = session.pack_archive();
    if (!archive) return "no service: service start comes first";
    using ArchiveFault = tests::PackArchive::Fault;
    archive->set_fault(a[1], a[2] == "cut"       ? ArchiveFault::Cut
                             : a[2] == "refused" ? ArchiveFault::Refused
                                                 : ArchiveFault::None);
    return std::nullopt;
  }
  if (c.name == "archive") {
    // Frames until no job of the pack-archive client downloads or unpacks; each waits first for
    // an archive being unpacked off the frame loop, so that the job ends on the same frame (and
    // the pictures after it are the same) on every run.
    host::HostPackSources& sources = session.host().pack_sources;
    const auto busy = [&sources] {
      const std::vector<ArchiveJob> jobs = sources.Jobs();
      // A waiting job whose time is up counts as busy, as it is due to go on. One with seconds
      // left does not, so settling can end with a retry still pending.
      return std::any_of(jobs.begin(), jobs.end(), [](const ArchiveJob& j) {
        return j.State == "downloading" || j.State == "unpacking" ||
               (j.State == "waiting" && j.WaitSeconds <= 0);
      });
    };
    return FramesWhile(
        session, busy, [&sources](double seconds) { return sources.settle(seconds); },
        "a pack of the archive");
  }
  if (c.name == "service offer" || c.name == "service refuse") {
    tests::PackageOffers* offers = session.package_offers();
    if (!offers) return "no service: service start comes first";
    // Noteskin packages are offered through the same object, so their ids can be refused this way
    // too. Turning it off sets the fault back to none.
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
    // Every third song leaves its second field empty, so the catalog holds both kinds: with 4
    // songs, Track 3 has none and the others have "Studio Night".
    for (std::int64_t i = 1; i <= songs; ++i)
      pack.songs.push_back({"Track " + std::to_string(i), i % 3 == 0 ? "" : "Studio Night"});
    catalog->add(std::move(pack));
    return std::nullopt;
  }
  // Only `service fault` and `service pack` are left at this point, and both need the library
  // packs.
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
  // The pack's song folder is the last part of the name: "Group/Song" gives "Song".
  tests::LibraryPacks::Song song{fs::path(a[3]).filename().string(), "", {}};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && !e.is_symlink(ec))
      song.files.push_back({e.path().filename().string(), Read(e.path()), 0});
  if (ec || song.files.empty()) return "no song folder " + a[3] + " in the songs folder";
  // In the same order every run, whatever order the folder lists them in.
  std::sort(song.files.begin(), song.files.end(),
            [](const auto& x, const auto& y) { return x.path < y.path; });
  // Added after the sort, so made files follow the real ones in number order, with audio-10 after
  // audio-9. When FILES is left out, made stays 0 and none are added.
  for (std::int64_t i = 1; i <= made; ++i)
    song.files.push_back({"audio-" + std::to_string(i) + ".ogg", "", kMadeFileBytes});
  if (made > 0) song.music = "audio-1.ogg";
  // The library screen finds it in the official catalog too, with its song.
  std::int64_t bytes = 0;
  // A made file counts by its stated length and a real one by its bytes: a 1,000-byte file and two
  // made ones give 1,000 + 2 × 65,536 = 132,072.
  for (const tests::LibraryPacks::File& f : song.files)
    bytes += static_cast<std::int64_t>(f.generated ? f.generated : f.bytes.size());
  // Has to come before the packs' add below, which moves the song away while this still reads its
  // folder. Without a catalog the pack is still added to the account's library.
  if (tests::LibraryCatalog* catalog = session.library_catalog())
    catalog->add({id, a[2], "official", {"dance"}, bytes, "", {{song.folder, ""}}});
  packs->add(a[0], {id, a[2], {std::move(song)}});
  return std::nullopt;
}

}  // namespace qlv::app
