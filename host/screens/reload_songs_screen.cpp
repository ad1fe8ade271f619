/*
 * Reads songs in begin according to the configured mode, counts the library before and after, and
 * shows the result as a still page. The page's text comes from those counts, so begin has to run
 * before build for it to tell the outcome.
 */
#include "host/screens/reload_songs_screen.hpp"

#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/stand_in_look.hpp"
#include "host/songs/other_games.hpp"
#include "host/songs/song_library.hpp"
#include "host/theme_resources.hpp"
#include "platform/value.hpp"

namespace qlv::host {
namespace {

constexpr const char* kSection = "ReloadSongs";

}  // namespace

ReloadSongsScreen::ReloadSongsScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {}

void ReloadSongsScreen::begin() {
  const std::string what = manager_.config().text(screen_name(), "Read", "All");
  if (what == "New") {
    read_ = Read::New;
  } else if (what == "OtherGames") {
    read_ = Read::OtherGames;
  } else if (what != "All") {
    // read_ keeps its initial Read::All here, so the warning matches what the switch below does.
    parts_.log.warn(screen_name() + " reads every song: its Read value \"" + what +
                    "\" is none of All, New and OtherGames");
  }
  // Taken before the read, since outcome finds the number of new songs from the difference between
  // the two counts.
  before_ = parts_.songs.songs().size();
  switch (read_) {
    case Read::All:
      parts_.songs.reload();
      parts_.other_games.every_song_read();  // the other games' songs were read with the rest
      break;
    case Read::New:
      parts_.songs.read_new_songs();
      break;
    case Read::OtherGames:
      parts_.other_games.ReadSongs();
      break;
  }
  after_ = parts_.songs.songs().size();
}

std::string ReloadSongsScreen::outcome() const {
  const HostThemeResources& theme = parts_.theme;
  // A whole read reports the total, not the difference. Exactly one song has its own string; zero
  // goes through the counted one.
  if (read_ == Read::All)
    return after_ == 1
               ? theme.get_string(kSection, "SongsOne")
               : FormatPrintf(theme.get_string(kSection, "Songs"), {Value(StandInCount(after_))});
  // The counts are unsigned, so a library that shrank must not be subtracted: 120 before and 118
  // after gives 0 and the "NoneAdded" text, where a plain difference would wrap to a huge number.
  const std::size_t added = after_ > before_ ? after_ - before_ : 0;
  if (added == 0) return theme.get_string(kSection, "NoneAdded");
  return added == 1
             ? theme.get_string(kSection, "AddedOne")
             : FormatPrintf(theme.get_string(kSection, "Added"), {Value(StandInCount(added))});
}

void ReloadSongsScreen::build(scene::Frame& content, double w, double h) {
  content.add(StandInGround(w, h));
  content.add(StandInTitle(parts_.theme.get_string(kSection, "Title"), w, h));
  content.add(StandInHint(outcome(), w, h).name("Outcome"));
  content.add(StandInBarTrack(w, h));
  content.add(StandInBarFill(w, h).cropright(0));
}

}  // namespace qlv::host
