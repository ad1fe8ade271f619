#pragma once
// What the stage's pieces use: the platform services they read and tell and the system's own
// side (core/context.hpp). Made once by the folder's load steps (stage/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Calendar;
class Clock;
class Display;
class EngineInfo;
class FileSystem;
class Gameplay;
class Lights;
class Log;
class MessageBus;
class Music;
class PlayStyle;
class Players;
class Random;
class ScreenManager;
class SongLibrary;
class SongPosition;
class SongSelection;
class ThemeResources;
class Trackpad;

struct StageContext : SystemSide {
  Players& players;
  PlayStyle& style;
  SongSelection& selection;
  SongPosition& position;
  SongLibrary& songs;
  EngineInfo& engine;
  ThemeResources& theme;
  FileSystem& files;
  Display& display;
  Clock& clock;
  Calendar& calendar;
  Random& random;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  Music* music;
  Gameplay* gameplay;
  Lights* lights;
  Trackpad* trackpad;

  static StageContext For(System& sys);
};

}  // namespace qlv
