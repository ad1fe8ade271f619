#pragma once
// The scenario commands of play links and of the website's embedded game:
//   playlinks                          (before the game starts) the session's local test service,
//                                      which serves the links' endpoints too
//   playlink song ID SONG own|download the service names SONG (Group/Song of the songs folder)
//                                      by ID: as the device has it, or as a song it must fetch
//   playlink hostile ID SONG KIND      the same song to fetch, its archive with one hostile
//                                      entry: absolute, climbs, link or large
//   playlink open URL                  a link tapped on the device ("http://host/s/ID")
//   embed play|replay|off              how the game runs in the page
//   embed options P1|P2 JSON           the page's choices (or a replay's options) handed back;
//                                      single quotes in the JSON stand for double ones

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlv::app {

struct Command;
class Session;

// The commands' names and a check of their words ("" when they stand).
bool IsPlayLinkCommand(const std::string& name);
std::string PlayLinkCommandProblem(const std::string& name, const std::vector<std::string>& args);

class PlayLinkScenario {
 public:
  // Runs one command; the failed expectation's text, or nothing.
  std::optional<std::string> run(const Command& c, Session& session);
};

}  // namespace qlv::app
