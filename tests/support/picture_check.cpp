// The pictures' check and their approval (tests/README.md, "Pictures under review"):
//
//   picture_check review STORE RUN PAINTED REPORT   one run's pictures against their approved
//                                                   copies; what differs goes to REPORT
//   picture_check page REPORT                       the page of every run's differences
//   picture_check approve STORE OUT [--all] RUN...  approves the pictures each run painted into
//                                                   OUT/RUN/screens; --all: these are every
//                                                   run, and the pictures of any other go
//
// Exit status: 0 the pictures are the same (or approved), 1 some differ, 2 a bad call or a file
// that cannot be read or written.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/picture_review.hpp"

namespace pictures = qlv::tests::pictures;
namespace fs = std::filesystem;

namespace {

// Without a default, a compiler that checks switches can point out a verdict that has no word
// here; the last line is reached only by a value outside the listed ones.
const char* VerdictWord(pictures::Verdict verdict) {
  switch (verdict) {
    case pictures::Verdict::kSame:
      return "same";
    case pictures::Verdict::kChanged:
      return "changed";
    case pictures::Verdict::kNew:
      return "new";
    case pictures::Verdict::kGone:
      return "gone";
    case pictures::Verdict::kUnreadable:
      return "unreadable";
  }
  return "?";
}

std::optional<pictures::ApprovedStore> OpenStore(const char* folder) {
  std::string why;
  auto store = pictures::ApprovedStore::Open(folder, &why);
  if (!store) std::fprintf(stderr, "error: %s\n", why.c_str());
  return store;
}

int ReviewRun(const char* store_folder, const std::string& run, const fs::path& painted,
              const fs::path& report) {
  if (!pictures::PlainName(run)) {
    std::fprintf(stderr, "error: the run's name \"%s\" is not a plain name\n", run.c_str());
    return 2;
  }
  const auto store = OpenStore(store_folder);
  if (!store) return 2;
  // The same default tolerance as in Approve, so a picture that passes here is left alone there.
  const pictures::Tolerance tolerance;
  const auto results = pictures::Review(*store, run, painted, tolerance);
  std::string why;
  if (!pictures::WriteReport(run, results, painted, report, tolerance, &why)) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    return 2;
  }
  int differ = 0;
  for (const auto& result : results) {
    // Every verdict but kSame is a difference, so a new, gone or unreadable picture fails the run
    // just as a changed one does.
    if (result.verdict == pictures::Verdict::kSame) continue;
    ++differ;
    std::printf("%s/%s: %s: %s\n", run.c_str(), result.name.c_str(), VerdictWord(result.verdict),
                result.detail.c_str());
  }
  // Has to come before the check for no differences: without results `differ` is 0 as well, and a
  // run that painted nothing would pass.
  if (results.empty()) {
    std::printf("error: %s painted no picture and has none approved\n", run.c_str());
    return 1;
  }
  if (differ == 0) {
    std::printf("%zu pictures of %s are as approved\n", results.size(), run.c_str());
    return 0;
  }
  std::printf(
      "FAILED: %d of %zu pictures of %s differ from their approved copies; see %s once every "
      "run is checked, and approve an intended change with scripts/approve_pictures.sh %s\n",
      differ, results.size(), run.c_str(), (fs::absolute(report) / "index.html").c_str(),
      run.c_str());
  return 1;
}

int Page(const fs::path& report) {
  std::string why;
  // One number carries three outcomes: below 0 an error, 0 no run that differs, above 0 how many
  // do. They become the exit statuses 2, 0 and 1.
  const int runs = pictures::WritePage(report, &why);
  if (runs < 0) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    return 2;
  }
  if (runs == 0) {
    std::printf("every picture is as approved\n");
    return 0;
  }
  std::printf("FAILED: pictures of %d runs differ from their approved copies: see %s\n", runs,
              (fs::absolute(report) / "index.html").c_str());
  return 1;
}

// One picture to approve.
struct Painted {
  std::string run, name;
  fs::path file;
};

// `all`: the runs named are every run there is, and the pictures of any other run go.
int Approve(const char* store_folder, const fs::path& out, bool all,
            const std::vector<std::string>& runs) {
  auto store = OpenStore(store_folder);
  if (!store) return 2;
  std::error_code ec;
  int removed = 0;
  // Only with --all does a run's absence from the list mean anything; otherwise the pictures of
  // runs not named stay as they are.
  if (all) {
    for (const std::string& run : store->runs()) {
      if (std::find(runs.begin(), runs.end(), run) != runs.end()) continue;
      for (const auto& [name, file] : store->pictures_of(run)) {
        store->remove(run, name);
        std::printf("removed %s/%s\n", run.c_str(), name.c_str());
        ++removed;
      }
    }
  }
  // The pictures by screen, so that each thread compares a screen's pictures with the files of
  // that screen alone, decoded once.
  std::map<std::string, std::vector<Painted>> by_screen;
  for (const std::string& run : runs) {
    // The name becomes part of a path, so it is checked before the folder is looked up. One bad
    // run ends the whole call before any picture is approved or save() is reached.
    if (!pictures::PlainName(run) || !fs::is_directory(out / run / "screens", ec)) {
      std::fprintf(stderr, "error: %s has no run %s\n", out.c_str(), run.c_str());
      return 2;
    }
    const auto results =
        pictures::Review(*store, run, out / run / "screens", pictures::Tolerance{});
    for (const auto& result : results) {
      // Pictures that are the same need no work. Changed, new and unreadable ones wait for the
      // threads, where a file that cannot be decoded is counted as failed.
      if (result.verdict == pictures::Verdict::kGone) {
        store->remove(run, result.name);
        std::printf("removed %s/%s\n", run.c_str(), result.name.c_str());
        ++removed;
      } else if (result.verdict != pictures::Verdict::kSame) {
        by_screen[pictures::ScreenOf(result.name)].push_back(
            {run, result.name, out / run / "screens" / result.name});
      }
    }
  }
  // Points into by_screen, which must not change while the threads run.
  std::vector<const std::vector<Painted>*> work;
  for (const auto& [screen, list] : by_screen) work.push_back(&list);
  std::atomic<std::size_t> next{0};
  std::atomic<int> approved{0}, failed{0};
  auto worker = [&] {
    // Each thread takes the next free index until they run out, so no screen is worked on twice.
    // With 3 screens and 8 threads, the indexes 0 to 2 go out once each, and every thread stops at
    // its first index of 3 or more.
    for (std::size_t i; (i = next++) < work.size();) {
      pictures::ApprovedStore::Decoded decoded;
      for (const Painted& p : *work[i]) {
        std::string why;
        const auto image = pictures::ReadPng(p.file, &why);
        bool changed = false;
        // `image` is tested first, so an empty one is never dereferenced. All threads call
        // approve() on the one store, so it has to stand simultaneous calls for different screens.
        if (!image || !store->approve(p.run, p.name, *image, pictures::Tolerance{}, decoded,
                                      &changed, &why)) {
          std::fprintf(stderr, "error: %s\n", why.c_str());
          ++failed;
          continue;
        }
        if (changed) {
          std::printf("approved %s/%s\n", p.run.c_str(), p.name.c_str());
          ++approved;
        }
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency() may return 0, and with no thread nothing would be approved.
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  // The threads use the locals above by reference, so they must end before the store is saved and
  // the counts are read.
  for (auto& t : threads) t.join();
  std::string why;
  // Reached also when some pictures failed: the others are still saved, and the exit status is 2.
  if (!store->save(&why)) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    return 2;
  }
  std::printf("%d pictures approved, %d removed, of %zu runs\n", approved.load(), removed,
              runs.size());
  return failed ? 2 : 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: picture_check review STORE RUN PAINTED REPORT\n"
               "       picture_check page REPORT\n"
               "       picture_check approve STORE OUT [--all] RUN...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's name is left out, so args[1] is argv[2]: the store's folder, passed on as the C
  // string that OpenStore takes.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == "review") return ReviewRun(argv[2], args[2], args[3], args[4]);
  if (args.size() == 2 && args[0] == "page") return Page(args[1]);
  if (args.size() >= 4 && args[0] == "approve") {
    // Counts only right after OUT; any later it is read as a run's name. The runs start at index 4
    // with it and at 3 without.
    const bool all = args[3] == "--all";
    return Approve(argv[2], args[2], all, {args.begin() + (all ? 4 : 3), args.end()});
  }
  return Usage();
}
