#pragma once
// Pictures under review: each picture a run paints is held against its approved copy, kept in
// the repository. Two pictures are the same when few pixels differ, and those only a little, so
// that another machine's font hinting or software rasteriser passes while a piece that moved,
// went or came fails. What differs is shown on one page of the build folder: the approved
// picture, the painted one and their difference side by side.
//
// The approved copies are kept small: each is reduced to a palette of a few dozen colours, and
// a picture within the tolerance of one already kept (the same screen on another run) shares
// its file. A palette picture is compared knowing what the palette made of it: a painted pixel
// matches its approved one when it lies no further from it than from the palette's nearest
// colour, give or take the channel tolerance.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qlv::tests::pictures {

namespace fs = std::filesystem;

// A picture's pixels, straight RGBA, row by row.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// How far two pictures may differ and still count as the same.
struct Tolerance {
  // A pixel differs when one of its channels differs by more than this (of 255).
  int channel = 24;
  // A picture differs when more than this share of its pixels differ.
  double share = 0.0002;
};

struct Difference {
  bool same_size = true;
  std::int64_t pixels = 0;         // pixels past the tolerance
  std::int64_t slight_pixels = 0;  // pixels that differ, but within it
  int largest = 0;                 // the largest difference of any channel
  bool within(const Tolerance& tolerance, const Image& of) const;
};

std::optional<Image> ReadPng(const fs::path& file, std::string* why = nullptr);
// Written whole beside the target, then renamed over it. A picture of 256 colours or fewer is
// written with a palette and packed as tightly as libpng can; any other quickly.
bool WritePng(const Image& image, const fs::path& file, std::string* why = nullptr);

// The picture in at most `colours` colours: a palette chosen by libimagequant, each pixel then
// the palette's nearest colour (by its largest channel difference). A picture with
// transparent pixels comes back as it is.
Image Reduced(const Image& image, int colours);

// `painted` against `approved`. Past `stop_after` differing pixels the count stops (a search for
// a match needs no more).
Difference Compare(const Image& approved, const Image& painted, const Tolerance& tolerance,
                   std::int64_t stop_after = INT64_MAX);
// The approved picture greyed, with the pixels past the tolerance in magenta and those within it
// in yellow (for a palette picture, those that differ more than its reduction explains); of the
// larger size when the two differ in size.
Image DifferenceImage(const Image& approved, const Image& painted, const Tolerance& tolerance);

// The approved copies: a folder holding `approved.txt`, a line `<run>/<picture> <file>` for each
// picture of each run, and the files it names, beside it. Runs, pictures and files are plain
// names: a line naming anything else is refused.
class ApprovedStore {
 public:
  static constexpr const char* kListName = "approved.txt";
  static constexpr int kColours = 64;

  // The store in `folder`; an empty store when it has no list yet; nothing, and `why`, when the
  // list cannot be read or holds a line it refuses.
  static std::optional<ApprovedStore> Open(const fs::path& folder, std::string* why = nullptr);

  const fs::path& folder() const { return folder_; }
  // Each picture of the run with its approved file's path.
  std::map<std::string, fs::path> pictures_of(const std::string& run) const;
  std::set<std::string> runs() const;

  // The approved files decoded so far by one caller's approvals (a few of one screen at a time).
  using Decoded = std::map<std::string, Image>;
  // Approves `painted` as the run's picture: kept as it is when it matches the approved copy,
  // else the file of another picture it matches (of the same screen), else a new file of its
  // reduced pixels. Whether anything changed; false and `why` when a file cannot be written.
  // Callers on several threads may approve at once.
  bool approve(const std::string& run, const std::string& picture, const Image& painted,
               const Tolerance& tolerance, Decoded& decoded, bool* changed,
               std::string* why = nullptr);
  void remove(const std::string& run, const std::string& picture);
  // Writes the list and removes every file it no longer names.
  bool save(std::string* why = nullptr);

 private:
  explicit ApprovedStore(fs::path folder)
      : folder_(std::move(folder)), lock_(std::make_unique<std::mutex>()) {}
  const Image* decode(const std::string& file, Decoded& decoded) const;
  fs::path folder_;
  std::unique_ptr<std::mutex> lock_;          // over files_
  std::map<std::string, std::string> files_;  // "<run>/<picture>" -> file
};

// One picture's verdict.
enum class Verdict { kSame, kChanged, kNew, kGone, kUnreadable };
struct PictureResult {
  std::string name;  // the picture's file name
  Verdict verdict = Verdict::kSame;
  std::string detail;  // what differs, in words
  fs::path approved;   // the approved file, when there is one
};

// Every picture the run painted into `painted` against its approved copy, by file name; a run
// whose folder is not there painted none.
std::vector<PictureResult> Review(const ApprovedStore& store, const std::string& run,
                                  const fs::path& painted, const Tolerance& tolerance);

// Writes what differs of run `run` into `report`: the pictures of each row (under `report/run/`)
// and the rows of the page (`report/run.rows.html`). Nothing when every picture is the same.
bool WriteReport(const std::string& run, const std::vector<PictureResult>& results,
                 const fs::path& painted, const fs::path& report, const Tolerance& tolerance,
                 std::string* why = nullptr);

// The page of every run's rows in `report` (`report/index.html`); the number of runs with rows,
// or -1 when the page cannot be written. With none the page is removed.
int WritePage(const fs::path& report, std::string* why = nullptr);

// Whether `name` is a plain file or folder name: not empty, no "/", not "." or "..".
bool PlainName(const std::string& name);
// The screen a picture shows, from its name: "012-ScreenGameplay.png" -> "ScreenGameplay".
std::string ScreenOf(const std::string& picture);

}  // namespace qlv::tests::pictures
