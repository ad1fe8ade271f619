#pragma once
// The link the tests against the running local service open: "night-drive", the demo's first
// song, which the device has in its folder "Night Drive".

#include <gtest/gtest.h>

#include "host/host.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

inline void AddDemoSongLink(LocalService& service, const host::Host& host) {
  const Song* song = host.songs.find(kDemoSong);
  ASSERT_NE(song, nullptr);
  LocalService::PlayLink link;
  link.id = "night-drive";
  link.title = song->title;
  link.artist = song->artist;
  link.pack = song->group;
  link.folder = "Night Drive";
  service.add_play_link(link);
}

}  // namespace qlv::tests
