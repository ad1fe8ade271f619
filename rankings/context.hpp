#pragma once
// What the rankings' pieces use: the platform services they read and tell, the online account's
// record (whose requests and account records every rankings read goes through), and the
// system's own side (core/context.hpp). Made once by the folder's load steps
// (rankings/context.cpp).

#include "core/context.hpp"

namespace qlv {

class Calendar;
class Clock;
class FileSystem;
class PlayStyle;
class Log;
class Machine;
class MessageBus;
class Players;
class ScreenManager;
class SongSelection;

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
  // The online account's record: its requests and its account records.
  const online::OnlineContext& online;

  static RankingsContext For(System& sys);
};

}  // namespace rankings
}  // namespace qlv
