#include "scene/sound.hpp"

#include "scene/context.hpp"

namespace qlv::scene {

Sound& Sound::load_theme(std::string_view section, std::string_view name) & {
  stop();
  request_.section.assign(section);
  request_.name.assign(name);
  request_.file.clear();
  return *this;
}

Sound& Sound::load_file(std::string_view path) & {
  stop();
  request_.section.clear();
  request_.name.clear();
  request_.file.assign(path);
  return *this;
}

Sound& Sound::action(bool on) & {
  request_.action = on;
  return *this;
}

Sound& Sound::play() & {
  if (!loaded()) return *this;
  stop();
  if (SoundPlayer* player = CurrentSounds()) handle_ = player->play(request_);
  return *this;
}

Sound& Sound::stop() & {
  if (handle_ != 0)
    if (SoundPlayer* player = CurrentSounds()) player->stop(handle_);
  handle_ = 0;
  return *this;
}

}  // namespace qlv::scene
