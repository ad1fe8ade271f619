/*
 * Builds the rows and heading of the room this device has joined, and says what Back does there.
 * Rows are made from a snapshot of the lobby and stage, while their actions call the live session
 * by reference, so the session must outlive the rows. A managed room takes its own shorter path,
 * with the song and settings left to the manager. The small text and stepping functions turn the
 * service's values into what a row shows and into the next value to ask for.
 */
#include "together/room.hpp"

#include <algorithm>
#include <iterator>

#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "online/accounts.hpp"
#include "online/requests.hpp"
#include "online/sign_in.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"

namespace qlv::together {
namespace {

constexpr const char* kSection = "ScreenMultiplayer";

bool SongPhase(const MultiplayerStage& stage) {
  return stage.Phase == "selected" || stage.Phase == "started";
}

std::string DeviceLabel(const TogetherContext& cx, const MultiplayerLobbyDevice& device) {
  // The device's own name is the fallback when no label function answers.
  return cx.functions.call_or(fn::Together::DeviceLabel, device.Name, device);
}

Look::ListRow Info(std::string text, std::string value = {}) {
  Look::ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  row.bright = true;
  return row;
}

// The way to the songs; the list opens on it.
Look::ListRow SongsRow(const TogetherContext& cx, const RoomHooks& hooks, bool may_pick) {
  const std::optional<std::string> screen = SongSelectScreen(cx);
  Look::ListRow row;
  row.key = "songs";
  // Missing players outrank the right to pick: "Set up players" shows even to the device whose
  // turn it is.
  row.text = !screen ? "Set up players" : may_pick ? "Choose a song" : "Go to song selection";
  row.accent = true;
  row.focus = true;
  row.action = [go = hooks.go, screen](std::optional<PlayerNumber>) { go(screen); };
  return row;
}

Look::ListRow AudioOffsetRow(Multiplayer& session) {
  Look::ListRow row;
  row.key = "audio offset";
  row.text = "Audio offset";
  row.value = OffsetText(session.GetAudioOffsetMs());
  // Reads the offset when the key is pressed, not when the row was built, so quick repeated steps
  // add up.
  row.adjust = [&session](int d) { session.SetAudioOffsetMs(session.GetAudioOffsetMs() + d); };
  return row;
}

}  // namespace

std::string PickName(const std::string& mode) {
  if (mode == kPickLeader) return "Leader picks";
  if (mode == kPickTurns) return "Take turns";
  if (mode == kPickRandom) return "Random each song";
  // A mode not known here is shown as the service names it rather than left blank.
  return mode;
}

std::string WaitText(int seconds) {
  if (seconds == 0) return "When everyone is ready";
  return FormatPrintf("After %d seconds", {Value(seconds)});
}

std::string StepPick(const std::string& mode, int delta) {
  const auto begin = std::begin(kPickModes), end = std::end(kPickModes);
  const auto it = std::find_if(begin, end, [&mode](const char* m) { return mode == m; });
  const long n = static_cast<long>(std::size(kPickModes));
  const long at = it == end ? 0 : it - begin;
  // Wraps at both ends. The remainder keeps its sign in C++, hence the added `n`: with three
  // modes, one step back from 0 is (-1 + 3) % 3 = 2. An unknown mode steps from the first.
  return kPickModes[static_cast<std::size_t>(((at + delta) % n + n) % n)];
}

int StepWait(int seconds, int delta) {
  const auto begin = std::begin(kWaitChoices), end = std::end(kWaitChoices);
  const auto it = std::find(begin, end, seconds);
  const long at = it == end ? 0 : it - begin;
  const long last = static_cast<long>(std::size(kWaitChoices)) - 1;
  // Unlike the pick modes this stops at the ends instead of wrapping, so a step below the first
  // choice stays on it. A wait that isn't among the choices steps from the first one.
  return kWaitChoices[static_cast<std::size_t>(std::clamp(at + delta, 0L, last))];
}

std::string PlusMinusMs(double ms) {
  return FormatPrintf("±%.1f ms", {Value(ms)});
}

std::string OffsetText(int ms) {
  return FormatPrintf("%+d ms", {Value(ms)});
}

std::string SyncText(const MultiplayerLobbyDevice& device) {
  if (device.IsLeader) return "Leader";
  // A negative value means no measurement yet. The leader is answered before this, so its own
  // value is never shown.
  if (device.SyncMs < 0) return "syncing…";
  return PlusMinusMs(device.SyncMs);
}

bool Managed(const Multiplayer& session) {
  // Until the service knows whether the room is managed, it is treated as unmanaged.
  return session.IsManaged().value_or(false);
}

bool Arcade(const TogetherContext& cx) {
  return online::ArcadeMode(cx.online);
}

std::optional<std::string> SongSelectScreen(const TogetherContext& cx) {
  return cx.functions.call_or(fn::Together::SongSelectScreen, std::optional<std::string>());
}

std::vector<Look::ListRow> RoomRows(const TogetherContext& cx, Multiplayer& session,
                                    const RoomHooks& hooks) {
  std::vector<Look::ListRow> rows;
  const MultiplayerLobby lobby = session.GetLobby();
  const MultiplayerStage stage = session.GetStage();
  const bool arcade = Arcade(cx);
  // The managed list has no pick mode, start wait, sync test or leave row; BackIn refuses to leave
  // such a room as well.
  if (Managed(session)) {
    for (const MultiplayerLobbyDevice& device : lobby.Devices) {
      Look::ListRow row = Info(DeviceLabel(cx, device), device.IsMe ? "You" : "");
      row.accent = device.IsMe;
      rows.push_back(std::move(row));
    }
    if (SongPhase(stage))
      rows.push_back(Info(stage.Title, "the manager's song"));
    else
      rows.push_back(Info(cx.theme.get_string(kSection, "ManagedWaiting")));
    rows.push_back(SongsRow(cx, hooks, false));
    if (!arcade) rows.push_back(AudioOffsetRow(session));
    return rows;
  }
  for (const MultiplayerLobbyDevice& device : lobby.Devices) {
    std::string tags;
    // Empty tags are skipped, so separators only stand between real ones: "You · Picks the song ·
    // Leader", or just "syncing…" for another device.
    for (const std::string& tag :
         {std::string(device.IsMe ? "You" : ""),
          std::string(device.IsPicker ? "Picks the song" : ""), SyncText(device)})
      if (!tag.empty()) tags += (tags.empty() ? "" : " · ") + tag;
    Look::ListRow row = Info(DeviceLabel(cx, device), tags);
    row.accent = device.IsMe;
    rows.push_back(std::move(row));
  }
  if (SongPhase(stage))
    rows.push_back(Info(stage.Title, FormatPrintf("chosen by %s", {Value(stage.PickerName)})));
  const std::string pick = lobby.Settings.Pick;
  if (session.IsLeader()) {
    Look::ListRow mode;
    mode.key = "song pick";
    mode.text = "Song pick";
    mode.value = PickName(pick);
    // Steps from the mode the row was built with, which is the one the player sees; the start row
    // below does the same with its seconds.
    mode.adjust = [&session, pick](int d) { session.SetPickMode(StepPick(pick, d)); };
    rows.push_back(std::move(mode));
    const int wait = lobby.Settings.WaitSeconds;
    Look::ListRow start;
    start.key = "start songs";
    start.text = "Start songs";
    start.value = WaitText(wait);
    start.adjust = [&session, wait](int d) { session.SetWaitSeconds(StepWait(wait, d)); };
    rows.push_back(std::move(start));
  } else {
    // The same key as the leader's row, so the row keeps its identity when the leader changes, but
    // without `adjust` it can't be altered.
    Look::ListRow mode = Info("Song pick", PickName(pick));
    mode.key = "song pick";
    rows.push_back(std::move(mode));
  }
  rows.push_back(SongsRow(cx, hooks, session.CanPickSong()));
  // Only the host can start the test, and not in arcade mode; being the leader isn't what counts
  // here.
  if (session.GetRole() == "host" && !arcade) {
    Look::ListRow sync;
    sync.key = "sync test";
    sync.text = "Sync test";
    sync.value = "every device clicks on the same beat";
    sync.action = [&session, clear = hooks.clear_message](std::optional<PlayerNumber>) {
      // The old message is cleared before the session is called, so a message that call brings
      // isn't wiped.
      clear();
      session.StartSyncTest();
    };
    rows.push_back(std::move(sync));
  }
  if (!arcade) rows.push_back(AudioOffsetRow(session));
  Look::ListRow leave;
  leave.key = "leave";
  leave.text = "Leave the room";
  leave.action = [&session, clear = hooks.clear_message](std::optional<PlayerNumber>) {
    clear();
    session.Leave();
  };
  rows.push_back(std::move(leave));
  return rows;
}

BackDoes BackIn(const Multiplayer* session) {
  if (!session || !session->IsActive()) return BackDoes::TitleMenu;
  // Joining can be cancelled even if the room is managed; the refusal starts only once the device
  // is in.
  if (session->GetState() != "connecting" && Managed(*session)) return BackDoes::Refuse;
  return BackDoes::Leave;
}

void GoOn(const TogetherContext& cx, const std::optional<std::string>& screen) {
  if (screen)
    cx.screens.go_to(*screen);
  else
    cx.screens.go_next();
}

std::string SiteAddress(const TogetherContext& cx) {
  const std::string server = online::Server(cx.online);
  return online::ShortUrl(server.empty() ? std::string(online::kDefaultServer) : server);
}

Heading RoomHeading(const TogetherContext& cx, const Multiplayer& session, bool joining_online) {
  const MultiplayerLobby lobby = session.GetLobby();
  const bool managed = Managed(session);
  Heading h;
  h.title = Look::Capitals(lobby.SessionName.empty() ? "Your room" : lobby.SessionName);
  // Before any device is listed, the caller's word on how it is joining decides. After that a
  // device with Id 0 marks a local room, and its absence an online one.
  const bool local = lobby.Devices.empty()
                         ? !joining_online
                         : std::any_of(lobby.Devices.begin(), lobby.Devices.end(),
                                       [](const MultiplayerLobbyDevice& d) { return d.Id == 0; });
  h.line = managed ? cx.theme.get_string(kSection, "ManagedLobby")
           : local ? std::string("Local room on this network")
                   : "Online room on " + SiteAddress(cx);
  // Only a client shows the clock's state, with the uncertainty as its figure, such as "in sync
  // ±1.5 ms".
  if (session.GetRole() == "client") {
    const MultiplayerClockStatus clock = session.GetClockStatus();
    h.line += "   ·   " + (clock.Synced ? "in sync " + PlusMinusMs(clock.UncertaintyMs)
                                        : std::string("syncing…"));
  }
  // True when RoomRows offers something to change: the audio offset outside arcade mode, or the
  // leader's settings in an unmanaged room. An arcade client that isn't the leader gets no hint
  // about changing.
  const bool adjustable = !Arcade(cx) || (!managed && session.IsLeader());
  if (managed) {
    h.hints = adjustable ? "START CHOOSE • ← → CHANGE • THE MANAGER STARTS EVERY SONG"
                         : "START CHOOSE • THE MANAGER STARTS EVERY SONG";
    h.touch = "THE MANAGER STARTS EVERY SONG • TAP TO CHOOSE";
  } else if (adjustable) {
    h.hints = "START CHOOSE • ← → CHANGE • BACK LEAVE THE ROOM";
    h.touch = "TAP TO CHOOSE • TAP EITHER SIDE OF A SETTING TO CHANGE IT";
  } else {
    h.hints = "START CHOOSE • BACK LEAVE THE ROOM";
    h.touch = "TAP TO CHOOSE";
  }
  return h;
}

}  // namespace qlv::together
