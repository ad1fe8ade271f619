#pragma once
// What the rankings' pieces use: the platform services they read and tell, the online account's
// record (whose requests and account records every rankings read goes through), and the
// system's own side (core/context.hpp). Made once by the folder's load steps
// (rankings/context.cpp).

#include <optional>
#include <string>

#include "core/context.hpp"

namespace qlv {

class Calendar;
class Clock;
class Display;
class FileSystem;
class GameEnvironment;
class GameOptions;
class PlayStyle;
class Log;
class Machine;
class MessageBus;
class MusicWheel;
class Players;
class ScreenManager;
class SongLibrary;
class SongSelection;
class Stages;
class ThemeResources;
class TouchControls;

namespace online {
struct OnlineContext;
}

namespace rankings {

struct RankingsContext : SystemSide {
  Players& players;
  Machine& machine;
  SongSelection& selection;
  PlayStyle& style;
  FileSystem& files;
  Clock& clock;
  Calendar& calendar;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  // The outside event's: the players' and the song's options, and the stage's outcome.
  GameOptions& options;
  Stages& stages;
  // The event's play mode: the environment key that holds it, the song groups it plays, and
  // song selection's wheel (none off that screen).
  GameEnvironment& env;
  SongLibrary& songs;
  MusicWheel* wheel;
  // The online account's record: its requests and its account records.
  const online::OnlineContext& online;
  // The rankings screen's: the display's size, the theme's sounds, and the hand-off values of
  // the screens that open it (`RankingsBack`, `RankingsPack`), cleared as it leaves.
  Display& display;
  ThemeResources& theme;
  // The ArrowCloud board's: a tap that closes it is marked handled (none without touch).
  TouchControls* touch;
  std::optional<std::string>& rankings_back;
  std::optional<std::string>& rankings_pack;

  static RankingsContext For(System& sys);
};

}  // namespace rankings
}  // namespace qlv
