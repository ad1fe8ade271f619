#pragma once
// What the results' pieces use: the platform services they read and tell and the system's own
// side (core/context.hpp). Made once by the folder's load steps (results/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Calendar;
class CourseLibrary;
class Display;
class EngineInfo;
class EnginePreferences;
class FileSystem;
class Fonts;
class GameOptions;
class Gameplay;
class HighScores;
class Log;
class Machine;
class MenuTimer;
class MessageBus;
class Multiplayer;
class Music;
class NoteSkins;
class OnlineClient;
class PlayStyle;
class Players;
class Profiles;
class Random;
class ScreenManager;
class Screenshots;
class SongLibrary;
class SongSelection;
class Stages;
class ThemeResources;
class TouchControls;

struct ResultsContext : SystemSide {
  EnginePreferences& prefs;
  Players& players;
  Machine& machine;
  PlayStyle& style;
  Stages& stages;
  SongSelection& selection;
  GameOptions& options;
  SongLibrary& songs;
  EngineInfo& engine;
  ThemeResources& theme;
  FileSystem& files;
  Display& display;
  Calendar& calendar;
  Random& random;
  MessageBus& messages;
  ScreenManager& screens;
  Fonts& fonts;
  Log& log;
  Music* music;
  NoteSkins* noteskins;
  Profiles* profiles;
  Gameplay* gameplay;
  TouchControls* touch;
  MenuTimer* menu_timer;
  HighScores* high_scores;
  Screenshots* screenshots;
  CourseLibrary* courses;
  OnlineClient* quorlavine;
  Multiplayer* multiplayer;

  static ResultsContext For(System& sys);
};

}  // namespace qlv
