// The library's downloads through the real path (the host's library service, its HTTP client
// and the downloads line) against the local test service.
//
// BM_DownloadsLineAndTickWith50Packs: 50 packs put on the device, each with a music file whose
// answer the service holds back, so that the downloads stay under way; a frame is the network
// step (the library's transfers and progress) and the downloads line's update on its scene, and
// each iteration is a second of frames. A frame's mean is `frame_us`;
// past 20 µs, or any heap allocation in the steady frames, fails.
//
// BM_GigabyteOfDownloads: 1 GB of music (16 files of 64 MB, made by the service as they are
// asked for) downloaded by the library, the service in a process of its own so that only the
// game's memory counts; the resident memory it rises by while downloading is `rise_MB`, and past
// 16 MB fails.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bench/allocation_count.hpp"
#include "bench/online_machine.hpp"
#include "host/net/library.hpp"
#include "library/context.hpp"
#include "library/downloads_line.hpp"
#include "platform/online_client.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "tests/support/library_packs.hpp"

namespace {

constexpr double kFrameBudgetMicroseconds = 20;
constexpr double kRiseBudgetMB = 16;
constexpr int kPacks = 50;

using qlv::tests::LibraryPacks;

// The online-service client as far as the library asks it: one side signed in with a token.
struct TokenClient : qlv::OnlineClient {
  std::string token, server;
  qlv::AccountState GetAccount(qlv::PlayerNumber) const override { return {}; }
  void SignOut(qlv::PlayerNumber) override {}
  void MakeCardProfile(qlv::PlayerNumber, const std::string&) override {}
  void LinkCardWithPhone(qlv::PlayerNumber) override {}
  void CancelCard(qlv::PlayerNumber) override {}
  qlv::ChartBoardState GetBoard(qlv::PlayerNumber) const override { return {}; }
  void RequestBoard(qlv::PlayerNumber) override {}
  std::optional<qlv::ArrowCloudState> GetArrowCloud(qlv::PlayerNumber) const override { return {}; }
  std::optional<std::string> GetSessionToken(qlv::PlayerNumber pn) const override {
    if (pn != qlv::PlayerNumber::P1) return std::nullopt;
    return token;
  }
  std::string GetServer() const override { return server; }
};

std::string SongIni(const std::string& title) {
  return "[Song]\nTitle=" + title +
         "\nMusic=music.ogg\nMusicLength=60\nBPMs=0=120\n\n"
         "[Chart Easy]\nStepsType=dance-single\nMeter=2\nNotes=1000 0100 0010 0001;\n";
}

bool Until(qlv::host::Host& host, const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    host.http.deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void BM_DownloadsLineAndTickWith50Packs(benchmark::State& state) {
  qlv::bench::OnlineMachine m("downloads_bench");
  LibraryPacks packs(m.service);
  for (int i = 0; i < kPacks; ++i) {
    const std::string title = "Pack " + std::to_string(i);
    packs.add("anna",
              {100 + i,
               title,
               {{"Song", "music.ogg", {{"song.ini", SongIni(title)}, {"music.ogg", "", 4096}}}}});
    // Each music file's answer is held back: its download stays under way.
    m.service.set_fault("library/file/" + std::to_string(2 * i + 1), {.delay_seconds = 3600});
  }
  m.service.add_account({"anna", "Anna", nlohmann::json::object()});
  TokenClient client;
  client.token = m.service.sign_in("anna");
  client.server = m.service.url();
  qlv::host::HostLibrary lib({m.host.http, m.host.files, m.host.songs, m.host.messages, client,
                              m.host.log, m.host.game, m.host.screens});
  lib.SetDownloads("all");
  lib.Sync();
  if (!Until(
          m.host, [&] { return lib.OnDevice(100 + kPacks - 1).has_value(); }, 10))
    m.Fail("the library was not read");
  for (int i = 0; i < kPacks; ++i) lib.SetInstalled(100 + i, true);
  const auto listed = [&] {
    for (int i = 0; i < kPacks; ++i)
      if (!m.host.songs.find("Pack " + std::to_string(i) + "/Song")) return false;
    return !lib.GetStatusText().empty();
  };
  if (!Until(m.host, listed, 20)) m.Fail("the music downloads did not start");

  qlv::library::LibraryContext cx = m.sys->context<qlv::library::LibraryContext>();
  cx.library = &lib;
  qlv::scene::Scene scene(m.host.messages, nullptr, &m.host.runtime);
  scene.attach(qlv::library::DownloadsLineTree(cx));
  for (int i = 0; i < 120; ++i) {  // two seconds of frames: the line's looks at their sizes
    m.host.http.deliver();
    scene.update(1.0 / 60);
  }
  const long long before = qlv::bench::Allocations();
  long long frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      m.host.http.deliver();
      scene.update(1.0 / 60);
    }
    frames += 60;
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const long long allocations = qlv::bench::Allocations() - before;
  const double per_frame = frames ? micros / static_cast<double>(frames) : 0;
  state.counters["frame_us"] = per_frame;
  if (lib.GetStatusText().empty()) state.SkipWithError("the downloads were no longer under way");
  if (per_frame > kFrameBudgetMicroseconds) {
    char said[96];
    std::snprintf(said, sizeof said, "a frame took %.1f µs, past its %.0f µs budget", per_frame,
                  kFrameBudgetMicroseconds);
    state.SkipWithError(said);
  }
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_DownloadsLineAndTickWith50Packs)->Unit(benchmark::kMicrosecond);

// The resident memory of this process now, in MB.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void BM_GigabyteOfDownloads(benchmark::State& state) {
  constexpr int kFiles = 16;
  constexpr std::uint64_t kFileBytes = std::uint64_t{64} << 20;
  for (auto _ : state) {
    // The service in a process of its own: it tells its address and its session's token.
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) std::abort();
    const pid_t service = fork();
    if (service == 0) {
      close(pipe_ends[0]);
      qlv::tests::LocalService local;
      LibraryPacks packs(local);
      local.add_account({"anna", "Anna", nlohmann::json::object()});
      LibraryPacks::Pack pack{7, "Big Pack", {}};
      for (int i = 0; i < kFiles; ++i) {
        const std::string title = "Song " + std::to_string(i);
        pack.songs.push_back(
            {title, "music.ogg", {{"song.ini", SongIni(title)}, {"music.ogg", "", kFileBytes}}});
      }
      packs.add("anna", pack);
      const std::string said = local.url() + "\n" + local.sign_in("anna") + "\n";
      if (write(pipe_ends[1], said.data(), said.size()) != static_cast<ssize_t>(said.size()))
        _exit(1);
      close(pipe_ends[1]);
      for (;;) pause();
    }
    close(pipe_ends[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(pipe_ends[0]);
    const std::size_t line = said.find('\n');
    {
      qlv::host::Host host;
      TokenClient client;
      client.server = said.substr(0, line);
      client.token = said.substr(line + 1, said.find('\n', line + 1) - line - 1);
      qlv::host::HostLibrary lib({host.http, host.files, host.songs, host.messages, client,
                                  host.log, host.game, host.screens});
      lib.SetDownloads("all");
      lib.Sync();
      if (!Until(
              host, [&] { return lib.OnDevice(7).has_value(); }, 30)) {
        state.SkipWithError("the library was not read");
        kill(service, SIGKILL);
        waitpid(service, nullptr, 0);
        return;
      }
      const double resting = ResidentMB();
      double most = resting;
      lib.SetInstalled(7, true);
      const bool done = Until(
          host,
          [&] {
            most = std::max(most, ResidentMB());
            return lib.OnDevice(7) == std::optional<std::string>("here");
          },
          600);
      const double rise = most - resting;
      state.counters["rise_MB"] = rise;
      if (!done) state.SkipWithError("the gigabyte did not come");
      if (rise > kRiseBudgetMB) {
        char text[96];
        std::snprintf(text, sizeof text, "the game rose by %.1f MB, past its %.0f MB budget", rise,
                      kRiseBudgetMB);
        state.SkipWithError(text);
      }
    }
    kill(service, SIGKILL);
    waitpid(service, nullptr, 0);
  }
}
BENCHMARK(BM_GigabyteOfDownloads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
