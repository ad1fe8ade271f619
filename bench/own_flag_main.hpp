#pragma once
// The main of a benchmark program that takes one flag of its own, "--name=VALUE", beside Google
// Benchmark's: each such argument is handed to `take` (its value) and kept from the library;
// the rest run the benchmarks as the library's own main does.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace qlv::bench {

template <typename Take>
int RunWithOwnFlag(int argc, char** argv, std::string_view flag, Take take) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i > 0 && arg.starts_with(flag))
      take(argv[i] + flag.size());
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qlv::bench
