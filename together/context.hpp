#pragma once
// What the play-together pieces use: the platform services they read and tell, and the
// system's own side (core/context.hpp). Made once by the folder's load steps
// (together/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Display;
class GameOptions;
class Log;
class MessageBus;
class Multiplayer;
class PlayStyle;
class Players;
class ScreenManager;
class ThemeResources;

namespace together {

struct TogetherContext : SystemSide {
  Players& players;
  PlayStyle& style;
  GameOptions& options;
  ThemeResources& theme;
  Display& display;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  Multiplayer* multiplayer;

  static TogetherContext For(System& sys);
};

}  // namespace together
}  // namespace qlv
