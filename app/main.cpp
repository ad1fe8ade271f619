// quorlavine [--scenario FILE] [--out DIR] [--save DIR] [--songs DIR]
// Plays a session on the reference host: the built-in demo, or a scenario file.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/host.hpp"

namespace {

int Usage() {
  std::cerr << "usage: quorlavine [--scenario FILE] [--out DIR] [--save DIR] [--songs DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qlv::app::SessionOptions options;
  std::string scenario_file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--scenario") {
      if (!value(scenario_file)) return Usage();
    } else if (arg == "--out") {
      if (!value(options.out_dir)) return Usage();
    } else if (arg == "--save") {
      if (!value(v)) return Usage();
      options.save_dir = v;
    } else if (arg == "--songs") {
      if (!value(v)) return Usage();
      options.songs_dir = v;
    } else {
      return Usage();
    }
  }

  std::string text;
  std::string name = "demo";
  if (scenario_file.empty()) {
    text = std::string(qlv::app::DemoScenario());
  } else {
    std::ifstream in(scenario_file, std::ios::binary);
    if (!in) {
      std::cerr << scenario_file << ":0: cannot read the scenario file\n";
      return 2;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    name = scenario_file;
  }

  auto parsed = qlv::app::ParseScenario(text, name);
  if (auto* error = std::get_if<qlv::app::ParseError>(&parsed)) {
    std::cerr << error->text() << "\n";
    return 2;
  }
  const auto& scenario = std::get<qlv::app::Scenario>(parsed);

  // Nothing is made or written before the scenario and the folders it needs are known good.
  const std::string songs_dir =
      options.songs_dir.value_or(qlv::host::HostOptions{}.data_dir + "/songs");
  std::error_code ec;
  if (!std::filesystem::is_directory(songs_dir, ec)) {
    std::cerr << songs_dir << ": no such songs folder\n";
    return 2;
  }
  if (auto error = qlv::app::CheckScenarioFiles(scenario, songs_dir)) {
    std::cerr << error->text() << "\n";
    return 2;
  }

  qlv::app::Session session(options);
  auto result = qlv::app::RunScenario(scenario, session, std::cerr);
  if (!session.write_outputs()) std::cerr << "could not write to " << options.out_dir << "\n";
  std::cout << "screens visited: " << session.flow_lines().size() << "; output in "
            << options.out_dir << "\n";
  if (result.failures > 0) {
    std::cerr << result.failures << " expectation(s) failed\n";
    return 1;
  }
  return 0;
}
