#pragma once
// What the library's pieces use: the platform services they read and tell, the online account's
// record (its client headers and its features), and the system's own side (core/context.hpp).
// Made once by the folder's load steps (library/context.cpp).

#include <optional>
#include <string>

#include "core/context.hpp"

namespace qlv {

class Dialogs;
class Display;
class EnginePreferences;
class FileSystem;
class HttpClient;
class LibraryService;
class Log;
class MessageBus;
class NoteSkins;
class OnlineClient;
class PackSources;
class PackageService;
class PlayStyle;
class ScreenManager;
class SongLibrary;
class ThemeResources;
class TouchControls;
struct StageContext;

namespace online {
struct OnlineContext;
}

namespace library {

struct LibraryContext : SystemSide {
  FileSystem& files;
  Display& display;
  MessageBus& messages;
  ScreenManager& screens;
  SongLibrary& songs;
  Log& log;
  ThemeResources& theme;
  EnginePreferences& prefs;
  PlayStyle& style;  // the current game and its styles
  HttpClient* http;
  LibraryService* library;    // the native library service, when this build has it
  OnlineClient* quorlavine;   // the platform's online-service client
  PackageService* packages;   // the native package service, when this build has it
  qlv::NoteSkins* noteskins;  // the engine's noteskins, when it lists them
  TouchControls* touch;       // the native touch service, when there is one
  PackSources* pack_sources;  // the outside pack archive's client, when this build has it
  Dialogs* dialogs;           // the engine's stock dialogs (its text entry), when there are any
  // The online account's record: the client's headers.
  const online::OnlineContext& online;
  // The product's hand-off of the screen the song-reading screen goes on to (`QLV.ReloadThen`).
  std::optional<std::string>& reload_then;
  // The screen the online library returns to, handed over as it opens (`QLV.LibraryBack`).
  std::optional<std::string>& library_back;
  // The record the stage's pieces take (the characters who dance on the 3D stage).
  const StageContext& stage;

  static LibraryContext For(System& sys);
};

}  // namespace library
}  // namespace qlv
