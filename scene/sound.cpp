/*
 * Keeps one sound request and at most one play in progress. Loading or playing stops the earlier
 * play first, and the handle is stored with the player that issued it, so stop() reaches that
 * player even after the sound has moved to another runtime.
 */
#include "scene/sound.hpp"

#include "scene/scene.hpp"

namespace qlv::scene {

Sound& Sound::load_theme(std::string_view section, std::string_view name) & {
  stop();
  request_.section.assign(section);
  request_.name.assign(name);
  // Each load clears the other kind's fields, so the request names a single source.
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

Sound& Sound::balance(double where) & {
  request_.balance = where < -1 ? -1 : where > 1 ? 1 : where;
  return *this;
}

Sound& Sound::play() & {
  if (!loaded()) return *this;
  stop();
  Runtime& runtime = scene() ? scene()->runtime() : Runtime::Current();
  if (SoundPlayer* player = runtime.sounds()) {
    handle_ = player->play(request_);
    player_ = player;
  }
  return *this;
}

Sound& Sound::stop() & {
  if (handle_ != 0 && player_) player_->stop(handle_);
  handle_ = 0;
  player_ = nullptr;
  return *this;
}

}  // namespace qlv::scene
