#pragma once
// What the money-match model's pieces use: the platform services they read and tell, the online
// account's record (whose requests, records and sockets the model goes through), and the
// system's own side (core/context.hpp). Made once by the folder's load steps
// (moneymatch/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Clock;
class EnginePreferences;
class GameOptions;
class FileSystem;
class GameEnvironment;
class Log;
class Machine;
class MenuTimer;
class MessageBus;
class Multiplayer;
class MusicWheel;
class OnlineClient;
class PlayStyle;
class Players;
class ScreenManager;
class SongLibrary;
class SongSelection;
class Stages;
class ThemeResources;

namespace online {
struct OnlineContext;
}

namespace moneymatch {

struct MoneyMatchContext : SystemSide {
  Players& players;
  Machine& machine;
  PlayStyle& style;
  SongSelection& selection;
  GameEnvironment& env;
  ThemeResources& theme;
  FileSystem& files;
  Clock& clock;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  Multiplayer* multiplayer;
  // The top screen's menu timer, where the engine has one (the options pages' countdown, song
  // selection's turn control).
  MenuTimer* menu_timer;
  // The engine's preferences by name and the players' and song's options (the live match's
  // ranked rules).
  EnginePreferences& prefs;
  GameOptions& options;
  SongLibrary& songs;
  // The stages each side has left (the song counts a side-by-side challenge offers).
  Stages& stages;
  // Song selection's wheel (its turn control).
  MusicWheel* wheel;
  // True while song selection's menu holds the controls: the notice waits on song selection.
  bool& menu_open;
  // The online account's record: its requests, its records and its sockets.
  const online::OnlineContext& online;

  static MoneyMatchContext For(System& sys);
};

}  // namespace moneymatch
}  // namespace qlv
