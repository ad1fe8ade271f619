#pragma once
// What the play-together pieces use: the platform services they read and tell, the online
// account's record (its requests and records, for the online rooms), and the system's own side
// (core/context.hpp). Made once by the folder's load steps (together/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Clock;
class Display;
class GameOptions;
class Log;
class Machine;
class MenuTimer;
class MessageBus;
class Multiplayer;
class PlayStyle;
class Players;
class ScreenManager;
class SongSelection;
class Stages;
class ThemeResources;
class TouchControls;

namespace online {
struct OnlineContext;
}
namespace moneymatch {
struct MoneyMatchContext;
}

namespace together {

struct TogetherContext : SystemSide {
  Players& players;
  PlayStyle& style;
  GameOptions& options;
  Machine& machine;
  ThemeResources& theme;
  Display& display;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  // The song flow's: the clock its sends keep time on, the stage's statistics, the chosen song.
  Clock& clock;
  Stages& stages;
  SongSelection& selection;
  // The session service; a build without it offers no playing together.
  Multiplayer* multiplayer;
  // The screen's menu timer, which the room's own clock stands in for on the options.
  MenuTimer* menu_timer;
  TouchControls* touch;
  // The online account's record: its requests and its records.
  const online::OnlineContext& online;
  // The money-match model's record: the match played here, for a money match's room.
  const moneymatch::MoneyMatchContext& money;

  static TogetherContext For(System& sys);
};

}  // namespace together
}  // namespace qlv
