// The song library at scale: a generated library on disk in a temporary folder (20,000 songs;
// `--songs=N` asks for another size, 200,000 for the heavy user's library), read with no cache
// (the first scan) and from the cache a first scan leaves (every later start). Each start runs
// in a process of its own, as a start does; its time is the library's read, and its peak
// resident memory is reported as "peak_rss_MB". The budget: a library of up to 200,000 songs is
// read within 400 MB resident, with the cache or without; a start past it fails the benchmark.
//
//   build/bench/library_bench --songs=200000

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/own_flag_main.hpp"
#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/songs/generated_library.hpp"
#include "host/songs/song_library.hpp"

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

std::size_t g_songs = 20000;
// The heavy user's library, and the resident memory any library up to its size is read in.
constexpr std::size_t kHeavyLibrarySongs = 200000;
constexpr double kBudgetMB = 400;

// The temporary folders: the songs (written once per run) and the save folder.
struct Folders {
  fs::path root, songs, save;
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "qlv-library-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    songs = root / "Songs";
    save = root / "Save";
    fs::create_directories(save);
    // Written by a child process, so the generator's memory never counts in this one's.
    const pid_t child = fork();
    if (child == 0) _exit(WriteGeneratedSongsFolder(songs, g_songs) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "could not write the generated library\n");
      std::abort();
    }
  }
  // A heavy library is hundreds of thousands of files: one left behind is named.
  ~Folders() {
    std::error_code ec, looked;
    for (int tries = 0; tries < 3 && fs::exists(root, looked); ++tries) fs::remove_all(root, ec);
    if (fs::exists(root, looked))
      std::fprintf(stderr, "could not remove %s: %s\n", root.c_str(), ec.message().c_str());
  }
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

// One start's read of the library: the folders mounted, every song read.
struct Start {
  HostFileSystem files;
  HostLog log;
  HostSongLibrary songs{files, log};
  explicit Start(const Folders& f) {
    files.mount("/Save", f.save);
    files.mount("/Songs", f.songs);
    songs.load();
  }
};

void RemoveCache(const Folders& f) {
  std::error_code ec;
  fs::remove_all(f.save, ec);
  fs::create_directories(f.save, ec);
}

// What one start in a process of its own took: its time and its peak resident memory. A
// fresh process is what a start is, and it keeps one start's allocations from the next's.
struct Measured {
  double ms = -1, peak_mb = -1;
  bool ok = false;
};

template <typename Prepare>
Measured OneStart(const Folders& f, Prepare prepare) {
  malloc_trim(0);
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    prepare();
    const auto begin = std::chrono::steady_clock::now();
    Start start(f);
    Measured m;
    m.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
          m.peak_mb = static_cast<double>(std::strtol(line + 6, nullptr, 10)) / 1024.0;
      std::fclose(status);
    }
    m.ok = start.songs.songs().size() == g_songs;
    if (!m.ok && !start.log.lines().empty())
      std::fprintf(stderr, "%s\n", start.log.lines().front().text.c_str());
    const bool sent = write(fds[1], &m, sizeof m) == sizeof m;
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Measured m;
  if (read(fds[0], &m, sizeof m) != sizeof m) m = {};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return m;
}

template <typename Prepare>
void Run(benchmark::State& state, Prepare prepare) {
  Folders& f = TheFolders();
  double peak = 0;
  for (auto _ : state) {
    const Measured m = OneStart(f, prepare);
    if (!m.ok) {
      state.SkipWithError("the library lost songs");
      break;
    }
    state.SetIterationTime(m.ms / 1000);
    peak = std::max(peak, m.peak_mb);
  }
  state.counters["songs"] = static_cast<double>(g_songs);
  state.counters["peak_rss_MB"] = peak;
  if (g_songs <= kHeavyLibrarySongs && peak > kBudgetMB)
    state.SkipWithError("the library's read passed its 400 MB budget");
}

// A start with no cache: every song file read and parsed.
void BM_LibraryFirstScan(benchmark::State& state) {
  Run(state, [] { RemoveCache(TheFolders()); });
}
BENCHMARK(BM_LibraryFirstScan)->Unit(benchmark::kMillisecond)->UseManualTime();

// A later start: the cache the last start left is there, the songs are as they were.
void BM_LibraryFromCache(benchmark::State& state) {
  OneStart(TheFolders(), [] {});  // the start that leaves the cache
  Run(state, [] {});
}
BENCHMARK(BM_LibraryFromCache)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace qlv::host

int main(int argc, char** argv) {
  return qlv::bench::RunWithOwnFlag(argc, argv, "--songs=", [](const char* value) {
    qlv::host::g_songs = std::strtoul(value, nullptr, 10);
  });
}
