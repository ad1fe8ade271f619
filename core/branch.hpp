#pragma once
// The screen flow's named steps. A step answers the next screen's name; a wrap is keyed, so
// installing it twice changes nothing, and the last installed is asked first.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qlv {

class Branch {
 public:
  using Step = std::function<std::string()>;
  // A wrap gets the step it wraps, to ask unless its own case applies.
  using Wrap = std::function<std::string(const Step& inner)>;

  // Defines (or replaces) the base step of a name; wraps installed on it stay.
  void define(const std::string& name, Step step);
  // Installs a wrap once per key.
  void wrap(const std::string& name, const std::string& key, Wrap wrap);
  bool has(const std::string& name) const;
  // Asks the step of that name, through its wraps. An unknown step answers an empty name.
  std::string ask(const std::string& name) const;

 private:
  struct Entry {
    Step base;
    std::vector<std::pair<std::string, Wrap>> wraps;  // in installation order
  };
  std::string ask_from(const Entry& entry, std::size_t wraps_left) const;
  std::map<std::string, Entry, std::less<>> steps_;
};

}  // namespace qlv
