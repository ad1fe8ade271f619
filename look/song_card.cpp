/*
 * Builds the song's card through whichever function is registered; AddSongCard hands ownership to
 * the layer and returns a borrowed pointer, or adds nothing on null.
 */
#include "look/song_card.hpp"

#include "core/system.hpp"
#include "scene/frame.hpp"

namespace qlv::Look {

std::unique_ptr<scene::Frame> SongCard(System& sys) {
  const auto* make = sys.functions.find(fn::Intro::TitleCard);
  return make && *make ? (*make)() : nullptr;
}

scene::Frame* AddSongCard(System& sys, scene::Frame& layer) {
  std::unique_ptr<scene::Frame> made = SongCard(sys);
  if (!made) return nullptr;
  scene::Frame& card = layer.add(std::move(made));
  card.diffusealpha(0);
  return &card;
}

}  // namespace qlv::Look
