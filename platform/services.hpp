#pragma once
// Every platform service the system uses, handed to it once at load. Optional services are
// null pointers on a build without them.

#include "platform/calendar.hpp"
#include "platform/card_readers.hpp"
#include "platform/clock.hpp"
#include "platform/controllers.hpp"
#include "platform/dialogs.hpp"
#include "platform/display.hpp"
#include "platform/engine.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/game_options.hpp"
#include "platform/gameplay.hpp"
#include "platform/high_scores.hpp"
#include "platform/lights.hpp"
#include "platform/log.hpp"
#include "platform/machine.hpp"
#include "platform/memory_cards.hpp"
#include "platform/menu_timer.hpp"
#include "platform/messages.hpp"
#include "platform/music.hpp"
#include "platform/music_wheel.hpp"
#include "platform/notefield_preview.hpp"
#include "platform/noteskins.hpp"
#include "platform/option_rows.hpp"
#include "platform/packages.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/profiles.hpp"
#include "platform/random.hpp"
#include "platform/screens.hpp"
#include "platform/screenshots.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "platform/theme_prefs.hpp"
#include "platform/touch_controls.hpp"

namespace qlv {

struct Services {
  EnginePreferences& prefs;
  // The current game, by concern (platform/game_state.hpp lists them).
  Players& players;
  Machine& machine;
  PlayStyle& style;
  Stages& stages;
  SongSelection& selection;
  GameOptions& options;
  SongPosition& position;
  GameEnvironment& env;
  SongLibrary& songs;
  EngineInfo& engine;
  ThemeResources& theme;
  ThemePrefService* theme_prefs;  // null: the fallback layer offers none
  FileSystem& files;
  Display& display;
  Clock& clock;
  Calendar& calendar;
  Random& random;
  MessageBus& messages;
  ScreenManager& screens;
  Fonts& fonts;
  Log& log;
  PackageService* packages;        // null when the build has no package service
  Music* music = nullptr;          // null when the build does not report the music it plays
  NoteSkins* noteskins = nullptr;  // null when the build lists no noteskins
  Profiles* profiles = nullptr;    // null when the build keeps no local profiles
  OptionRowService* option_rows = nullptr;  // null when the build has no options screens
  Gameplay* gameplay = nullptr;         // null on a build without the gameplay screen's services
  TouchControls* touch = nullptr;       // null when the build has no native touch service
  Lights* lights = nullptr;             // null on a machine without cabinet lamps or a lightbox
  MusicWheel* wheel = nullptr;          // null when the build has no music wheel
  CardReaders* cards = nullptr;         // null on a machine without card readers
  MenuTimer* menu_timer = nullptr;      // null when the build has no menu timer
  Controllers* controllers = nullptr;   // null when the input service lists no controllers
  MemoryCards* memory_cards = nullptr;  // null when the build reads no memory cards
  HighScores* high_scores = nullptr;    // null when the build keeps no high scores
  NoteFieldPreviews* notefield_previews = nullptr;  // null when the build has no note-field preview
  Dialogs* dialogs = nullptr;                       // null when the build has no stock dialogs

  // Null when the build takes no screenshots.
  Screenshots* screenshots = nullptr;
};

}  // namespace qlv
