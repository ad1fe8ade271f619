#pragma once
// What the online account's pieces use: the platform services they read and tell, and the
// system's own side (core/context.hpp). Made once by the folder's load steps (online/context.cpp).

#include <optional>
#include <string>

#include "core/context.hpp"

namespace qlv {

class Clock;
class Display;
class EngineInfo;
class EnginePreferences;
class FileSystem;
class HttpClient;
class Log;
class Machine;
class MessageBus;
class Multiplayer;
class OnlineClient;
class Players;
class Profiles;
class ScreenManager;
class SongSelection;
class ThemeResources;
class TouchControls;
class WebSocketClient;

namespace online {

struct OnlineContext : SystemSide {
  Players& players;
  Machine& machine;
  SongSelection& selection;
  EngineInfo& engine;
  ThemeResources& theme;
  FileSystem& files;
  Display& display;
  MessageBus& messages;
  ScreenManager& screens;
  Log& log;
  Clock& clock;
  EnginePreferences& prefs;
  Profiles* profiles;
  TouchControls* touch;
  HttpClient* http;
  WebSocketClient* websockets;
  Multiplayer* multiplayer;
  OnlineClient* quorlavine;  // the platform's client; Quorlavine(system) is the one in force
  // Hand-offs the account page sets as it opens the rankings and the profile manager.
  std::optional<std::string>& rankings_back;
  std::optional<std::string>& profiles_back;

  static OnlineContext For(System& sys);
};

}  // namespace online
}  // namespace qlv
