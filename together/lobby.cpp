/*
 * Runs the Play Together screen, where players browse, host, join and sit in rooms, a money
 * match's room included. One Lobby object rebuilds the list's rows and the heading from the live
 * multiplayer state at every Refresh, which broadcasts, a half-second loop and finished requests
 * set off. Row actions start hosting or joining, and the outcome shows up through later state, not
 * through a return value. Build has to run before Enter, which needs the frames Build stores. A
 * way off the screen sets leaving_ first, and the later work checks that flag.
 */
#include "together/lobby.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/screen_flow.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "look/titles.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/subtitle.hpp"
#include "moneymatch/words.hpp"
#include "online/accounts.hpp"
#include "online/requests.hpp"
#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "together/context.hpp"
#include "together/match_room.hpp"
#include "together/online_rooms.hpp"
#include "together/room.hpp"

namespace qlv::together {
namespace {

constexpr double kRedrawSeconds = 0.5;
constexpr double kRoomsSeconds = 10;
// Sending the players on to song selection: first as the screen comes on, then after each news
// of the match or the room.
constexpr double kForwardFirst = 2.5;
constexpr double kForwardAfterNews = 0.6;
constexpr const char* kAccountScreen = "ScreenQuorlavine";
constexpr const char* kBrowseHints = "↑ ↓ CHOOSE • START JOIN OR HOST • BACK MAIN MENU";
constexpr const char* kBrowseTouch = "TAP A ROOM TO JOIN IT, OR HOST YOUR OWN • DRAG TO SCROLL";

// What the service itself said of a failed request; nothing when no answer came at all (the
// transport's own words, addresses and ports, are not the player's to read).
std::optional<std::string> ServiceWords(const std::optional<ApiError>& error, int status) {
  // A status of 0 or less counts as no answer: status 0 with a message gives nothing, while 503
  // with a message gives that message. Both callers put a line of their own in place of nothing.
  if (status <= 0 || !error || error->message.empty()) return std::nullopt;
  return error->message;
}

Look::RowTag LocalTag() {
  return {"LOCAL", Look::Colors.Cyan};
}
Look::RowTag OnlineTag() {
  return {"ONLINE", Look::Colors.Magenta};
}

// A row that only tells something: it is marked info and given no action.
Look::ListRow InfoRow(std::string text, std::optional<Look::RowTag> tag = std::nullopt,
                      bool warn = false) {
  Look::ListRow row;
  row.text = std::move(text);
  row.info = true;
  row.bright = true;
  row.warn = warn;
  row.tag = std::move(tag);
  return row;
}

// The line shown above the other rows. A bare Message is not a warning, but Say makes it one
// unless told otherwise; only the sync test's text passes false.
struct Message {
  std::string text;
  bool warn = false;
};

// The screen while it is up. Every handler, answer and timer does nothing once it is leaving.
class Lobby : public std::enable_shared_from_this<Lobby> {
 public:
  explicit Lobby(const TogetherContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  std::vector<Look::ListRow> Rows();
  void BrowseRows(std::vector<Look::ListRow>& rows, Multiplayer& mp);
  void Refresh();
  void DrawHeading();
  void Back();
  void GoTo(const std::optional<std::string>& screen);
  // Stores the text without redrawing. Handlers call Refresh after it; a row action that doesn't
  // is covered by the half-second redraw.
  void Say(std::string text, bool warn = true) { message_ = Message{std::move(text), warn}; }
  void HostLocal(Multiplayer& mp);
  void HostOnline(const online::Record& account);
  void JoinFound(const MultiplayerFoundSession& session);
  void JoinOnline(const PlayRoom& room, const online::Record& account);
  void AskRooms();
  void FollowManaged();
  void StateChanged();
  // The money match's room.
  bool MatchLost(bool online_only);
  void ToCard();
  void AskToLeave();
  void Forward();
  void WaitToForward(double seconds);
  void MatchChanged();
  bool MatchDropped() const;
  bool LanOffered() const { return online::LanAvailable(cx_.online); }
  // Off only when local play is offered and the platform says so outright; an unknown answer
  // counts as on.
  bool NetworkOff() const {
    return LanOffered() && cx_.multiplayer && cx_.multiplayer->IsLocalNetworkOff().value_or(false);
  }
  Availability Online() const { return AvailabilityOf(cx_, profiles_); }
  std::string Username(const online::Record& account) const {
    return account ? account->player.username : std::string();
  }

  const TogetherContext& cx_;
  // Goes from false to true once, in GoTo, ToCard, AskToLeave or Exit, and nothing here sets it
  // back.
  bool leaving_ = false;
  std::vector<PlayRoom> rooms_;
  // asking_ and opening_ each hold back a second request of their kind while one is out, so both
  // the done and the cancelled callback must clear them. answered_ stays true after the first
  // reply, good or bad, and turns "Looking for online rooms…" into "No online rooms open right
  // now".
  bool asking_ = false, answered_ = false, opening_ = false;
  // Why the last room list failed; the next good list clears it.
  std::optional<std::string> failure_;
  // Set once a join call has been accepted, for the joining row and heading; Rows clears it when
  // the role is back to "none".
  std::optional<std::string> joining_name_;
  // Whether the last accepted join was online; it outlasts the connecting state because
  // RoomHeading is given it inside the room.
  bool joining_online_ = false;
  std::optional<Message> message_;
  // Identity of the row last focused, kept because Refresh must know whether the cursor was on
  // "open settings" after that row is gone.
  std::string cursor_key_;
  // The value at the previous Refresh, so that the moment the network comes back can be noticed.
  bool network_off_ = false;
  // Scanned once in Build and handed to each Online() call, so the frequent redraws don't scan
  // again.
  std::vector<online::LinkedProfileEntry> profiles_;
  // These raw pointers look into the frame tree that Build returns and hands over; the Lobby
  // doesn't own them.
  scene::Frame* list_ = nullptr;
  scene::Frame* title_ = nullptr;
  scene::Frame* match_title_ = nullptr;
  scene::Text* line_ = nullptr;
  scene::Frame* hints_ = nullptr;
  std::shared_ptr<moneymatch::SubtitleStrip> terms_;
  scene::Frame* forwarding_ = nullptr;
  scene::Timer forward_;
  // Empty until the first DrawHeading, so that one always broadcasts, whichever header it finds.
  std::optional<bool> header_match_;
};

// Builds the frame tree and hooks up the handlers. The Lobby must already be held by a shared_ptr:
// otherwise weak_from_this gives an empty pointer and the handlers that lock it would do nothing.
std::unique_ptr<scene::Frame> Lobby::Build() {
  profiles_ = online::ScanProfiles(cx_.online);
  const double W = cx_.display.width(), H = cx_.display.height();
  const bool portrait = H > W;
  const double title_y = portrait ? 76 : 58;
  const double line_y = title_y + 30;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayTogether"));
  std::weak_ptr<Lobby> weak = weak_from_this();
  // Wraps a member function as a handler. The weak pointer keeps the tree from holding the Lobby
  // alive, and the lock keeps it alive for the length of the call.
  const auto with = [weak](void (Lobby::*fn)()) {
    return [weak, fn](scene::Actor&) {
      if (const std::shared_ptr<Lobby> live = weak.lock()) ((*live).*fn)();
    };
  };

  Look::RowsArgs args;
  args.rows = [weak] {
    const std::shared_ptr<Lobby> live = weak.lock();
    return live ? live->Rows() : std::vector<Look::ListRow>();
  };
  args.back = [weak](std::optional<PlayerNumber>) {
    if (const std::shared_ptr<Lobby> live = weak.lock()) live->Back();
  };
  // Upright this is 76 + 30 + 56 = 162, otherwise 58 + 30 + 56 = 144, which leaves the title and
  // the line under it clear above the list.
  args.top = line_y + 56;
  args.count = portrait ? 18 : 12;
  args.ready = [this](scene::Frame& list) { list_ = &list; };
  args.on_focus = [weak](const Look::ListRow& row) {
    if (const std::shared_ptr<Lobby> live = weak.lock()) live->cursor_key_ = Look::Identity(row);
  };
  root->add(Look::MakeRowsList(cx_.system, std::move(args)));

  title_ = &root->add(Look::GlowText({.font = Look::Fonts.Display32,
                                      .text = "PLAY TOGETHER",
                                      .color = Look::Colors.Text,
                                      .glow = Look::Colors.Magenta,
                                      .maxwidth = W - 240,
                                      .Name = "Title"})
                          .xy(W / 2, title_y));
  // Sits on the same spot as the plain title but glows gold; DrawHeading shows one of the two at a
  // time.
  match_title_ = &root->add(Look::GlowText({.font = Look::Fonts.Display32,
                                            .color = Look::Colors.Text,
                                            .glow = Look::Colors.Gold,
                                            .maxwidth = W - 240,
                                            .Name = "MatchTitle"})
                                .xy(W / 2, title_y)
                                .visible(false));
  // The width limit is divided by the zoom to make up for the scaling: at W = 1280 it is 1040 /
  // 0.9, about 1156, which drawn at 0.9 comes to 1040 again.
  line_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                         .name("SubLine")
                         .xy(W / 2, line_y)
                         .zoom(0.9)
                         .maxwidth((W - 240) / 0.9)
                         .diffuse(Look::Colors.Dim));
  hints_ = &root->add(Look::Hints(cx_.system, {.text = kBrowseHints, .touch = kBrowseTouch}));
  auto [terms_root, terms] =
      Look::Widget::Mount<moneymatch::SubtitleStrip>(cx_.system, "Terms", W, line_y);
  terms_ = terms;
  root->add(std::move(terms_root));

  // The redraw loop, and the rooms loop on an object of its own so its waits hold up nothing.
  root->every(kRedrawSeconds, with(&Lobby::Refresh));
  root->add(scene::Frame::make().name("RoomsLoop")).every(kRoomsSeconds, with(&Lobby::AskRooms));
  // The money match's forwarding, on an object of its own so the redraws go on.
  forwarding_ = &root->add(scene::Frame::make().name("ForwardLoop"));

  for (const char* name : {kMultiplayerSessionsChanged, kMultiplayerPickerChanged,
                           kMultiplayerResults, kMachineChanged})
    root->on(name, with(&Lobby::Refresh));
  // Redraws for any room, but starts the wait towards song selection only in a money match's room.
  root->on(kMultiplayerLobbyChanged, [weak](scene::Actor&) {
    const std::shared_ptr<Lobby> live = weak.lock();
    if (!live) return;
    live->Refresh();
    if (InMatchRoom(live->cx_)) live->WaitToForward(kForwardAfterNews);
  });
  root->on(moneymatch::kMoneyMatchChanged, with(&Lobby::MatchChanged));
  root->on(kMultiplayerStateChanged, with(&Lobby::StateChanged));
  root->on(kQuorlavineChanged, [weak](scene::Actor&) {
    if (const std::shared_ptr<Lobby> live = weak.lock()) {
      live->AskRooms();
      live->Refresh();
    }
  });
  root->on(kMultiplayerError, [weak](scene::Actor&) {
    const std::shared_ptr<Lobby> live = weak.lock();
    // With an online match dropped or out of its room, the error is neither stored nor drawn.
    if (!live || !live->cx_.multiplayer || live->MatchDropped()) return;
    live->Say(live->cx_.multiplayer->GetLastError());
    live->Refresh();
  });
  root->on(kMultiplayerSongSelected, [weak](scene::Actor&) {
    if (const std::shared_ptr<Lobby> live = weak.lock()) {
      live->FollowManaged();
      live->Refresh();
    }
  });
  root->on(kMultiplayerPickerBrowsing, with(&Lobby::FollowManaged));
  root->on(kMultiplayerSyncTest, [weak](scene::Actor&) {
    const std::shared_ptr<Lobby> live = weak.lock();
    if (!live) return;
    std::string text = "Listen: every device clicks on the same beat.";
    // In arcade mode the advice to change the offset is left out and only the listening line
    // shows.
    if (!Arcade(live->cx_)) text += " Change Audio offset until they sound as one.";
    live->Say(std::move(text), false);
    live->Refresh();
  });
  return root;
}

// A lost match goes straight to its card, before browsing is switched on or rooms are asked for.
// Otherwise network_off_ is filled in before the first Refresh, which compares against it, and the
// forwarding wait starts last on the frame Build made.
void Lobby::Enter() {
  if (MatchLost(true)) return ToCard();
  if (cx_.multiplayer) cx_.multiplayer->SetBrowsing(LanOffered());
  network_off_ = NetworkOff();
  AskRooms();
  Refresh();
  WaitToForward(kForwardFirst);
}

// leaving_ is set before browsing stops, so a change that this sets off finds the screen already
// closing.
void Lobby::Exit() {
  leaving_ = true;
  if (cx_.multiplayer) cx_.multiplayer->SetBrowsing(false);
}

// Picks one set of rows by state, in this order: no multiplayer at all, a money match's room,
// browsing, joining, then an ordinary room. A stored message goes on top whichever it is.
std::vector<Look::ListRow> Lobby::Rows() {
  std::vector<Look::ListRow> rows;
  if (message_) rows.push_back(InfoRow(message_->text, std::nullopt, message_->warn));
  Multiplayer* mp = cx_.multiplayer;
  if (!mp) {
    rows.push_back(InfoRow("Playing together isn't in this version of Quorlavine"));
    Look::ListRow back;
    back.text = "Back";
    // The keep capture holds the Lobby for as long as the action exists, so the raw this stays
    // valid; the other row actions that use this do the same.
    back.action = [this, keep = shared_from_this()](std::optional<PlayerNumber>) {
      GoTo(cx_.branch.ask("TitleMenu"));
    };
    rows.push_back(std::move(back));
    return rows;
  }
  const bool match = InMatchRoom(cx_);
  // While the match's room is still connecting, the code falls through to the joining rows with
  // their Cancel, unless the player is already out of that room.
  if (match && (OutOfMatchRoom(cx_) || mp->GetState() != "connecting")) {
    MatchRoomHooks hooks;
    hooks.go = [this, keep = shared_from_this()](const std::optional<std::string>& screen) {
      GoTo(screen);
    };
    hooks.leave = [this, keep = shared_from_this()] { AskToLeave(); };
    for (Look::ListRow& row : MatchRoomRows(cx_, *mp, hooks)) rows.push_back(std::move(row));
    return rows;
  }
  if (mp->GetRole() == "none") {
    joining_name_.reset();
    BrowseRows(rows, *mp);
    return rows;
  }
  if (mp->GetState() == "connecting") {
    rows.push_back(InfoRow(joining_name_ ? "Joining " + *joining_name_ + "…" : "Joining…"));
    Look::ListRow cancel;
    cancel.text = "Cancel";
    cancel.action = [mp](std::optional<PlayerNumber>) { mp->Leave(); };
    rows.push_back(std::move(cancel));
    return rows;
  }
  RoomHooks hooks;
  hooks.clear_message = [this, keep = shared_from_this()] { message_.reset(); };
  hooks.go = [this, keep = shared_from_this()](const std::optional<std::string>& screen) {
    GoTo(screen);
  };
  for (Look::ListRow& row : RoomRows(cx_, *mp, hooks)) rows.push_back(std::move(row));
  return rows;
}

// Fills the browsing list: ways to host first, then local rooms, online rooms, status lines and
// Back. With Local Network off, a row to open the settings takes the place of local hosting, and
// the local rooms and search lines are left out.
void Lobby::BrowseRows(std::vector<Look::ListRow>& rows, Multiplayer& mp) {
  const bool lan = LanOffered();
  const bool off = NetworkOff();
  const bool local = lan && !off;
  if (lan && off) {
    rows.push_back(InfoRow("Local Network is off for Quorlavine", LocalTag(), true));
    Look::ListRow open;
    open.text = "Open Settings";
    open.value = "to find rooms on this network";
    // Refresh compares the cursor's key with this exact text, so the two must change together.
    open.key = "open settings";
    open.accent = open.focus = true;
    open.action = [&mp](std::optional<PlayerNumber>) { (void)mp.OpenLocalNetworkSettings(); };
    rows.push_back(std::move(open));
  } else if (lan) {
    Look::ListRow host;
    host.text = "Host a local room";
    host.value = "players on this network join";
    host.tag = LocalTag();
    host.key = "host local";
    host.accent = host.focus = true;
    host.action = [this, &mp, keep = shared_from_this()](std::optional<PlayerNumber>) {
      HostLocal(mp);
    };
    rows.push_back(std::move(host));
  }
  const Availability online = Online();
  const bool ready = online.state == OnlineRooms::Ready;
  // None shows no row at all. Ready hosts, Link leads to the account screen, and the other states
  // only inform, with Update marked as a warning.
  if (online.state != OnlineRooms::None) {
    Look::ListRow host;
    host.text = "Host an online room";
    host.value = AvailabilityValue(online.state, opening_);
    host.tag = OnlineTag();
    host.key = "host online";
    host.warn = online.state == OnlineRooms::Update;
    host.accent = ready;
    if (ready)
      host.action = [this, keep = shared_from_this(), account = online.account](
                        std::optional<PlayerNumber>) { HostOnline(account); };
    else if (online.state == OnlineRooms::Link)
      host.action = [this, keep = shared_from_this()](std::optional<PlayerNumber>) {
        GoTo(std::string(kAccountScreen));
      };
    else
      host.info = true;
    rows.push_back(std::move(host));
  }
  std::vector<MultiplayerFoundSession> found;
  if (local) found = mp.GetFoundSessions();
  for (const MultiplayerFoundSession& session : found) {
    Look::ListRow row;
    row.text = session.Name;
    row.tag = LocalTag();
    row.key = "local " + session.Key;
    // The host's device is named only when it differs from the room: a room "Den" on device "Den"
    // reads "2 of 8 devices", while a room "Friday" on it reads "Den · 2 of 8 devices".
    row.value =
        (session.HostDevice == session.Name ? std::string() : session.HostDevice + " · ") +
        FormatPrintf("%d of %d devices", {Value(session.Devices), Value(session.MaxDevices)});
    // A room that can't be joined stays listed but dimmed; choosing it makes JoinFound say why.
    row.dim = !session.Compatible;
    row.action = [this, session, keep = shared_from_this()](std::optional<PlayerNumber>) {
      JoinFound(session);
    };
    rows.push_back(std::move(row));
  }
  bool shown_online = false;
  if (ready)
    for (const PlayRoom& room : rooms_) {
      // Empty rooms are hidden here but stay in rooms_, where HostOnline looks for the player's
      // own one to use again. If only empty rooms came back, shown_online stays false and the "no
      // rooms" line appears.
      if (room.devices <= 0) continue;
      shown_online = true;
      Look::ListRow row;
      row.text = room.name;
      row.tag = OnlineTag();
      row.key = "online " + room.code;
      row.value = RoomValue(room, Username(online.account));
      row.action = [this, keep = shared_from_this(), room, account = online.account](
                       std::optional<PlayerNumber>) { JoinOnline(room, account); };
      rows.push_back(std::move(row));
    }
  if (local && found.empty())
    rows.push_back(InfoRow("Looking for rooms on this network…", LocalTag()));
  if (local)
    if (std::string error = mp.GetDiscoveryError(); !error.empty())
      rows.push_back(InfoRow(std::move(error), std::nullopt, true));
  // A failed request shows its reason instead of claiming there are no rooms; before the first
  // reply the line says the search is still on.
  if (ready && !shown_online) {
    if (failure_)
      rows.push_back(InfoRow(*failure_, OnlineTag(), true));
    else
      rows.push_back(InfoRow(
          answered_ ? "No online rooms open right now" : "Looking for online rooms…", OnlineTag()));
  }
  Look::ListRow back;
  back.text = "Back";
  back.action = [this, keep = shared_from_this()](std::optional<PlayerNumber>) {
    GoTo(cx_.branch.ask("TitleMenu"));
  };
  rows.push_back(std::move(back));
}

// Redraws the list and then the heading. It does nothing once leaving or before the list has
// reported itself ready.
void Lobby::Refresh() {
  if (leaving_ || !list_) return;
  const bool off = NetworkOff();
  // When the network comes back the "Open Settings" row disappears, so a cursor that stood on it
  // gets Focus instead of a plain Refresh. The old value has to be read here, before it is
  // overwritten below.
  if (network_off_ && !off && cursor_key_ == "open settings")
    list_->playcommand("Focus");
  else
    list_->playcommand("Refresh");
  network_off_ = off;
  DrawHeading();
}

// Works out the title, line, hints and terms for the current state; the starting values stand when
// there is no multiplayer.
void Lobby::DrawHeading() {
  std::string title = "PLAY TOGETHER", line, hints = kBrowseHints, touch = kBrowseTouch, terms;
  bool match_known = false;
  if (Multiplayer* mp = cx_.multiplayer; mp && InMatchRoom(cx_)) {
    const MatchHeading h = MatchRoomHeading(cx_, *mp);
    // Until the match is known, and once connecting is over, the title and line come from the
    // ordinary room heading; the terms and hints still come from the match.
    if (h.known || mp->GetState() == "connecting") {
      title = h.title;
    } else {
      const Heading room = RoomHeading(cx_, *mp, true);
      title = room.title;
      line = room.line;
    }
    terms = h.terms;
    hints = h.hints;
    touch = h.touch;
    match_known = h.known;
  } else if (Multiplayer* mp = cx_.multiplayer) {
    if (mp->GetRole() == "none") {
      title = "JOIN OR HOST A ROOM";
      line = "This device: " + mp->GetDeviceName().value_or("");
      const Availability online = Online();
      if (online.state == OnlineRooms::Ready)
        line += "   ·   online as " + online::AccountName(online.account.get()).value_or("you");
    } else if (mp->GetState() == "connecting") {
      title = "JOINING";
      line = joining_name_.value_or("");
      hints = "START CHOOSE • BACK STOP JOINING";
      touch = "TAP CANCEL TO STOP JOINING";
    } else {
      const Heading h = RoomHeading(cx_, *mp, joining_online_);
      title = h.title;
      line = h.line;
      hints = h.hints;
      touch = h.touch;
    }
  }
  title_->visible(!match_known);
  match_title_->visible(match_known);
  (match_known ? match_title_ : title_)->playcommand("SetText", Look::SetTextParams(title));
  line_->settext(line);
  // Set only on a change, since this runs at least twice a second while the screen is up.
  if (terms != terms_->text()) terms_->SetText(terms);
  // The header messages go out only when the answer flips, not at each redraw.
  if (header_match_ != match_known) {
    header_match_ = match_known;
    if (match_known) {
      Value params = Value::table();
      params.as_table().set("Text",
                            Value(cx_.theme.get_string(moneymatch::kStrings, "RoomHeader")));
      cx_.messages.broadcast("SetHeaderText", params);
    } else {
      cx_.messages.broadcast("ResetHeaderText");
    }
  }
  hints_->playcommand("SetText", Look::SetTextParams(Look::TouchFirst(cx_.system) ? touch : hints));
}

// In a match's room, Back leads to the match's card if the player is already out of it, or else to
// the forfeit question. A match room still connecting is treated like any other join, through
// BackIn.
void Lobby::Back() {
  if (leaving_) return;
  if (cx_.multiplayer && InMatchRoom(cx_) &&
      (OutOfMatchRoom(cx_) || cx_.multiplayer->GetState() != "connecting")) {
    PlayCommonSound("cancel");
    if (OutOfMatchRoom(cx_)) return ToCard();
    return AskToLeave();
  }
  switch (BackIn(cx_.multiplayer)) {
    case BackDoes::Refuse:
      PlayCommonSound("invalid");
      return;
    // Leaves the room but not the screen: the redraw then shows whatever state the session is in.
    case BackDoes::Leave:
      message_.reset();
      cx_.multiplayer->Leave();
      Refresh();
      return;
    case BackDoes::TitleMenu:
      GoTo(cx_.branch.ask("TitleMenu"));
      return;
  }
}

// The flag goes up before GoOn, so a second press or a handler set off by the move can't start
// another.
void Lobby::GoTo(const std::optional<std::string>& screen) {
  if (leaving_) return;
  leaving_ = true;
  GoOn(cx_, screen);
}

// The device's name becomes the room's name, or an empty string if it has none.
void Lobby::HostLocal(Multiplayer& mp) {
  message_.reset();
  if (!mp.Host(mp.GetDeviceName().value_or(""))) Say(mp.GetLastError());
}

// Opens a room on the service and joins it when the answer comes. A null account or a request
// already out makes it do nothing.
void Lobby::HostOnline(const online::Record& account) {
  if (opening_ || !account) return;
  message_.reset();
  // An empty room the player already has in the last list is joined again instead of opening
  // another.
  if (const PlayRoom* own = OwnEmptyRoom(rooms_, Username(account))) {
    JoinOnline(*own, account);
    return;
  }
  opening_ = true;
  std::weak_ptr<Lobby> weak = weak_from_this();
  online::RequestArgs args;
  args.method = "POST";
  args.path = "play/rooms";
  args.body = nlohmann::json{{"name", NewRoomName(online::AccountName(account.get()))}};
  args.account = account;
  args.done = [weak, account](bool ok, const nlohmann::json& data,
                              const std::optional<ApiError>& error, int status, const HttpHeaders&,
                              const std::optional<nlohmann::json>&) {
    const std::shared_ptr<Lobby> live = weak.lock();
    if (!live) return;
    // Cleared before the checks below, which can return early; otherwise hosting would stay
    // blocked.
    live->opening_ = false;
    Multiplayer* mp = live->cx_.multiplayer;
    // The player may have left the screen or joined something else during the wait, and then the
    // new room is not joined.
    if (live->leaving_ || !mp || mp->GetRole() != "none") return;
    std::optional<PlayRoom> room;
    // A good status with data that can't be read as a room leaves this empty and ends in the same
    // message as a failure.
    if (ok) room = ReadRoom(data, online::Api(live->cx_.online, ""), live->cx_.log);
    if (room)
      live->JoinOnline(*room, account);
    else
      live->Say(ServiceWords(error, status).value_or("Couldn't open a room."));
    live->Refresh();
  };
  args.cancelled = [weak] {
    if (const std::shared_ptr<Lobby> live = weak.lock()) live->opening_ = false;
  };
  online::Request(cx_.online, std::move(args));
}

void Lobby::JoinFound(const MultiplayerFoundSession& session) {
  message_.reset();
  if (!session.Compatible) {
    Say("That room runs a different version of Quorlavine.");
    return;
  }
  // Used without a check because the rows leading here are built only when multiplayer is present.
  Multiplayer& mp = *cx_.multiplayer;
  if (mp.JoinFound(session.Key)) {
    joining_name_ = session.Name;
    joining_online_ = false;
  } else {
    Say(mp.GetLastError());
  }
}

// The account must not be null, since its token is read straight away; HostOnline returns early
// without one.
void Lobby::JoinOnline(const PlayRoom& room, const online::Record& account) {
  message_.reset();
  Multiplayer& mp = *cx_.multiplayer;
  // No answer from JoinUrl counts as a refusal, so the joining name is set only on a clear yes.
  if (mp.JoinUrl(room.url, account->token).value_or(false)) {
    joining_name_ = room.name;
    joining_online_ = true;
  } else {
    Say(mp.GetLastError());
  }
}

// Asks for the list of online rooms, one request at a time and only while in no room with online
// play ready. The ten-second loop, Enter, account news and a return to no room all call it.
void Lobby::AskRooms() {
  Multiplayer* mp = cx_.multiplayer;
  if (!mp || asking_ || leaving_ || mp->GetRole() != "none") return;
  const Availability online = Online();
  if (online.state != OnlineRooms::Ready) return;
  asking_ = true;
  std::weak_ptr<Lobby> weak = weak_from_this();
  online::RequestArgs args;
  args.path = "play/rooms";
  args.account = online.account;
  args.done = [weak](bool ok, const nlohmann::json& data, const std::optional<ApiError>& error,
                     int status, const HttpHeaders&, const std::optional<nlohmann::json>&) {
    const std::shared_ptr<Lobby> live = weak.lock();
    if (!live) return;
    live->asking_ = false;
    if (ok) {
      live->rooms_ = ReadRooms(data, online::Api(live->cx_.online, ""), live->cx_.log);
      live->failure_.reset();
    } else {
      // The old rooms are dropped on failure, so the list doesn't go on offering rooms the service
      // no longer confirms.
      live->rooms_.clear();
      live->failure_ =
          ServiceWords(error, status).value_or(SiteAddress(live->cx_) + " didn't answer.");
    }
    live->answered_ = true;
    live->Refresh();
  };
  args.cancelled = [weak] {
    if (const std::shared_ptr<Lobby> live = weak.lock()) live->asking_ = false;
  };
  online::Request(cx_.online, std::move(args));
}

// In a managed session, moves this device on to song selection; if no screen is named, it stays
// here.
void Lobby::FollowManaged() {
  Multiplayer* mp = cx_.multiplayer;
  if (leaving_ || !mp || !Managed(*mp)) return;
  if (std::optional<std::string> screen = SongSelectScreen(cx_)) GoTo(screen);
}

// The money match hears of the change before the checks, which read its state. A player already
// out of the match's room only gets a redraw, while a lost match goes to its card.
void Lobby::StateChanged() {
  Multiplayer* mp = cx_.multiplayer;
  if (!mp) return;
  moneymatch::RoomChanged(cx_.money);
  if (OutOfMatchRoom(cx_)) return Refresh();
  if (MatchLost(true)) return ToCard();
  // Back in no room, the list is asked for at once instead of waiting up to ten seconds for the
  // loop.
  if (mp->GetRole() == "none") AskRooms();
  // A new state can bring wholly different rows, so the list is told to focus afresh before the
  // redraw.
  if (!leaving_ && list_) list_->playcommand("Focus");
  Refresh();
}

// False once leaving, so a lost match can't start a second move.
bool Lobby::MatchLost(bool online_only) {
  return !leaving_ && MatchRoomLost(cx_, online_only);
}

// True only for a current online match that is marked dropped or whose room the player is out of;
// with no match it is false.
bool Lobby::MatchDropped() const {
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx_.money).current;
  return c && c->mode == moneymatch::MatchMode::Online && (c->dropped || OutOfMatchRoom(cx_));
}

// The match's card on the matches screen, its way back song selection or the title menu.
void Lobby::ToCard() {
  if (leaving_) return;
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx_.money).current;
  // With no current match there is no card to open: the screen stays up and leaving_ stays false.
  if (!c) return;
  leaving_ = true;
  moneymatch::Open(cx_.money, AfterMatchRoom(cx_), c->id);
}

// The forfeit question on the matches screen; keeping on playing there comes back here.
void Lobby::AskToLeave() {
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx_.money).current;
  if (leaving_ || !c) return;
  // The hand-off is filled in before Open, so the matches screen can find where the question came
  // from and where to go after the room.
  moneymatch::MoneyMatchHandOff& h = moneymatch::HandOffOf(cx_.money);
  h.leave_from = kLobbyScreen;
  h.after_room = AfterMatchRoom(cx_);
  leaving_ = true;
  moneymatch::Open(cx_.money, kLobbyScreen, c->id, moneymatch::OpenMode::Leave);
}

// Runs on the frame made in Build, so it can't be called earlier. The timer holds the Lobby
// weakly, and Forward looks at the state afresh when the time is up.
void Lobby::WaitToForward(double seconds) {
  std::weak_ptr<Lobby> weak = weak_from_this();
  forward_ = forwarding_->timers().after(seconds, [weak] {
    if (const std::shared_ptr<Lobby> live = weak.lock()) live->Forward();
  });
}

void Lobby::Forward() {
  if (leaving_) return;
  const std::optional<std::string> key = ForwardDue(cx_);
  if (!key) return;
  // Recorded in the money match's live state, not in this object, so the mark outlasts the screen;
  // it is written before GoTo starts the move.
  moneymatch::LiveOf(cx_.money).forwarded = *key;
  GoTo(SongSelectScreen(cx_));
}

// Checks for a lost match first, here with online_only false, unlike Enter and StateChanged; only
// a match still standing is redrawn and given a new forwarding wait.
void Lobby::MatchChanged() {
  if (leaving_) return;
  if (MatchLost(false)) return ToCard();
  Refresh();
  if (InMatchRoom(cx_)) WaitToForward(kForwardAfterNews);
}

}  // namespace

void InstallLobby(const TogetherContext& cx) {
  Look::InstallScreenForm<Lobby>(cx, cx.screens, kLobbyScreen);
}

}  // namespace qlv::together
