/*
 * Reads the text in one pass, where the latest [name] header decides which track the digit lines
 * below it fill. Faults are only noted on the way and the tracks they touch are erased at the end,
 * so one bad line does not hide later problems.
 */
#include "platform/light_cues.hpp"

#include <cctype>
#include <optional>
#include <set>

namespace qlv {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The pointer leads into the track itself, so the parser appends in place; null means an unknown
// name.
std::string* Field(LightCueTrack& track, std::string_view name) {
  if (name == "kick") return &track.kick;
  if (name == "snare") return &track.snare;
  if (name == "hat") return &track.hat;
  if (name == "energy") return &track.energy;
  return nullptr;
}

}  // namespace

int LightCueTrack::Digit(const std::string& digits, long long index) {
  if (index < 0 || index >= static_cast<long long>(digits.size())) return 0;
  return digits[static_cast<std::size_t>(index)] - '0';
}

LightCues ParseLightCues(std::string_view text, std::vector<std::string>* problems) {
  LightCues cues;
  std::set<std::string, std::less<>> faulty;
  std::optional<std::string> track;
  auto problem = [&](int line, const std::string& what) {
    if (problems) problems->push_back("line " + std::to_string(line) + ": " + what);
    // Only the name is kept here: erasing the track now would let cues[*track] create it again on
    // a later line.
    if (track) faulty.insert(*track);
  };
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        // Reset before reporting, so the fault is not charged to the previous track, nor are the
        // lines that follow added to it.
        track.reset();
        problem(number, "a track's name is written [name]");
        continue;
      }
      track = std::string(Trim(line.substr(1, line.size() - 2)));
      if (cues.count(*track)) problem(number, "the track " + *track + " is given twice");
      cues[*track];
      continue;
    }
    if (!track) {
      problem(number, "a line before the first track");
      continue;
    }
    const auto colon = line.find(':');
    std::string* field = colon == std::string_view::npos
                             ? nullptr
                             : Field(cues[*track], Trim(line.substr(0, colon)));
    if (!field) {
      problem(number, "expected kick:, snare:, hat: or energy:");
      continue;
    }
    // Blanks and bar marks "|" only make the digits readable.
    const std::string_view digits = line.substr(colon + 1);
    const auto bad = digits.find_first_not_of("0123456789 \t|");
    if (bad != std::string_view::npos) {
      problem(number, std::string("the character '") + digits[bad] + "' is no digit");
      continue;
    }
    // Appending lets a field run over several lines: "kick: 90|0" and then "kick: 5" give "9005".
    for (char c : digits)
      if (c >= '0' && c <= '9') field->push_back(c);
  }
  for (const auto& name : faulty) cues.erase(name);
  return cues;
}

}  // namespace qlv
