#pragma once
// What the library's pieces use: the platform services they read and tell, the online account's
// record (its client headers and its features), and the system's own side (core/context.hpp).
// Made once by the folder's load steps (library/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Display;
class FileSystem;
class HttpClient;
class LibraryService;
class Log;
class MessageBus;
class OnlineClient;
class ScreenManager;
class SongLibrary;
class TouchControls;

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
  HttpClient* http;
  LibraryService* library;   // the native library service, when this build has it
  OnlineClient* quorlavine;  // the platform's online-service client
  TouchControls* touch;      // the native touch service, when this build has it
  // The online account's record: the client's headers.
  const online::OnlineContext& online;

  static LibraryContext For(System& sys);
};

}  // namespace library
}  // namespace qlv
