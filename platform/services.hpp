#pragma once
// Every platform service the system uses, handed to it once at load. Optional services are
// null pointers on a build without them.

#include "platform/display.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/game_state.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"
#include "platform/packages.hpp"
#include "platform/preferences.hpp"
#include "platform/scene.hpp"
#include "platform/screens.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "platform/theme_prefs.hpp"

namespace qlv {

struct Services {
  EnginePreferences& prefs;
  GameState& game;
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
  TextFactory& text;
  Log& log;
  PackageService* packages;  // null when the build has no package service
};

}  // namespace qlv
