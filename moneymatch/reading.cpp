/*
 * Keeps each player's stored match views current from two sources: socket news, which enters
 * through Heard, and answers to requests, which enter through the list and single reads. Both end
 * in Keep, which drops answers overtaken by news, stores the view, gives notices and broadcasts
 * the change. Poll decides when a list is due from the times and flags in ReadingState, and has
 * one read of its own on its way at a time. User names are lower-cased before they serve as keys,
 * so a new lookup must lower-case too. The callbacks hold the context by reference, so it has to
 * outlive the requests.
 */
#include "moneymatch/reading.hpp"

#include <array>
#include <cstdio>

#include "core/screen_names.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/tokens.hpp"
#include "online/context.hpp"
#include "online/realtime.hpp"
#include "online/requests.hpp"
#include "platform/clock.hpp"
#include "platform/http.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/screens.hpp"
#include "platform/value.hpp"
#include "players/offline_client.hpp"

namespace qlv::moneymatch {
namespace {

using nlohmann::json;

double GameClock(const MoneyMatchContext& cx) {
  return cx.clock.seconds();
}

// Pick and Play share one kind; a need not listed here gives no notice.
std::optional<NoticeKind> KindOf(MatchNeeds needs) {
  switch (needs) {
    case MatchNeeds::Answer:
      return NoticeKind::Challenge;
    case MatchNeeds::Approve:
      return NoticeKind::Approve;
    case MatchNeeds::Pick:
    case MatchNeeds::Play:
      return NoticeKind::Ready;
    default:
      return std::nullopt;
  }
}

// A username in lower case, written into the caller's buffer while it fits there, so that a
// steady poll makes no string; a longer one spills into `spill`.
std::string_view LowerInto(std::string_view name, std::array<char, 64>& buffer,
                           std::string& spill) {
  // A name of exactly 64 bytes still fits the buffer; one of 65 goes to `spill`.
  if (name.size() > buffer.size()) {
    spill = Lower(name);
    return spill;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The view points into the caller's buffer, so it holds only until the next call that uses the
  // same buffer.
  return {buffer.data(), name.size()};
}

bool MatchesScreenUp(const MoneyMatchContext& cx) {
  return cx.screens.top_screen_name() == kScreenQuorlavineMoneyMatches;
}

// The notice of news that needs a player here, said once per key.
void Notice(const MoneyMatchContext& cx, std::string_view username, const MoneyMatchView& v) {
  const std::optional<NoticeKind> kind = KindOf(v.needs);
  if (!kind || TokenGone(cx, v)) return;
  const MoneyMatchStore& store = StoreOf(cx);
  // The match already current here needs no Ready notice, and no notice of any kind while it is
  // live.
  if (store.current == v.id && (*kind == NoticeKind::Ready || store.live)) return;
  // The need and the song are part of the key, so the same need for another song is announced
  // again. For match m1, player Ann and song 2 the key is m1|ann| followed by the need's name and
  // |2; without a song it ends at the last bar.
  std::string key = v.id;
  key += '|';
  key += Lower(username);
  key += '|';
  key += kMatchNeedsNames.name(v.needs);
  key += '|';
  if (v.song) key += std::to_string(*v.song);
  // The key is stored before the two checks below, so a notice they hold back isn't said later for
  // the same need and song.
  if (!ReadingOf(cx).noticed.insert(std::move(key)).second) return;
  // When both sides of a challenge are players here, neither has to be told of it.
  if (*kind == NoticeKind::Challenge && Player(cx, v.challenger) && Player(cx, v.opponent)) return;
  if (MatchesScreenUp(cx)) return;
  const MoneyMatchNotice notice{*kind, std::string(username), v.id};
  Value params = Value::table(true);
  params.as_table().set("Kind", std::string(kNoticeKindNames.name(*kind)));
  params.as_table().set("Username", notice.username);
  params.as_table().set("Id", notice.id);
  cx.messages.broadcast(kMoneyMatchNotice, params, Payload::Of(notice));
}

}  // namespace

ReadingState& ReadingOf(const MoneyMatchContext& cx) {
  return cx.part<ReadingState>();
}

std::string PathPart(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned, so that a byte above 127 still gives a digit index from 0 to 15. A space
  // (0x20) becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::shared_ptr<HttpTransfer> ModelRequest(const MoneyMatchContext& cx, const PlayerHere& player,
                                           const std::string& method, const std::string& path,
                                           std::optional<json> body, ModelDone done,
                                           std::function<void()> cancelled) {
  online::RequestArgs args;
  args.method = method;
  args.path = path;
  args.body = std::move(body);
  args.account = player.account;
  args.cancelled = std::move(cancelled);
  args.done = [&cx, done = std::move(done)](
                  bool ok, const json& data, const std::optional<ApiError>& error, int status,
                  const HttpHeaders& headers, const std::optional<json>&) {
    // The sample is taken before `done` runs and whether or not the request succeeded. It is the
    // difference of the two clocks when the answer is handled: a Date of 1000 heard at game clock
    // 40 gives 960.
    if (const std::optional<std::string> date = online::Header(headers, "Date"))
      if (const std::optional<double> at = ParseHttpDate(*date))
        HeardClock(cx, *at - GameClock(cx));
    if (done) done(ok, data, error, status);
  };
  return online::Request(cx.online, std::move(args));
}

std::optional<MoneyMatchView> MatchIn(const json& data) {
  if (data.is_object()) {
    auto it = data.find("match");
    // An object under "match" settles the result: if it doesn't read as a view, the outer object
    // isn't tried.
    if (it != data.end() && it->is_object()) return ReadView(*it);
  }
  return ReadView(data);
}

void Keep(const MoneyMatchContext& cx, std::string_view username, MoneyMatchView match,
          std::optional<double> asked) {
  if (username.empty() || match.id.empty()) return;
  const std::string user = Lower(username);
  ReadingState& r = ReadingOf(cx);
  // Socket news comes without an asked time and skips this test. An answer asked for at 100 is
  // dropped if news of the match came at 103, because it may describe the state before the news;
  // one asked for at 105 is kept. Without a ready socket the answer is kept as well, since newer
  // news can't be counted on.
  if (asked) {
    auto told = r.told.find(user);
    if (told != r.told.end()) {
      auto at = told->second.find(match.id);
      const PlayerHere* player = Player(cx, username);
      if (at != told->second.end() && at->second > *asked && player &&
          online::SocketReady(cx.online, player->account.get())) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "Money match: an answer asked for %.1f s ago is older than the socket's "
                      "news of %s: left out",
                      GameClock(cx) - *asked, match.id.substr(0, 8).c_str());
        cx.log.info(line);
        return;
      }
    }
  }
  ViewsById& views = StoreOf(cx).views[user];
  auto it = views.find(match.id);
  // Worked out before the store below overwrites the old view. Only the need and the song make
  // news; a change in another field is stored and broadcast without a notice.
  const bool news =
      it == views.end() || it->second.needs != match.needs || it->second.song != match.song;
  // Either branch moves `match` into the store, so from here on only `kept` may be read.
  const MoneyMatchView& kept = it == views.end()
                                   ? views.emplace(match.id, std::move(match)).first->second
                                   : (it->second = std::move(match));
  if (news) Notice(cx, username, kept);
  // What the news means here (the match played here; a token given up once its match is over).
  Follow(cx, kept);
  cx.messages.broadcast(kMoneyMatchChanged);
}

void Heard(const MoneyMatchContext& cx, const std::string& username, const json& data) {
  if (username.empty()) return;
  std::optional<MoneyMatchView> view = ReadView(data);
  if (!view) return;
  // Only news that reads as a view is stamped, so an unreadable message can't make later answers
  // look old. Keep compares an answer's asked time with this stamp.
  ReadingOf(cx).told[Lower(username)][view->id] = GameClock(cx);
  Keep(cx, username, std::move(*view));
}

namespace {

// Reads a player's list: every item kept with the time it was asked, the player then marked
// read; `cancelled` is told when the platform cancels the read.
std::shared_ptr<HttpTransfer> LoadList(const MoneyMatchContext& cx, const PlayerHere& player,
                                       ReadDone done, std::function<void()> cancelled) {
  const double asked = GameClock(cx);
  const std::string username = player.username();
  // Stamped when the list is asked for, not when it arrives, so for a player already read once a
  // failed read also holds off the next one for a full interval.
  ReadingOf(cx).polled[Lower(username)] = asked;
  return ModelRequest(
      cx, player, "GET", "money-matches", std::nullopt,
      [&cx, asked, username, done = std::move(done)](bool ok, const json& data,
                                                     const std::optional<ApiError>& error, int) {
        if (ok && data.is_object()) {
          auto items = data.find("items");
          if (items != data.end() && items->is_array()) {
            // An item that doesn't read as a view is skipped without failing the rest. This loop
            // removes nothing: a stored view that the list no longer has stays.
            for (const json& item : *items)
              if (std::optional<MoneyMatchView> v = ReadView(item))
                Keep(cx, username, std::move(*v), asked);
            // An empty list counts as read too, so a player without matches gets the normal
            // polling pace instead of an interval of 0.
            ReadingOf(cx).loaded.insert(Lower(username));
          }
        }
        if (done) done(ok, error);
      },
      std::move(cancelled));
}

}  // namespace

void Load(const MoneyMatchContext& cx, const PlayerHere& player, ReadDone done) {
  if (!player.account) return;
  LoadList(cx, player, std::move(done), {});
}

void LoadAll(const MoneyMatchContext& cx, ReadDone done) {
  const std::vector<PlayerHere> here = Here(cx);
  if (here.empty()) {
    if (done) done(true, std::nullopt);
    return;
  }
  struct Count {
    std::size_t left;
    bool ok = true;
    std::optional<ApiError> first{};
  };
  // The count is complete before the first request starts, so an early answer can't end it too
  // soon. With three players of whom the second fails, `left` goes 3, 2, 1, 0 and `done` gets
  // false with the second one's error.
  auto count = std::make_shared<Count>(Count{here.size()});
  for (const PlayerHere& p : here)
    Load(cx, p, [count, done](bool ok, const std::optional<ApiError>& error) {
      if (!ok && count->ok) {
        count->ok = false;
        count->first = error;
      }
      if (--count->left == 0 && done) done(count->ok, count->first);
    });
}

void Read(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
          ReadDone done) {
  const double asked = GameClock(cx);
  const std::string username = player.username();
  ModelRequest(cx, player, "GET", "money-matches/" + PathPart(id), std::nullopt,
               [&cx, asked, username, done = std::move(done)](
                   bool ok, const json& data, const std::optional<ApiError>& error, int) {
                 std::optional<MoneyMatchView> v = ok ? MatchIn(data) : std::nullopt;
                 // Found means that the answer held a readable match, not that Keep stored it: an
                 // answer older than the socket's news still reports true.
                 const bool found = v.has_value();
                 if (v) Keep(cx, username, std::move(*v), asked);
                 if (done) done(found, error);
               });
}

void ReadAll(const MoneyMatchContext& cx, const std::string& id, ReadDone done) {
  std::vector<PlayerHere> with;
  for (const PlayerHere& p : Here(cx))
    if (View(cx, id, p.username())) with.push_back(p);
  if (with.empty()) {
    if (done) done(false, std::nullopt);
    return;
  }
  // Single failures aren't passed on; the true given at the end says only that all the reads have
  // ended.
  auto left = std::make_shared<std::size_t>(with.size());
  for (const PlayerHere& p : with)
    Read(cx, p, id, [left, done](bool, const std::optional<ApiError>&) {
      if (--*left == 0 && done) done(true, std::nullopt);
    });
}

bool AnyLive(const MoneyMatchContext& cx) {
  const MoneyMatchStore& store = StoreOf(cx);
  if (store.live) return true;
  std::array<char, 64> buffer;
  std::string spill;
  // Only players here are looked up, so a live view stored for somebody who has left doesn't
  // count.
  for (const PlayerHere& p : Here(cx)) {
    auto views = store.views.find(LowerInto(p.username(), buffer, spill));
    if (views == store.views.end()) continue;
    for (const auto& [id, v] : views->second)
      if (v.state == MatchState::Live) return true;
  }
  return false;
}

// The first case that holds decides, from the most urgent down: watching without a socket gives 3
// even on the matches screen, not 6. A ready socket allows longer gaps because news arrives by
// itself. An interval of 0 makes an unread list due at once.
double PollInterval(bool socket_ready, bool matches_screen, bool watching, bool loaded) {
  if (!loaded) return 0;
  if (watching) return socket_ready ? 15 : 3;
  if (matches_screen) return socket_ready ? 30 : 6;
  return socket_ready ? 120 : 20;
}

void Poll(const MoneyMatchContext& cx) {
  OnlineClient& client = Quorlavine(cx.system);
  ReadingState& r = ReadingOf(cx);
  if (client.HearsMoneyMatchLive()) {
    // The switch is sent only when it changes. `said_live` starts empty, so the first call sends a
    // false as well.
    const bool live = AnyLive(cx);
    if (r.said_live != live) {
      r.said_live = live;
      client.SetMoneyMatchLive(live);
    }
  }
  if (!client.IsOnline()) return;
  // Comes before the busy check, so that a slow list read can't hold up the way back into the
  // room.
  RejoinTick(cx);
  if (r.busy_polling) return;
  const double now = GameClock(cx);
  const bool screen = MatchesScreenUp(cx);
  std::array<char, 64> buffer;
  std::string spill;
  for (const PlayerHere& p : Here(cx)) {
    // The lower-case name is looked up without making a string.
    const std::string_view name = LowerInto(p.username(), buffer, spill);
    auto polled = r.polled.find(name);
    // Never asked counts as asked at -1000: at game clock 5 that is 1005 seconds ago, beyond the
    // longest interval of 120.
    const double last = polled == r.polled.end() ? -1000 : polled->second;
    const bool loaded = r.loaded.contains(name);
    const std::optional<double> ready = online::SocketReadySince(cx.online, p.account.get());
    const double interval = PollInterval(ready.has_value(), screen, r.watching, loaded);
    // A list asked before the socket last became ready may lack news sent while it was away.
    const bool missed = ready && *ready > last;
    // A missed stretch overrides the interval: with a list asked at 50 and the socket ready since
    // 60, the read starts at 61 although only 11 seconds have passed. That read is stamped 61,
    // which ends the missed state.
    if (!missed && now - last < interval) continue;
    r.busy_polling = true;
    // The number tells this read from later ones. If read 7 is ended by a sign-out the serial
    // moves to 8, and a late callback of read 7 then changes nothing.
    const long serial = ++r.poll_serial;
    // The token's text is copied, so the sign-out listener can still search for it after the
    // record was cleared.
    r.poll_token = p.account->token;
    // However the read ends (an answer, a failure, a cancel, a sign-out), the flag is cleared,
    // and only by the read that set it.
    auto clear = [&cx, serial] {
      ReadingState& state = ReadingOf(cx);
      if (state.poll_serial != serial) return;
      state.busy_polling = false;
      state.poll_transfer.reset();
      state.poll_token.clear();
    };
    r.poll_transfer = LoadList(
        cx, p, [clear](bool, const std::optional<ApiError>&) { clear(); }, clear);
    // One list per call; another player who is due waits for a later tick.
    return;
  }
}

void SetWatching(const MoneyMatchContext& cx, bool watching) {
  ReadingOf(cx).watching = watching;
}

void InstallReading(const MoneyMatchContext& cx) {
  // A sign-out (its record's token cleared, or the record gone) ends the poll read it carried.
  cx.keep(cx.messages.subscribe(online::kChanged, [&cx](const Value&) {
    ReadingState& r = ReadingOf(cx);
    if (!r.busy_polling) return;
    // The token is looked for among the players and then the profiles; a record in either that
    // still has it lets the read go on.
    for (const auto& [pn, record] : online::AccountsOf(cx).players)
      if (record && record->token == r.poll_token) return;
    for (const auto& [dir, record] : online::AccountsOf(cx).profiles)
      if (record && record->token == r.poll_token) return;
    if (r.poll_transfer) r.poll_transfer->cancel();
    r.busy_polling = false;
    r.poll_transfer.reset();
    r.poll_token.clear();
    // From here on the ended read's callback holds an old number, so it can't clear the flag of
    // the next read.
    ++r.poll_serial;
  }));
}

}  // namespace qlv::moneymatch
