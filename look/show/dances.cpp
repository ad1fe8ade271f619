/*
 * Reads the theme's dance list once per system and answers lookups from the kept copy. List parses
 * the file on first use and logs each rejected entry; Get, Choices and Chosen go through it, so
 * whichever is called first triggers the read. Chosen checks the preference against the list, so a
 * name not in it counts as no choice.
 */
#include "look/show/dances.hpp"

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "platform/json.hpp"

namespace qlv::Dances {
namespace {

// An unset optional means not read yet. A file that could not be read leaves an empty list
// instead, so it is not tried again.
struct DanceList {
  std::optional<std::vector<DanceSheet>> dances;
};

}  // namespace

std::vector<DanceSheet> ParseDanceList(std::string_view text, std::vector<std::string>* problems) {
  std::vector<DanceSheet> out;
  const Json list = ParseOutsideJson(text);
  if (!list.is_array()) {
    if (problems) problems->push_back("is no list of dances");
    return out;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    // A missing field or one of the wrong type reads as empty text, so an entry that is no object
    // fails the check below without a separate test.
    const auto text_of = [&e](const char* key) {
      return e.is_object() && e.contains(key) && e[key].is_string() ? e[key].get<std::string>()
                                                                    : std::string();
    };
    const auto number_of = [&e](const char* key, double fallback) {
      return e.is_object() && e.contains(key) && e[key].is_number() ? e[key].get<double>()
                                                                    : fallback;
    };
    DanceSheet d{text_of("name"),
                 text_of("sheet"),
                 static_cast<int>(number_of("frames", 0)),
                 number_of("beats", 0),
                 text_of("mood"),
                 static_cast<int>(number_of("width", 0)),
                 number_of("grow", 1),
                 static_cast<int>(number_of("drop", 0))};
    // Frames are already cut to a whole number here, so 0.5 counts as 0 and is rejected.
    if (d.name.empty() || d.sheet.empty() || d.frames <= 0 || !(d.beats > 0)) {
      if (problems) problems->push_back("entry " + std::to_string(i + 1) + " is no dance");
      continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}

const std::vector<DanceSheet>& List(const System& sys) {
  DanceList& list = sys.part<DanceList>();
  if (!list.dances) {
    const std::string path = sys.svc.theme.graphic_path(std::string(kListFile));
    std::vector<std::string> problems;
    if (std::optional<std::string> text = sys.svc.files.read(path))
      list.dances = ParseDanceList(*text, &problems);
    else
      list.dances.emplace();
    for (const std::string& p : problems) sys.svc.log.warn(path + " " + p);
  }
  return *list.dances;
}

const DanceSheet* Get(const System& sys, std::string_view name) {
  // Of two dances with the same name, the first in the list wins.
  for (const DanceSheet& d : List(sys))
    if (d.name == name) return &d;
  return nullptr;
}

std::vector<std::string> Choices(const System& sys) {
  std::vector<std::string> out{"Mix"};
  for (const DanceSheet& d : List(sys))
    if (d.name != "Idle_Loop") out.push_back(d.name);
  return out;
}

std::optional<std::string> Chosen(const System& sys) {
  const std::string choice = ThemePrefText(sys, "StageDance");
  if (choice == "Mix" || !Get(sys, choice)) return std::nullopt;
  return choice;
}

}  // namespace qlv::Dances
