#pragma once
// What the play links' pieces use: the platform services they read and tell, the system's own
// side (core/context.hpp) and the stage's record, for the stage's pieces they call. Made once by
// the folder's load steps (playlinks/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Clock;
class Display;
class EmbedHost;
class EnginePreferences;
class FileSystem;
class GameEnvironment;
class GameOptions;
class Log;
class Machine;
class MessageBus;
class MusicWheel;
class NoteSkins;
class OnlineClient;
class OtherGamesService;
class PackageService;
class PlayLinkService;
class PlayStyle;
class Players;
class ScreenManager;
class SongSelection;
struct StageContext;
class ThemeResources;
class TouchControls;

namespace playlinks {

struct PlayLinksContext : SystemSide {
  EnginePreferences& prefs;
  Players& players;
  Machine& machine;
  PlayStyle& style;
  SongSelection& selection;
  GameOptions& options;
  GameEnvironment& env;
  ThemeResources& theme;
  FileSystem& files;
  Display& display;
  Clock& clock;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  NoteSkins* noteskins;
  TouchControls* touch;
  OnlineClient* quorlavine;
  PlayLinkService* playlinks;
  EmbedHost* embed;
  MusicWheel* wheel;
  OtherGamesService* othergames;
  PackageService* packages;  // the native package service, when this build has it
  // The record the stage's pieces take (the dancers' character).
  const StageContext& stage;

  static PlayLinksContext For(System& sys);
};

}  // namespace playlinks
}  // namespace qlv
