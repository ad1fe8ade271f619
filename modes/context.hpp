#pragma once
// What the play modes' pieces use: the platform services they read and tell, and the system's
// own side (core/context.hpp). Made once by the folder's load steps (modes/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Clock;
class CourseLibrary;
class Display;
class GameEnvironment;
class GameOptions;
class Gameplay;
class Log;
class Machine;
class MessageBus;
class MusicWheel;
class NoteSkins;
class PlayStyle;
class Players;
class ScreenManager;
class SongLibrary;
class SongPosition;
class SongSelection;
class Stages;
class ThemeResources;
class Workouts;

struct ModesContext : SystemSide {
  Players& players;
  Machine& machine;
  PlayStyle& style;
  Stages& stages;
  SongSelection& selection;
  GameOptions& options;
  SongPosition& position;
  GameEnvironment& env;
  SongLibrary& songs;
  ThemeResources& theme;
  Display& display;
  Clock& clock;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  NoteSkins* noteskins;
  Gameplay* gameplay;
  MusicWheel* wheel;
  CourseLibrary* courses;
  Workouts* workouts;

  static ModesContext For(System& sys);
};

}  // namespace qlv
