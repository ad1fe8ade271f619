#pragma once
// What the operator's pieces use: the platform services they read and tell, where the profile
// manager's Back leads, and the system's own side (core/context.hpp). Made once by the folder's
// load steps (operator/context.cpp).

#include <optional>
#include <string>

#include "core/context.hpp"

namespace qlv {

class Bluetooth;
class Dialogs;
class Display;
class EnginePreferences;
class FileSystem;
class Lights;
class Log;
class MemoryCards;
class MessageBus;
class NoteSkins;
class OptionRowService;
class PlayStyle;
class Players;
class Profiles;
class ScreenManager;
class SongLibrary;
class SongSelection;
class ThemePrefService;
class ThemeResources;
class TouchControls;
class Wifi;

struct OperatorContext : SystemSide {
  EnginePreferences& prefs;
  Players& players;
  PlayStyle& style;
  SongSelection& selection;
  SongLibrary& songs;
  ThemeResources& theme;
  FileSystem& files;
  Display& display;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  NoteSkins* noteskins;
  Profiles* profiles;
  OptionRowService* option_rows;
  TouchControls* touch;
  Lights* lights;
  MemoryCards* memory_cards;
  Dialogs* dialogs;
  Wifi* wifi;
  Bluetooth* bluetooth;
  ThemePrefService* theme_prefs;
  // Where the profile manager's Back leads (the product's value).
  std::optional<std::string>& profiles_back;

  static OperatorContext For(System& sys);
};

}  // namespace qlv
