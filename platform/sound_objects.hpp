#pragma once
// Sounds that display objects play: a theme sound by section and name, or a file.

#include <cstdint>
#include <string>

namespace qlv {

struct SoundRequest {
  std::string section, name;  // a theme sound ("Common", "start"), or
  std::string file;           // a file, when set
  bool action = false;        // an "action sound": silent while actions are muted
  double balance = 0;         // where it is heard: -1 on the left only, 0 both sides, 1 the right
};

class SoundPlayer {
 public:
  using Handle = std::uint64_t;  // 0: nothing is playing
  virtual ~SoundPlayer() = default;
  virtual Handle play(const SoundRequest& request) = 0;
  virtual void stop(Handle handle) = 0;
};

}  // namespace qlv
