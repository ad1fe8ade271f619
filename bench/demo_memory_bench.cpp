// The program's peak resident memory over its built-in demo, the session `./run.sh` plays: the
// built program (app/quorlavine beside this benchmark's folder, or `--program=PATH`) is run on
// the demo from start to end in a process of its own, with an output folder of its own in a
// temporary folder, and its peak resident memory is reported as "peak_rss_MB"; its time is the
// whole run's. The budget: the demo peaks under 150 MB resident; a run past it fails, and so does
// a run that does not end well (its exit status is not 0).
//
//   build/bench/demo_memory_bench
//
// The peak is the kernel's count for the child (wait4's ru_maxrss), which also holds what the
// child had resident as it was forked, before it became the program: under a megabyte
// (`--program=/bin/true` says 1 MB), so the figure is the program's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/own_flag_main.hpp"

namespace {
namespace fs = std::filesystem;

constexpr double kBudgetMB = 150;

std::string g_program;  // --program=PATH; else app/quorlavine beside this benchmark's folder

fs::path Program() {
  if (!g_program.empty()) return g_program;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "app" / "quorlavine";
}

struct Run {
  double seconds = 0, peak_mb = 0;
  int status = -1;  // the program's exit status; -1: it did not exit by itself
};

// One demo in a child process, its words kept in the output folder's run.log.
Run PlayDemo(const fs::path& program) {
  std::string pattern = (fs::temp_directory_path() / "qlv-demo-memory-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const fs::path folder = pattern;
  const std::string out = (folder / "out").string();
  const std::string log = (folder / "run.log").string();
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    execl(program.c_str(), program.c_str(), "--out", out.c_str(), static_cast<char*>(nullptr));
    std::perror(program.c_str());
    _exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  if (run.status != 0) {
    // What the program said is shown before it goes with its folder.
    if (std::FILE* said = std::fopen(log.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, said)) std::fputs(line, stderr);
      std::fclose(said);
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return run;
}

void BM_DemoPeakMemory(benchmark::State& state) {
  const fs::path program = Program();
  std::error_code ec;
  if (!fs::is_regular_file(program, ec)) {
    state.SkipWithError(("no program at " + program.string()).c_str());
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    const Run run = PlayDemo(program);
    if (run.status != 0) {
      state.SkipWithError("the demo did not end well");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peak_mb);
  }
  state.counters["peak_rss_MB"] = peak;
  if (peak >= kBudgetMB) {
    char said[96];
    std::snprintf(said, sizeof said, "the demo peaked at %.0f MB, past its %.0f MB budget", peak,
                  kBudgetMB);
    state.SkipWithError(said);
  }
}
// The whole demo is one measure: one run is enough, and its time is some twenty seconds.
BENCHMARK(BM_DemoPeakMemory)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return qlv::bench::RunWithOwnFlag(argc, argv,
                                    "--program=", [](const char* value) { g_program = value; });
}
