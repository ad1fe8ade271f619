#include "tests/support/local_service.hpp"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "host/files/atomic_file.hpp"
#include "host/net/room_hub.hpp"
#include "platform/json.hpp"
#include "tests/support/account_pages_service.hpp"
#include "tests/support/money_match_service.hpp"
#include "tests/support/outside_event_service.hpp"
#include "tests/support/rankings_service.hpp"
#include "tests/support/remote_profile_service.hpp"
#include "tests/support/remote_profile_uploads.hpp"
#include "tests/support/service_store.hpp"
#include "tests/support/test_certificate.hpp"

namespace qlv::tests {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
namespace ssl = asio::ssl;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using json = nlohmann::json;
using SteadyTime = std::chrono::steady_clock::time_point;

// Cut from a path before it is looked up, so routes, faults and counts are all named without it,
// as in "auth/device".
constexpr std::string_view kApi = "/api/v1/";

// The alphabet must not be empty: its size less one is the highest index drawn.
std::string RandomText(std::mt19937_64& rng, std::size_t n, std::string_view alphabet) {
  std::string out;
  out.reserve(n);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (std::size_t i = 0; i < n; ++i) out += alphabet[pick(rng)];
  return out;
}

// A fixed time for the service's clock, or -1 for the real one.
std::atomic<std::int64_t> fixed_clock{-1};

// The answer's Date header: the service's clock now, in whole seconds, as HTTP writes it.
std::string HttpDateNow() {
  const std::time_t t = LocalService::ClockNow();
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The names are written out here so that the process's locale cannot change them. With the clock
  // fixed at 0 the header reads "Thu, 01 Jan 1970 00:00:00 GMT", 29 characters.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return text;
}

// Gives the value as it stands in the query, with no unescaping, and an empty text both for a
// missing key and for an empty value. In "a=1&token=x" the key "token" gives "x". QueryParam is
// the one that unescapes and tells the two cases apart.
std::string QueryValue(const std::string& query, const std::string& key) {
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(at, end - at);
    if (part.starts_with(key + "=")) return part.substr(key.size() + 1);
    at = end + 1;
  }
  return {};
}

double Seconds(SteadyTime from, SteadyTime to) {
  return std::chrono::duration<double>(to - from).count();
}

// One device sign-in under way. The user code is what a person approves, the device code what the
// game polls with. It leaves "pending" once, and stays in the list until a poll has collected the
// outcome.
struct DeviceCode {
  std::string user_code, device_code;
  bool keep = false;
  SteadyTime expires;
  std::string state = "pending";  // "approved", "denied", "expired"
  std::string username;
};

struct Session {
  std::string username;
  bool keep = false;
};

class WsSession;

}  // namespace

// The service's whole state. Functions here that neither lock nor say otherwise expect the caller
// to hold the mutex, while those that walk the sockets expect to run on the service's thread.
struct LocalService::Impl {
  // Declared first so that it is destroyed last, after the acceptor, the timer and the work guard
  // that refer to it.
  asio::io_context ioc;
  // Keeps the service's thread running while it is down (nothing to accept, no connection).
  asio::executor_work_guard<asio::io_context::executor_type> running = asio::make_work_guard(ioc);
  tcp::acceptor acceptor{ioc};
  std::thread thread;
  // Set before the thread starts and left alone from then on, so it is read without the lock.
  unsigned short port = 0;

  // Not recursive, and held while a route's handler runs: a handler that called a public method
  // which locks it, such as sign_in or set_fault, would block the service for good.
  mutable std::mutex mutex;
  std::mt19937_64 rng{std::random_device{}()};
  // The sign-in codes draw from a stream of their own, so that with a seed the codes a run shows
  // follow from the codes asked for alone, whatever tokens and rooms were made meanwhile.
  std::mt19937_64 code_rng{std::random_device{}()};
  std::map<std::string, Account> accounts;
  json config_features = json{{"multiplayer_lan", true}};
  std::vector<DeviceCode> codes;
  double code_lifetime = 600;
  std::map<std::string, Session> sessions;  // token -> session
  // Zero or less means no limit.
  int rate_count = 0;
  double rate_seconds = 0;
  // A client's key -> when its current window began and the requests counted in it.
  std::map<std::string, std::pair<SteadyTime, int>> rate;
  std::map<std::string, Fault> faults;
  // Answers held back by a fault, each with what sends it (service thread), oldest first.
  struct Held {
    std::string path;
    std::function<void()> send;
  };
  std::vector<Held> held;
  std::string min_version;  // empty: every version served
  LocalService::PlayRoomsFault play_fault = LocalService::PlayRoomsFault::None;
  std::optional<Answer> too_old(const Request& request) const;
  // Requests by path without the API prefix. WebSocket joins are counted together under
  // "realtime", "rooms" and "play/rooms/socket", whatever room was named.
  std::map<std::string, int> counts;
  // Username -> text received on its realtime and match room sockets; what a play-together device
  // sends goes to its room's hub instead.
  std::map<std::string, std::vector<std::string>> frames;
  std::map<std::pair<std::string, std::string>, Handler> routes;
  // Weak, because a session is kept alive by its own pending reads and writes; one that has ended
  // gives null when locked and is passed over.
  std::vector<std::weak_ptr<WsSession>> sockets;
  std::map<std::string, PlayLink> play_links;  // by id
  std::map<std::string, std::string> passes;   // pass -> username
  // Plays submitted ("scores"): each account's best percent by chart, and every play as sent.
  std::map<std::string, std::map<std::string, double>> bests;  // chart -> username -> percent
  std::map<std::string, std::vector<json>> plays;              // username -> plays
  int replays = 0;
  // What a money match made of a play (its answer's "money_match"), null for none.
  std::function<json(const std::string& username, const json& play)> money_play;
  std::function<json(const std::string& username, const json& play)> outside_play;
  json config_members = json::object();  // set_config's, in memory only
  // Online play-together rooms ("play/rooms"), each kept by a room of the session protocol
  // whose devices count from 1 (service thread only, with the store locked).
  struct PlayRoom {
    std::string code, name, owner;
    std::unique_ptr<host::RoomHub> hub;
    std::map<int, std::weak_ptr<WsSession>> devices;
  };
  std::map<std::string, PlayRoom> play_rooms;  // by code
  std::vector<std::string> play_order;         // codes, oldest first
  // The zero point of the milliseconds the rooms' hubs are given as their time.
  SteadyTime started = std::chrono::steady_clock::now();
  // Made with the first room; being set also tells that the ticking has begun.
  std::optional<asio::steady_timer> play_timer;
  std::vector<std::string> play_log;
  double play_silent_ms = 10000;  // a new room's time-out of a silent device
  void add_play_room_routes();
  json play_room_json(const PlayRoom& room, bool tls) const;
  void play_join(const std::shared_ptr<WsSession>& session);
  void play_heard(const std::shared_ptr<WsSession>& session, const std::string& text);
  void play_gone(const std::shared_ptr<WsSession>& session);
  void play_tick();
  std::filesystem::path store_file;  // empty: the store is in memory only
  // The store file was there but could not be read. write_store then leaves it as it is, and
  // changes last in memory only.
  bool store_broken = false;
  bool down = false;  // taken down: connections are refused or closed

  void read_store();
  void write_store() const;

  void accept();
  void add_play_link_routes();
  void add_score_routes();
  bool approve_code(const std::string& user_code, const std::string& username);
  Answer answer(Request& request);
  std::optional<Answer> limited(const Request& request);
  void add_routes(LocalService& service);
  // The service's address as a request reached it: over TLS, "https://".
  std::string base(bool tls = false) const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
  }
  // TLS on the same port: a connection whose first bytes begin a TLS handshake is served over
  // TLS with the certificate made as the service started.
  ssl::context tls{ssl::context::tls_server};
  std::string certificate;
  void expire_due();
  // The session goes to the store file before the token is handed back, so a service started later
  // on the same folder knows it.
  std::string new_session(const std::string& username, bool keep) {
    std::string token = RandomText(rng, 40, "0123456789abcdef");
    sessions[token] = Session{username, keep};
    write_store();
    return token;
  }
  template <typename F>
  void each_socket(const std::string& username, F f);
  // Match rooms (service thread only).
  template <typename F>
  void each_in_room(const std::string& room, F f);
  void room_lobby(const std::string& room);
};

namespace {

// A WebSocket connection of the service, over either stream (service thread only).
class WsSession {
 public:
  // The room text also fixes the kind of connection: empty for the realtime socket, "play/<code>"
  // for a play-together room, anything else for a match room.
  WsSession(std::string username, std::string room)
      : username_(std::move(username)), room_(std::move(room)) {}
  virtual ~WsSession() = default;
  const std::string& username() const { return username_; }
  // The match room it joined; empty for the realtime socket.
  const std::string& room() const { return room_; }
  // True from the finished handshake until the connection fails or is closed from this side. The
  // loops over sockets pass over one that is not open.
  bool open() const { return open_; }
  // An online play-together room's connection: its device's id there, once joined.
  bool plays() const { return room_.starts_with("play/"); }
  // Stays -1 before the hub has let the device in and again after it has left. Ids start at 1, so
  // a negative one is never a device.
  int play_id = -1;
  virtual void send(std::string text) = 0;
  // Ends the connection abruptly (no close frame).
  virtual void drop() = 0;
  virtual void close(int code) = 0;

 protected:
  std::string username_;
  std::string room_;
  bool open_ = false;
};

template <typename Stream>
class WsSessionOver : public WsSession, public std::enable_shared_from_this<WsSessionOver<Stream>> {
 public:
  WsSessionOver(Stream stream, LocalService::Impl& impl, std::string username,
                std::string room = {})
      : WsSession(std::move(username), std::move(room)), ws_(std::move(stream)), impl_(impl) {}
  using std::enable_shared_from_this<WsSessionOver<Stream>>::shared_from_this;

  void run(http::request<http::string_body> request) {
    // Beast's usual server time limits for handshake and idle peers. They replace the TCP stream's
    // own limit, which the HTTP session switched off before handing the stream over.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      // Set before the greeting, because room_lobby lists open sockets only: the newcomer must
      // find itself in the list it is sent.
      self->open_ = true;
      if (self->room_.empty())
        self->send(json{{"type", "realtime:connection:ready"}, {"data", json::object()}}.dump());
      else if (self->plays())
        self->impl_.play_join(self->shared_from_this());
      else
        self->impl_.room_lobby(self->room_);
      self->read();
    });
  }

  // Beast allows one write at a time on a stream, so a text starts a write only if the queue was
  // empty. Of three texts sent in a row, the first goes out at once and the other two follow from
  // write()'s completion.
  void send(std::string text) override {
    queue_.push_back(std::move(text));
    if (queue_.size() == 1) write();
  }
  // Closing the socket makes the pending read fail, and that failure is what tells the room the
  // player has gone.
  void drop() override {
    open_ = false;
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).socket().close(ec);
  }
  void close(int code) override {
    // A second close does nothing, so a close frame is not sent twice.
    if (!open_) return;
    open_ = false;
    ws_.async_close(websocket::close_reason(static_cast<std::uint16_t>(code)),
                    [self = shared_from_this()](beast::error_code) {});
  }

 private:
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // Every way a connection can end arrives here: the peer leaving, a broken connection, drop()
      // or close().
      if (ec) {
        self->open_ = false;
        // The games still in the room hear who is left.
        if (self->plays())
          self->impl_.play_gone(self->shared_from_this());
        else if (!self->room_.empty())
          self->impl_.room_lobby(self->room_);
        return;
      }
      if (self->plays()) {
        // Called without the lock, since play_heard takes it itself.
        self->impl_.play_heard(self->shared_from_this(),
                               beast::buffers_to_string(self->buffer_.data()));
        self->buffer_.consume(self->buffer_.size());
        return self->read();
      }
      {
        std::lock_guard lock(self->impl_.mutex);
        self->impl_.frames[self->username_].push_back(
            beast::buffers_to_string(self->buffer_.data()));
      }
      // The buffer gathers what is read, so without this the next message would begin with this
      // one.
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }
  void write() {
    ws_.text(true);
    // The write refers to the text in the queue instead of copying it, so the text leaves the
    // queue only when the write is done. Adding to the back of a deque leaves its front in place.
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->queue_.pop_front();
                      if (ec) {
                        // Nothing more can be sent on this connection, so the waiting texts are
                        // let go.
                        self->queue_.clear();
                        return;
                      }
                      if (!self->queue_.empty()) self->write();
                    });
  }

  websocket::stream<Stream> ws_;
  LocalService::Impl& impl_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
};

// One connection's requests, over plain TCP (beast::tcp_stream) or TLS (TlsStream).
template <typename Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  // Passed on with each request, so that the addresses in an answer use the scheme the client came
  // with.
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;
  HttpSession(Stream stream, LocalService::Impl& impl, beast::flat_buffer buffer)
      : stream_(std::move(stream)),
        impl_(impl),
        timer_(stream_.get_executor()),
        buffer_(std::move(buffer)) {}
  using std::enable_shared_from_this<HttpSession<Stream>>::shared_from_this;

  void read() {
    // A kept connection comes back here after each answer, and the last request must not linger in
    // the object the next is parsed into. The buffer is kept, as it may already hold the next
    // request's first bytes.
    request_ = {};
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(60));
    http::async_read(stream_, buffer_, request_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       // Also the usual end, when the client closes a kept connection or stays
                       // silent for the 60 seconds.
                       if (ec) return self->shut();
                       self->serve();
                     });
  }

 private:
  // Sorts a request by its path. The approval page, WebSocket joins and paths outside the API are
  // dealt with here, so the version check, the rate limit and the faults touch none of them; other
  // API requests go on to respond().
  void serve() {
    const std::string target(request_.target());
    LocalService::Request r;
    r.tls = kTls;
    r.method = std::string(request_.method_string());
    const std::size_t q = target.find('?');
    const std::string path = target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : target.substr(q + 1);
    r.body = request_.body();
    for (const auto& field : request_)
      r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    const std::string auth = r.header("Authorization");
    // The token stays unset without this header, which lets handlers tell "not signed in" from "a
    // token that no longer holds".
    if (auth.starts_with("Bearer ")) r.token = auth.substr(7);

    {
      std::lock_guard lock(impl_.mutex);
      // Closing the acceptor turns away new connections only; a connection kept open from before
      // is cut here, at its next request, with no answer.
      if (impl_.down) {
        beast::error_code ec;
        beast::get_lowest_layer(stream_).socket().close(ec);
        return;
      }
    }
    if (path == "/link") return page(r);
    if (!path.starts_with(kApi))
      return envelope(LocalService::Fail(404, "NOT_FOUND", "No such page."));
    r.path = path.substr(kApi.size());

    if (r.path == "realtime" && websocket::is_upgrade(request_)) {
      // For a WebSocket the token comes in the address, not in the Authorization header.
      const std::string token = QueryValue(r.query, "token");
      std::string username;
      {
        std::lock_guard lock(impl_.mutex);
        ++impl_.counts["realtime"];
        if (auto it = impl_.sessions.find(token); it != impl_.sessions.end())
          username = it->second.username;
      }
      if (username.empty())
        return envelope(LocalService::Fail(401, "SESSION_INVALID", "Sign in again."));
      // A socket may rightly be silent for longer than the 60 seconds given to a request, so that
      // limit has to go before the stream is moved.
      beast::get_lowest_layer(stream_).expires_never();
      // The stream now belongs to the new session; this one must not use it again, and ends as its
      // last callback returns.
      auto ws = std::make_shared<WsSessionOver<Stream>>(std::move(stream_), impl_, username);
      {
        std::lock_guard lock(impl_.mutex);
        impl_.sockets.push_back(ws);
      }
      ws->run(std::move(request_));
      return;
    }
    if (r.path.starts_with("rooms/") && websocket::is_upgrade(request_)) return join_room(r);
    if (r.path.starts_with("play/rooms/") && r.path.ends_with("/socket") &&
        websocket::is_upgrade(request_))
      return join_play_room(r);

    std::optional<LocalService::Fault> fault;
    {
      std::lock_guard lock(impl_.mutex);
      // Counted as it arrives, so a test can see a request that is still being held.
      ++impl_.counts[r.path];
      if (auto it = impl_.faults.find(r.path);
          it != impl_.faults.end() && (it->second.method.empty() || it->second.method == r.method))
        fault = it->second;
      // With `unread` the request is put aside before any handler has seen it, so its effects come
      // at the release. With `held` alone the handler runs now and only its answer waits.
      if (fault && fault->held && fault->unread) {
        // Handled once let go, as though it came then, with no fault.
        impl_.held.push_back(
            {r.path, [self = shared_from_this(), r] {
               // The 60 seconds given at the read may have run out while the request was held, so
               // they start afresh.
               beast::get_lowest_layer(self->stream_).expires_after(std::chrono::seconds(60));
               self->respond(r, std::nullopt);
             }});
        return;
      }
    }
    respond(std::move(r), std::move(fault));
  }

  // Answers a request of the service's API, as the fault on its path (if any) has it.
  void respond(LocalService::Request r, std::optional<LocalService::Fault> fault) {
    LocalService::Answer answer;
    {
      // The lock covers the session lookup and the handler together, so no test can change the
      // records halfway. The account is looked up here, not on arrival, so a request put aside
      // sees the sessions as they are when it is let go.
      std::lock_guard lock(impl_.mutex);
      if (r.token)
        if (auto it = impl_.sessions.find(*r.token); it != impl_.sessions.end())
          r.username = it->second.username;
      // The version is checked before the rate, so a request refused as too old uses up none of
      // the limit.
      if (std::optional<LocalService::Answer> old = impl_.too_old(r))
        answer = *old;
      else if (std::optional<LocalService::Answer> limited = impl_.limited(r))
        answer = *limited;
      else
        answer = impl_.answer(r);
    }
    if (answer.hang_up) return shut();
    // Shared, because the response must outlive this call: an asynchronous write, a timer or the
    // held list keeps it.
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(request_.version());
    response->keep_alive(request_.keep_alive());
    response->set(http::field::content_type, "application/json");
    // The service's clock; a fault's headers may put another in its place.
    response->set(http::field::date, HttpDateNow());
    // A raw fault body stands in for the whole answer, so the handler's headers are left out with
    // it. The handler has still run and its effects stay.
    if (!(fault && fault->raw_body))
      for (const auto& [name, value] : answer.headers) response->set(name, value);
    if (fault)
      for (const auto& [name, value] : fault->headers) response->set(name, value);
    if (fault && fault->raw_body) {
      response->result(static_cast<unsigned>(fault->status));
      response->body() = *fault->raw_body;
    } else if (answer.status == 304) {
      // A 304 carries no body, so the content type goes; the handler's other headers stay.
      response->result(http::status::not_modified);
      response->erase(http::field::content_type);
    } else if (answer.raw) {
      response->result(static_cast<unsigned>(answer.status));
      response->set(http::field::content_type, answer.content_type);
      response->body() = *answer.raw;
    } else {
      response->result(static_cast<unsigned>(answer.status));
      response->body() = answer.body.dump();
    }
    // Writes Content-Length from the body as it is now, so it must come before the body is
    // shortened below.
    response->prepare_payload();
    if (answer.raw && answer.cut_after && *answer.cut_after < answer.raw->size() &&
        !(fault && fault->raw_body)) {
      // The length announced is already the full one: a file of 100 bytes with a cut at 50 says
      // 100, sends 50 and then closes, which the client sees as a broken download. Dropping
      // keep-alive is what makes write() close.
      response->body().resize(*answer.cut_after);
      response->keep_alive(false);
    }
    if (fault && fault->held) {
      std::lock_guard lock(impl_.mutex);
      // The answer is complete, and its handler's changes are already made; only the sending waits
      // for release() or clear_faults().
      impl_.held.push_back(
          {r.path, [self = shared_from_this(), response] {
             beast::get_lowest_layer(self->stream_).expires_after(std::chrono::seconds(60));
             self->write(response);
           }});
      return;
    }
    // The wait is on a timer, so the service goes on answering others: 0.25 seconds becomes 250
    // ms.
    if (fault && fault->delay_seconds > 0) {
      timer_.expires_after(
          std::chrono::milliseconds(static_cast<long>(fault->delay_seconds * 1000)));
      timer_.async_wait([self = shared_from_this(), response](beast::error_code ec) {
        if (ec) return;
        self->write(response);
      });
      return;
    }
    write(response);
  }

  // A game joins a match room as the account of its token.
  void join_room(const LocalService::Request& r) {
    // "rooms/abc" joins the room "abc". A room needs no creating: it is simply the open sockets
    // that carry the same name.
    const std::string room = r.path.substr(std::string_view("rooms/").size());
    const std::string token = QueryValue(r.query, "token");
    std::string username;
    {
      std::lock_guard lock(impl_.mutex);
      ++impl_.counts["rooms"];
      if (auto it = impl_.sessions.find(token); it != impl_.sessions.end())
        username = it->second.username;
    }
    if (username.empty() || room.empty())
      return envelope(LocalService::Fail(401, "SESSION_INVALID", "Sign in again."));
    beast::get_lowest_layer(stream_).expires_never();
    auto ws = std::make_shared<WsSessionOver<Stream>>(std::move(stream_), impl_, username, room);
    {
      std::lock_guard lock(impl_.mutex);
      impl_.sockets.push_back(ws);
    }
    ws->run(std::move(request_));
  }

  // A game joins an online play-together room as the account of its token.
  void join_play_room(const LocalService::Request& r) {
    // Takes what lies between the two fixed parts: "play/rooms/ABC234/socket" is 24 characters,
    // less 11 in front and 7 behind, which leaves the 6 of "ABC234".
    const std::string code = r.path.substr(std::string_view("play/rooms/").size(),
                                           r.path.size() - std::string_view("play/rooms/").size() -
                                               std::string_view("/socket").size());
    const std::string token = QueryValue(r.query, "token");
    std::string username;
    bool known = false;
    {
      std::lock_guard lock(impl_.mutex);
      ++impl_.counts["play/rooms/socket"];
      if (auto it = impl_.sessions.find(token); it != impl_.sessions.end())
        username = it->second.username;
      // With the Gone fault a room is still listed, yet joining it answers 404, as when it closed
      // in between.
      known = impl_.play_rooms.count(code) > 0 &&
              impl_.play_fault != LocalService::PlayRoomsFault::Gone;
    }
    if (username.empty())
      return envelope(LocalService::Fail(401, "SESSION_INVALID", "Sign in again."));
    if (!known) return envelope(LocalService::Fail(404, "NOT_FOUND", "No such room."));
    beast::get_lowest_layer(stream_).expires_never();
    // The "play/" in front is what plays() looks for, and play_join cuts it off again to find the
    // room.
    auto ws = std::make_shared<WsSessionOver<Stream>>(std::move(stream_), impl_, username,
                                                      "play/" + code);
    {
      std::lock_guard lock(impl_.mutex);
      impl_.sockets.push_back(ws);
    }
    ws->run(std::move(request_));
  }

  // The phone's approval page: shows the code; approving is the test's part.
  void page(const LocalService::Request& r) {
    auto response =
        std::make_shared<http::response<http::string_body>>(http::status::ok, request_.version());
    response->set(http::field::content_type, "text/html");
    std::string code = QueryValue(r.query, "code");
    // The code comes from the address, so anything but letters, digits and dashes turns into "?"
    // and cannot become markup in the page.
    for (char& c : code)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '?';
    response->body() = "<!doctype html><title>Sign in</title><p>Approve the code " + code + "</p>";
    response->keep_alive(request_.keep_alive());
    response->prepare_payload();
    write(response);
  }

  // Answers straight away for requests that never reach respond(): pages outside the API and
  // refused WebSocket joins.
  void envelope(const LocalService::Answer& answer) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), request_.version());
    response->set(http::field::content_type, "application/json");
    response->set(http::field::date, HttpDateNow());
    response->body() = answer.body.dump();
    response->keep_alive(request_.keep_alive());
    response->prepare_payload();
    write(response);
  }

  void write(const std::shared_ptr<http::response<http::string_body>>& response) {
    // The write only refers to the response, so the callback holds it until the last byte is out.
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                        if (ec || !response->keep_alive()) return self->shut();
                        self->read();
                      });
  }

  void shut() {
    if constexpr (kTls) {
      // TLS says goodbye with a message of its own, which has to be exchanged asynchronously; the
      // callback keeps the session until then. A plain connection just ends its sending side.
      stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ec;
      stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
  }

  // Must stay ahead of timer_, which the constructor builds from this stream's executor.
  Stream stream_;
  LocalService::Impl& impl_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
};

}  // namespace

// Names match in any case, as HTTP has it; the first of several wins, and a missing header gives
// an empty text.
std::string LocalService::Request::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (beast::iequals(n, name)) return v;
  return {};
}

std::string LocalService::Request::param(const std::string& key) const {
  return QueryValue(query, key);
}

namespace {

// A new connection: served over TLS when its first bytes begin a TLS handshake, else plainly.
class Arrival : public std::enable_shared_from_this<Arrival> {
 public:
  Arrival(tcp::socket socket, LocalService::Impl& impl) : stream_(std::move(socket)), impl_(impl) {}
  void run() {
    stream_.expires_after(std::chrono::seconds(30));
    // Looking at the first bytes means reading them, so they remain in buffer_ and have to be
    // handed to whatever serves the connection next.
    beast::async_detect_ssl(stream_, buffer_,
                            [self = shared_from_this()](beast::error_code ec, bool tls) {
                              if (ec) return;
                              tls ? self->secure() : self->plain();
                            });
  }

 private:
  void plain() {
    std::make_shared<HttpSession<beast::tcp_stream>>(std::move(stream_), impl_, std::move(buffer_))
        ->read();
  }
  void secure() {
    auto tls = std::make_shared<TlsStream>(std::move(stream_), impl_.tls);
    tls->async_handshake(ssl::stream_base::server, buffer_.data(),
                         [self = shared_from_this(), tls](beast::error_code ec, std::size_t used) {
                           if (ec) return;
                           // The handshake took its bytes from the buffer; only what lies beyond
                           // them belongs to the first request.
                           self->buffer_.consume(used);
                           std::make_shared<HttpSession<TlsStream>>(std::move(*tls), self->impl_,
                                                                    std::move(self->buffer_))
                               ->read();
                         });
  }

  beast::tcp_stream stream_;
  LocalService::Impl& impl_;
  beast::flat_buffer buffer_;
};

}  // namespace

// Takes one connection and then asks for the next. An error, such as the acceptor being closed,
// ends the chain, and set_down(false) begins a new one.
void LocalService::Impl::accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;
    std::make_shared<Arrival>(std::move(socket), *this)->run();
    accept();
  });
}

// Counts requests in fixed windows, one for each pair of token and platform. With 2 requests in 10
// seconds, a third coming 3 seconds into the window is refused with a retry_after of 7.
std::optional<LocalService::Answer> LocalService::Impl::limited(const Request& r) {
  if (rate_count <= 0) return std::nullopt;
  const std::string key = r.token.value_or("") + "|" + r.header("X-Client-Platform");
  const SteadyTime now = std::chrono::steady_clock::now();
  auto& [start, count] = rate[key];
  if (count == 0 || Seconds(start, now) >= rate_seconds) {
    start = now;
    count = 0;
  }
  // Refused requests count as well, but the window's start stays put, so asking again early does
  // not lengthen the wait.
  if (++count <= rate_count) return std::nullopt;
  const double wait = rate_seconds - Seconds(start, now);
  // Rounded up to whole seconds, so that a client which waits as told finds a new window: 0.2
  // seconds left becomes 1.
  return Fail(429, "RATE_LIMITED", "Too many requests. Wait a moment.",
              json{{"retry_after", std::max(1.0, std::ceil(wait))}});
}

namespace {

// A version's runs of digits ("1.3.0" gives 1, 3, 0); nothing for a text that does not start
// with one.
std::vector<long> VersionRuns(const std::string& text) {
  std::vector<long> runs;
  std::size_t at = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    long n = 0;
    // The bound keeps a long run of digits from overflowing. Digits past it end the reading, as no
    // dot follows: "12345678.1" gives only 1234567.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && n < 1000000)
      n = n * 10 + (text[at++] - '0');
    runs.push_back(n);
    if (at >= text.size() || text[at] != '.') break;
    ++at;
  }
  return runs;
}

}  // namespace

std::optional<LocalService::Answer> LocalService::Impl::too_old(const Request& r) const {
  if (min_version.empty()) return std::nullopt;
  const std::vector<long> have = VersionRuns(r.header("X-Client-Version"));
  // Vectors compare number by number, so 1.10.0 is newer than 1.9.0, which comparing the texts
  // would get wrong. A request without a readable version counts as too old.
  if (!have.empty() && !(have < VersionRuns(min_version))) return std::nullopt;
  return Fail(426, "UPDATE_REQUIRED",
              "This version of Quorlavine is too old to play online. Update it first.",
              json{{"min_version", min_version}});
}

LocalService::Answer LocalService::Impl::answer(Request& r) {
  auto it = routes.find({r.method, r.path});
  if (it == routes.end()) {
    for (auto& [key, handler] : routes) {
      const std::string& p = key.second;
      if (key.first == r.method && p.ends_with("/*") &&
          r.path.starts_with(p.substr(0, p.size() - 1)))
        return handler(r);
    }
    return Fail(404, "NOT_FOUND", "No such endpoint.");
  }
  return it->second(r);
}

// No timer watches the codes; whoever is about to read their states calls this first. Only pending
// codes run out, so an approved one can still be collected after its time.
void LocalService::Impl::expire_due() {
  const SteadyTime now = std::chrono::steady_clock::now();
  for (DeviceCode& c : codes)
    if (c.state == "pending" && now >= c.expires) c.state = "expired";
}

template <typename F>
void LocalService::Impl::each_socket(const std::string& username, F f) {
  // Walked without the lock: the list is added to on this same thread only.
  for (const std::weak_ptr<WsSession>& weak : sockets)
    if (std::shared_ptr<WsSession> s = weak.lock())
      if (s->open() && s->room().empty() && s->username() == username) f(s);
}

template <typename F>
void LocalService::Impl::each_in_room(const std::string& room, F f) {
  for (const std::weak_ptr<WsSession>& weak : sockets)
    if (std::shared_ptr<WsSession> s = weak.lock())
      if (s->open() && s->room() == room) f(s);
}

// Sent when a game joins and when one leaves. The names are gathered in full before anything goes
// out, so every game gets the same list.
void LocalService::Impl::room_lobby(const std::string& room) {
  json devices = json::array();
  each_in_room(room, [&](const std::shared_ptr<WsSession>& s) {
    devices.push_back(json{{"name", s->username()}});
  });
  const std::string text = json{{"type", "room:lobby"}, {"data", {{"devices", devices}}}}.dump();
  each_in_room(room, [&](const std::shared_ptr<WsSession>& s) { s->send(text); });
}

// ---- Online play-together rooms
json LocalService::Impl::play_room_json(const PlayRoom& room, bool tls) const {
  const auto owner = accounts.find(room.owner);
  const std::string ws = std::string(tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port);
  return json{{"name", room.name},
              {"code", room.code},
              {"url", ws + "/api/v1/play/rooms/" + room.code + "/socket"},
              {"devices", room.hub->devices()},
              {"max_devices", room.hub->max_devices()},
              {"owner",
               {{"username", room.owner},
                {"display_name", owner == accounts.end() ? "" : owner->second.display_name}}},
              {"song_title", room.hub->song_title()}};
}

void LocalService::Impl::add_play_room_routes() {
  routes[{"GET", "play/rooms"}] = [this](const Request& r) {
    if (!r.username) return Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
    json rooms = json::array();
    for (const std::string& code : play_order)
      rooms.push_back(play_room_json(play_rooms.at(code), r.tls));
    return Ok(rooms);
  };
  routes[{"POST", "play/rooms"}] = [this](const Request& r) {
    // The connection is shut with no answer at all, so the game sees a failed request, not an
    // error reply.
    if (play_fault == LocalService::PlayRoomsFault::Refuse) {
      Answer none;
      none.hang_up = true;
      return none;
    }
    if (!r.username) return Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
    const auto account = accounts.find(*r.username);
    if (account == accounts.end() || !account->second.features.value("multiplayer_online", false))
      return Fail(403, "FORBIDDEN", "Online rooms aren't open to your account yet.");
    // The body comes from outside, so its shape and the name's type are checked before use;
    // anything unfit counts as no name.
    const json body = ParseOutsideJson(r.body);
    std::string name = body.is_object() && body.contains("name") && body["name"].is_string()
                           ? CutOnCharacter(body["name"].get<std::string>(), kRoomNameBytes)
                           : std::string();
    if (name.empty()) return Fail(422, "VALIDATION_ERROR", "A room needs a name.");
    PlayRoom room;
    // The alphabet leaves out I, O, 0 and 1, which are easily misread. A code already in use is
    // drawn again.
    do room.code = RandomText(rng, 6, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    while (play_rooms.count(room.code));
    room.name = name;
    room.owner = *r.username;
    host::RoomHub::Options options;
    options.name = name;
    options.first_id = 1;
    options.silent_ms = play_silent_ms;
    const std::string code = room.code;
    // The hub's callbacks run with the mutex already held, by the route, join, message or tick
    // that called the hub, so they must not lock it. They keep the room's code and look the room
    // up each time, because the local `room` is moved into the map below.
    room.hub = std::make_unique<host::RoomHub>(
        options,
        [this] {
          return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                           started)
              .count();
        },
        [this, code](int id, const std::string& text) {
          PlayRoom& in = play_rooms.at(code);
          if (auto it = in.devices.find(id); it != in.devices.end())
            if (std::shared_ptr<WsSession> s = it->second.lock()) s->send(text);
        },
        [this, code](int id) {
          PlayRoom& in = play_rooms.at(code);
          if (auto it = in.devices.find(id); it != in.devices.end()) {
            if (std::shared_ptr<WsSession> s = it->second.lock()) {
              // Cleared before the close, so that when the socket's read then ends, play_gone
              // finds no device and does not report it to the hub again.
              s->play_id = -1;
              s->close(1000);
            }
            in.devices.erase(it);
          }
        },
        [this](const std::string& line) { play_log.push_back(line); });
    play_rooms[code] = std::move(room);
    play_order.push_back(code);
    if (!play_timer) {
      play_timer.emplace(ioc);
      // Posted, not called, because play_tick takes the mutex itself.
      asio::post(ioc, [this] { play_tick(); });  // the store is locked here
    }
    return Ok(play_room_json(play_rooms.at(code), r.tls));
  };
}

// Runs as the WebSocket handshake ends. The room is looked up again, and the hub may still refuse
// the device; either way the socket is closed with the normal code.
void LocalService::Impl::play_join(const std::shared_ptr<WsSession>& session) {
  std::lock_guard lock(mutex);
  auto it = play_rooms.find(session->room().substr(std::string_view("play/").size()));
  if (it == play_rooms.end()) return session->close(1000);
  PlayRoom& room = it->second;
  const std::optional<int> joined = room.hub->join();
  if (!joined) return session->close(1000);
  // The id and the socket are entered before the welcome, since the hub's texts find their socket
  // through this table.
  session->play_id = *joined;
  room.devices[*joined] = session;
  room.hub->welcome(*joined);
}

void LocalService::Impl::play_heard(const std::shared_ptr<WsSession>& session,
                                    const std::string& text) {
  std::lock_guard lock(mutex);
  auto it = play_rooms.find(session->room().substr(std::string_view("play/").size()));
  // A device the hub has let go may still have messages on the way; they are ignored.
  if (it == play_rooms.end() || session->play_id < 0) return;
  it->second.hub->heard(session->play_id, text);
}

void LocalService::Impl::play_gone(const std::shared_ptr<WsSession>& session) {
  std::lock_guard lock(mutex);
  auto it = play_rooms.find(session->room().substr(std::string_view("play/").size()));
  if (it == play_rooms.end() || session->play_id < 0) return;
  // The id is taken and cleared in one step, so a device leaves once. Its socket goes from the
  // table before the hub is told, so nothing more is sent to it.
  const int id = std::exchange(session->play_id, -1);
  it->second.devices.erase(id);
  it->second.hub->gone(id);
}

void LocalService::Impl::play_tick() {
  {
    // The lock ends with this block, so requests and tests get their turn between ticks.
    std::lock_guard lock(mutex);
    for (auto& [code, room] : play_rooms) room.hub->tick();
  }
  // Often enough that the standings go out every quarter second, as in a room on this network.
  play_timer->expires_after(std::chrono::milliseconds(50));
  play_timer->async_wait([this](beast::error_code ec) {
    // Cancelling the timer as the service ends comes here as an error and stops the ticking.
    if (!ec) play_tick();
  });
}

// ---- Play links
void LocalService::Impl::add_play_link_routes() {
  routes[{"GET", "play/links/*"}] = [this](const Request& r) {
    const std::string id = r.path.substr(std::string_view("play/links/").size());
    const auto it = play_links.find(id);
    if (it == play_links.end()) return Fail(404, "NOT_FOUND", "No such song.");
    const PlayLink& l = it->second;
    return Ok(json{{"id", l.id},
                   {"title", l.title},
                   {"subtitle", l.subtitle},
                   {"artist", l.artist},
                   {"pack", l.pack},
                   {"folder", l.folder},
                   {"bytes", l.archive.size()},
                   {"chart",
                    {{"steps_type", l.steps_type},
                     {"difficulty", l.difficulty},
                     {"meter", l.meter},
                     {"chosen", l.chosen}}},
                   {"style", l.style},
                   {"game", l.game},
                   {"players_only", l.players_only},
                   {"min_version", l.min_version},
                   {"song_url", l.song_url}});
  };
  routes[{"GET", "play/songs/*"}] = [this](const Request& r) {
    std::string id = r.path.substr(std::string_view("play/songs/").size());
    static constexpr std::string_view kArchive = "/archive";
    // Only "play/songs/<id>/archive" is a file; the ending is cut off to leave the link's id.
    if (!id.ends_with(kArchive)) return Fail(404, "NOT_FOUND", "No such file.");
    id.resize(id.size() - kArchive.size());
    const auto it = play_links.find(id);
    if (it == play_links.end()) return Fail(404, "NOT_FOUND", "No such song.");
    Answer answer;
    answer.raw = it->second.archive;
    answer.content_type = "application/zip";
    return answer;
  };
  routes[{"POST", "play/passes/redeem"}] = [this](const Request& r) {
    const json body = ParseOutsideJson(r.body);
    // A missing member reads as null here, so it fails the same test as one of the wrong type.
    if (!body.is_object() || !body.value("pass", json()).is_string() ||
        !body.value("user_code", json()).is_string())
      return Fail(400, "BAD_REQUEST", "A pass and a code are needed.");
    const auto it = passes.find(body["pass"].get<std::string>());
    if (it == passes.end()) return Fail(404, "NOT_FOUND", "The pass is not known.");
    // The code is approved before the pass is spent, so a mistyped or expired code leaves the pass
    // usable for another try.
    if (!approve_code(body["user_code"].get<std::string>(), it->second))
      return Fail(404, "NOT_FOUND", "No such code is waiting.");
    passes.erase(it);  // a pass signs in once
    write_store();
    return Ok(json{{"redeemed", true}});
  };
}

void LocalService::add_play_link(PlayLink link) {
  std::lock_guard lock(impl_->mutex);
  std::string id = link.id;
  impl_->play_links[id] = std::move(link);
}

// Kept in the store file as well, so an unused pass outlasts the service when it has a folder.
void LocalService::add_pass(const std::string& pass, const std::string& username) {
  std::lock_guard lock(impl_->mutex);
  impl_->passes[pass] = username;
  impl_->write_store();
}

namespace {

// A play's chart is known by its hash, else by its title, steps type and difficulty.
std::string ChartKey(const json& chart) {
  // Gives an empty text for a missing or non-text member, so a chart without a hash always gets
  // some key, such as "Song|dance-single|Hard".
  auto text = [&](const char* key) {
    return chart.is_object() && chart.contains(key) && chart[key].is_string()
               ? chart[key].get<std::string>()
               : std::string();
  };
  if (const std::string hash = text("hash"); !hash.empty()) return hash;
  return text("title") + "|" + text("steps_type") + "|" + text("difficulty");
}

}  // namespace

void LocalService::Impl::add_score_routes() {
  // Takes a play, keeps it as sent and answers with its place on the chart's board. The board
  // holds each account's best percent, so a weaker play is stored among the plays but leaves the
  // board unchanged.
  routes[{"POST", "scores"}] = [this](const Request& r) {
    if (!r.token) return Fail(401, "UNAUTHORIZED", "Sign in first.");
    if (!r.username) return Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
    const json play = ParseOutsideJson(r.body);
    const json* score = play.is_object() && play.contains("score") ? &play["score"] : nullptr;
    if (!score || !score->is_object() || !score->contains("percent") ||
        !(*score)["percent"].is_number())
      return Fail(400, "BAD_REQUEST", "A play needs its score.");
    const double percent = (*score)["percent"].get<double>();
    std::map<std::string, double>& board = bests[ChartKey(play.value("chart", json()))];
    auto own = board.find(*r.username);
    // The first play on a chart counts as an improvement; equalling one's best does not.
    const bool improved = own == board.end() || percent > own->second;
    if (improved) board[*r.username] = percent;
    int rank = 1;
    // The rank is one more than the number of other accounts strictly ahead of this one's best, so
    // ties share a place: with bests of 98, 95 and 95, both accounts at 95 are second.
    for (const auto& [username, best] : board)
      if (username != *r.username && best > board[*r.username]) ++rank;
    plays[*r.username].push_back(play);
    const std::string replay = base(r.tls) + "/replays/" + std::to_string(++replays);
    json answer{{"result",
                 {{"itg_rank", rank},
                  {"ex_rank", rank},
                  {"improved_itg", improved},
                  {"improved_ex", improved},
                  {"replay", {{"url", replay}}}}}};
    // The callbacks run under the service's mutex, so they must not call methods of the service
    // that lock it.
    if (money_play)
      if (json match = money_play(*r.username, play); !match.is_null())
        answer["money_match"] = std::move(match);
    if (outside_play) {
      json outside = outside_play(*r.username, play);
      if (outside.is_object()) {
        for (auto& [key, value] : outside.items()) {
          // The "result" member is merged into the one above, member by member; any other member
          // is added to the answer or replaces one of the same name.
          if (key == "result" && value.is_object())
            answer["result"].update(value);
          else
            answer[key] = value;
        }
      }
    }
    return Ok(std::move(answer));
  };
}

void LocalService::Impl::add_routes(LocalService& service) {
  (void)service;
  add_play_link_routes();
  add_score_routes();
  add_play_room_routes();
  // Tells two failures apart, both with status 401: no token was sent, or the token belongs to no
  // session.
  auto need_session = [](const Request& r) -> std::optional<Answer> {
    if (!r.token) return Fail(401, "UNAUTHORIZED", "Sign in first.");
    if (!r.username) return Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
    return std::nullopt;
  };
  // Device sign-in: a code for the phone, then the game's polls until it is approved.
  routes[{"POST", "auth/device"}] = [this](const Request& r) {
    const json body = ParseOutsideJson(r.body);
    DeviceCode code;
    // The two halves drawn one after the other: the operands of one expression may be worked
    // out in either order, and a seeded service must make the same code with every compiler.
    const std::string letters = RandomText(code_rng, 4, "BCDFGHJKLMNPQRSTVWXZ");
    code.user_code = letters + "-" + RandomText(code_rng, 4, "23456789");
    code.device_code = RandomText(code_rng, 32, "0123456789abcdef");
    code.keep = body.is_object() && body.value("keep", false) == true;
    // The lifetime is fixed here, so set_code_lifetime changes only codes asked for later.
    code.expires = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(code_lifetime * 1000));
    codes.push_back(code);
    return Ok(json{{"device_code", code.device_code},
                   {"user_code", code.user_code},
                   {"verification_url", base(r.tls) + "/link?code=" + code.user_code},
                   {"expires_in", code_lifetime},
                   {"interval", 1}});
  };
  // A poll by the game. Pending leaves the code in place, while any other outcome is told once and
  // removes it, so polling again gives 404.
  routes[{"POST", "auth/device/token"}] = [this](const Request& r) {
    const json body = ParseOutsideJson(r.body);
    const std::string device =
        body.is_object() && body.contains("device_code") && body["device_code"].is_string()
            ? body["device_code"].get<std::string>()
            : std::string();
    expire_due();
    for (auto it = codes.begin(); it != codes.end(); ++it) {
      if (it->device_code != device) continue;
      if (it->state == "pending") return Ok(json{{"status", "pending"}});
      if (it->state != "approved") {
        // Copied first, as erasing the code destroys its state.
        const std::string state = it->state;
        codes.erase(it);
        return Ok(json{{"status", state}});
      }
      // The session begins with this poll, not with the approval, so an approved code that is
      // never collected makes no session.
      const std::string token = new_session(it->username, it->keep);
      const Account& account = accounts[it->username];
      json data{
          {"status", "approved"},
          {"token", token},
          {"keep", it->keep},
          {"player", {{"username", account.username}, {"display_name", account.display_name}}}};
      codes.erase(it);
      return Ok(data);
    }
    return Fail(404, "NOT_FOUND", "No such sign-in code.");
  };
  routes[{"POST", "auth/sign-out"}] = [this, need_session](const Request& r) {
    if (auto no = need_session(r)) return *no;
    sessions.erase(*r.token);
    write_store();
    return Ok(nullptr);
  };
  routes[{"GET", "me"}] = [this, need_session](const Request& r) {
    if (auto no = need_session(r)) return *no;
    const Account& account = accounts[*r.username];
    return Ok(
        json{{"player", {{"username", account.username}, {"display_name", account.display_name}}},
             {"features", account.features}});
  };
  routes[{"GET", "config"}] = [this](const Request& r) {
    std::string ws = base(r.tls);
    ws.replace(0, 4, "ws");
    // The test's own members go in first, so the address and features set below win over members
    // of the same name.
    json config = config_members;
    config["realtime_url"] = ws + "/api/v1/realtime";
    config["features"] = config_features;
    return Ok(std::move(config));
  };
}

// The store file (tests/support/service_store.hpp): read over what the service starts with.
void LocalService::Impl::read_store() {
  std::error_code ec;
  // No file is the normal first start: nothing is read, and the first change writes it.
  if (!std::filesystem::exists(store_file, ec)) return;
  std::ifstream in(store_file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<ServiceStore> store = ReadServiceStore(text);
  if (!store) {
    store_broken = true;
    return;
  }
  // Entries are laid over what is already there: a stored account or feature replaces one of the
  // same name, and the rest stay. This runs before the service's thread starts, so no lock is
  // needed.
  for (auto& [name, a] : store->accounts)
    accounts[name] = Account{name, std::move(a.display_name), std::move(a.features)};
  for (auto& [token, session] : store->sessions)
    sessions[token] = Session{std::move(session.username), session.keep};
  for (const auto& [key, on] : store->config_features) config_features[key] = on;
  for (auto& [pass, username] : store->passes) passes[pass] = std::move(username);
}

// Writes accounts, sessions, boolean config features and unused passes in full after each change
// to them. Sign-in codes, plays, rooms, faults and set_config members are not kept.
void LocalService::Impl::write_store() const {
  if (store_file.empty() || store_broken) return;
  ServiceStore store;
  for (const auto& [name, a] : accounts) store.accounts[name] = {a.display_name, a.features};
  for (const auto& [token, session] : sessions)
    store.sessions[token] = {session.username, session.keep};
  for (const auto& [key, on] : config_features.items())
    if (on.is_boolean()) store.config_features[key] = on.get<bool>();
  store.passes = passes;
  host::WritePrivateFileAtomically(store_file, WriteServiceStore(store));
}

// The clock belongs to the process, so it is fixed for every service in it. No value brings back
// the real time. Code lifetimes, rate windows and room times use the steady clock and are not
// affected.
void LocalService::FixClock(std::optional<std::time_t> at) {
  fixed_clock = at ? static_cast<std::int64_t>(*at) : -1;
}

std::time_t LocalService::ClockNow() {
  // Read once, so that the test and the result use the same value even if another thread changes
  // the clock in between.
  const std::int64_t fixed = fixed_clock;
  return fixed >= 0 ? static_cast<std::time_t>(fixed) : std::time(nullptr);
}

LocalService::LocalService(std::filesystem::path folder, std::optional<std::uint64_t> seed,
                           unsigned short port)
    : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  if (seed) {
    impl.rng.seed(*seed);
    // A different seed from the first, so the two streams do not give the same draws.
    impl.code_rng.seed(*seed + 1);
  }
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    impl.store_file = folder / "store.json";
    impl.read_store();
  }
  const auto address = asio::ip::make_address("127.0.0.1");
  impl.acceptor.open(tcp::v4());
  impl.acceptor.set_option(asio::socket_base::reuse_address(true));
  beast::error_code taken;
  // Port 0 asks the system for a free one. A port asked for by number is tried first, and if it is
  // taken a free one is used instead, so callers should read port() and not count on their number.
  if (port == 0 || impl.acceptor.bind(tcp::endpoint(address, port), taken))
    impl.acceptor.bind(tcp::endpoint(address, 0));
  impl.acceptor.listen();
  // Read back from the socket, as the system may have chosen it.
  impl.port = impl.acceptor.local_endpoint().port();
  const TestCertificate made = MakeTestCertificate();
  impl.certificate = made.certificate_pem;
  beast::error_code unusable;
  impl.tls.use_certificate_chain(asio::buffer(made.certificate_pem), unusable);
  impl.tls.use_private_key(asio::buffer(made.key_pem), ssl::context::pem, unusable);
  impl.add_routes(*this);
  // The order matters where one part is built on another: the uploads take the remote profiles,
  // and the outside event takes the account pages.
  money_ = std::make_unique<MoneyMatchService>(*this);
  rankings_ = std::make_unique<RankingsService>(*this);
  remote_ = std::make_unique<RemoteProfileService>(*this);
  uploads_ = std::make_unique<RemoteProfileUploads>(*this, *remote_);
  pages_ = std::make_unique<AccountPagesService>(*this);
  outside_ = std::make_unique<OutsideEventService>(*this, *pages_);
  // The first accept is queued before the thread runs, so the thread finds work as it starts.
  // Connections made in the meantime wait in the listening queue.
  impl.accept();
  impl.thread = std::thread([&impl] { impl.ioc.run(); });
}

LocalService::~LocalService() {
  Impl& impl = *impl_;
  // The acceptor and sockets belong to the service's thread, so they are closed there. The stop
  // comes last in the same step, as the work guard would otherwise keep run() from returning.
  asio::post(impl.ioc, [&impl] {
    beast::error_code ec;
    impl.acceptor.close(ec);
    for (const std::weak_ptr<WsSession>& weak : impl.sockets)
      if (std::shared_ptr<WsSession> s = weak.lock()) s->drop();
    if (impl.play_timer) impl.play_timer->cancel();
    impl.ioc.stop();
  });
  // The thread uses the Impl until it ends, so it has to be finished before the members are
  // destroyed.
  impl.thread.join();
}

std::string LocalService::url() const {
  return impl_->base();
}

std::string LocalService::tls_url() const {
  return impl_->base(true);
}

const std::string& LocalService::certificate() const {
  return impl_->certificate;
}

unsigned short LocalService::port() const {
  return impl_->port;
}

void LocalService::add_account(Account account) {
  std::lock_guard lock(impl_->mutex);
  std::string name = account.username;
  impl_->accounts[name] = std::move(account);
  impl_->write_store();
}

void LocalService::set_feature(const std::string& username, const std::string& key, bool on) {
  std::lock_guard lock(impl_->mutex);
  json& features = impl_->accounts[username].features;
  // Switching off removes the key, so the account looks as if it never had the feature.
  // set_config_feature differs: it keeps the key with false.
  if (on)
    features[key] = true;
  else
    features.erase(key);
  impl_->write_store();
}

void LocalService::set_config_feature(const std::string& key, bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->config_features[key] = on;
  impl_->write_store();
}

namespace {
// Finds a code still waiting; the pointer holds only until the list changes. The null is cast to
// the element's pointer type so that both returns give `auto*` the same type.
template <typename Codes>
auto* PendingCode(Codes& codes, const std::string& user_code) {
  for (auto& c : codes)
    if (c.user_code == user_code && c.state == "pending") return &c;
  return static_cast<decltype(&codes.front())>(nullptr);
}
}  // namespace

// Shared by approve() and the redeeming of a pass. Both hold the mutex already, so it does not
// lock. An overdue code or an unknown account gives false, and in the latter case the code goes on
// waiting.
bool LocalService::Impl::approve_code(const std::string& user_code, const std::string& username) {
  expire_due();
  auto* code = PendingCode(codes, user_code);
  if (!code || !accounts.contains(username)) return false;
  code->state = "approved";
  code->username = username;
  return true;
}

bool LocalService::approve(const std::string& user_code, const std::string& username) {
  std::lock_guard lock(impl_->mutex);
  return impl_->approve_code(user_code, username);
}

bool LocalService::deny(const std::string& user_code) {
  std::lock_guard lock(impl_->mutex);
  impl_->expire_due();
  auto* code = PendingCode(impl_->codes, user_code);
  if (!code) return false;
  // The code stays in the list so that the game's next poll can learn of the refusal.
  code->state = "denied";
  return true;
}

// Ends a waiting code at once, whatever time it has left; false if it was already decided, expired
// or unknown.
bool LocalService::expire(const std::string& user_code) {
  std::lock_guard lock(impl_->mutex);
  auto* code = PendingCode(impl_->codes, user_code);
  if (!code) return false;
  code->state = "expired";
  return true;
}

std::vector<std::string> LocalService::pending_codes() const {
  std::lock_guard lock(impl_->mutex);
  impl_->expire_due();
  std::vector<std::string> out;
  for (const DeviceCode& c : impl_->codes)
    if (c.state == "pending") out.push_back(c.user_code);
  return out;
}

void LocalService::set_code_lifetime(double seconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->code_lifetime = seconds;
}

// Makes a session directly, without a code or an approval, and gives its token.
std::string LocalService::sign_in(const std::string& username, bool keep) {
  std::lock_guard lock(impl_->mutex);
  return impl_->new_session(username, keep);
}

// Later requests with the token get 401. Sockets opened with it stay open, as a token is checked
// only when a socket joins.
void LocalService::invalidate(const std::string& token) {
  std::lock_guard lock(impl_->mutex);
  impl_->sessions.erase(token);
  impl_->write_store();
}

std::vector<std::string> LocalService::sessions_of(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  // The map is sorted by token, so the order says nothing about which session is older.
  for (const auto& [token, session] : impl_->sessions)
    if (session.username == username) out.push_back(token);
  return out;
}

void LocalService::set_rate_limit(int count, double seconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->rate_count = count;
  impl_->rate_seconds = seconds;
  // Old windows are forgotten, so a new limit counts from zero for everyone.
  impl_->rate.clear();
}

// One fault for each path, replacing the last. Requests already held keep waiting as they were.
void LocalService::set_fault(const std::string& path, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[path] = std::move(fault);
}

// Lets go of a path's held requests, oldest first. The fault is removed before that, so that
// requests coming from now on are not held as well.
void LocalService::release(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.erase(path);
  for (auto it = impl_->held.begin(); it != impl_->held.end();)
    if (it->path == path) {
      // Sent from the service's thread, which owns the streams. Calling it here would also block
      // on the mutex, since a request that was put aside still has to go through respond().
      asio::post(impl_->ioc, std::move(it->send));
      it = impl_->held.erase(it);
    } else {
      ++it;
    }
}

void LocalService::clear_faults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
  for (Impl::Held& h : impl_->held) asio::post(impl_->ioc, std::move(h.send));
  impl_->held.clear();
}

// An empty path counts everything held.
int LocalService::held(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(
      std::count_if(impl_->held.begin(), impl_->held.end(),
                    [&path](const Impl::Held& h) { return path.empty() || h.path == path; }));
}

// An empty version serves every client again.
void LocalService::set_min_version(const std::string& version) {
  std::lock_guard lock(impl_->mutex);
  impl_->min_version = version;
}

void LocalService::set_play_rooms_fault(PlayRoomsFault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->play_fault = fault;
}

std::vector<nlohmann::json> LocalService::plays_of(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->plays.find(username);
  return it == impl_->plays.end() ? std::vector<nlohmann::json>{} : it->second;
}

// A room takes this value as it is made; rooms already open keep theirs.
void LocalService::set_play_room_silent_ms(double ms) {
  std::lock_guard lock(impl_->mutex);
  impl_->play_silent_ms = ms;
}

std::vector<std::string> LocalService::play_room_log() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->play_log;
}

int LocalService::requests_to(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->counts.find(path);
  return it == impl_->counts.end() ? 0 : it->second;
}

// Returns before anything is sent: the text is made here and the sockets are used on the service's
// thread. It reaches the account's realtime sockets, not those in rooms.
void LocalService::push(const std::string& username, const std::string& type, json data) {
  const std::string text = json{{"type", type}, {"data", std::move(data)}}.dump();
  asio::post(impl_->ioc, [impl = impl_.get(), username, text] {
    impl->each_socket(username, [&](const std::shared_ptr<WsSession>& s) { s->send(text); });
  });
}

std::vector<std::string> LocalService::frames_from(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->frames.find(username);
  return it == impl_->frames.end() ? std::vector<std::string>{} : it->second;
}

// Asks the service's thread and waits for the number. The references to locals hold because of
// that wait. Called from a route's handler it would wait for its own thread and never return.
int LocalService::sockets_of(const std::string& username) const {
  std::promise<int> count;
  std::future<int> result = count.get_future();
  asio::post(impl_->ioc, [impl = impl_.get(), &username, &count] {
    int n = 0;
    impl->each_socket(username, [&](const std::shared_ptr<WsSession>&) { ++n; });
    count.set_value(n);
  });
  return result.get();
}

// Breaks the connections off with no close frame, unlike close_sockets, which sends one with the
// given code.
void LocalService::drop_sockets(const std::string& username) {
  asio::post(impl_->ioc, [impl = impl_.get(), username] {
    impl->each_socket(username, [](const std::shared_ptr<WsSession>& s) { s->drop(); });
  });
}

void LocalService::close_sockets(const std::string& username, int code) {
  asio::post(impl_->ioc, [impl = impl_.get(), username, code] {
    impl->each_socket(username, [code](const std::shared_ptr<WsSession>& s) { s->close(code); });
  });
}

void LocalService::on_outside_play(
    std::function<json(const std::string& username, const json& play)> answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->outside_play = std::move(answer);
}

void LocalService::set_config(const std::string& key, json value) {
  std::lock_guard lock(impl_->mutex);
  // Null removes the member. Held in memory only, so a restarted service begins without it.
  if (value.is_null())
    impl_->config_members.erase(key);
  else
    impl_->config_members[key] = std::move(value);
}

void LocalService::on_money_play(
    std::function<json(const std::string& username, const json& play)> answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->money_play = std::move(answer);
}

void LocalService::room_push(const std::string& room, const std::string& type, json data) {
  const std::string text = json{{"type", type}, {"data", std::move(data)}}.dump();
  asio::post(impl_->ioc, [impl = impl_.get(), room, text] {
    impl->each_in_room(room, [&](const std::shared_ptr<WsSession>& s) { s->send(text); });
  });
}

void LocalService::close_room(const std::string& room, int code) {
  asio::post(impl_->ioc, [impl = impl_.get(), room, code] {
    impl->each_in_room(room, [code](const std::shared_ptr<WsSession>& s) { s->close(code); });
  });
}

int LocalService::room_sockets(const std::string& room) const {
  std::promise<int> count;
  std::future<int> result = count.get_future();
  asio::post(impl_->ioc, [impl = impl_.get(), &room, &count] {
    int n = 0;
    impl->each_in_room(room, [&](const std::shared_ptr<WsSession>&) { ++n; });
    count.set_value(n);
  });
  return result.get();
}

RankingsService& LocalService::rankings() {
  return *rankings_;
}

// Returns only once the change is made, so a test can count on the next connection being refused
// or accepted. WebSockets already open are left alone.
void LocalService::set_down(bool down) {
  Impl& impl = *impl_;
  std::promise<void> done;
  asio::post(impl.ioc, [&impl, &done, down] {
    {
      std::lock_guard lock(impl.mutex);
      impl.down = down;
    }
    beast::error_code ec;
    if (down) {
      // Closing also ends the accept that is waiting, with an error, so the old chain of accepts
      // stops here.
      impl.acceptor.close(ec);
    } else if (!impl.acceptor.is_open()) {
      impl.acceptor.open(tcp::v4(), ec);
      impl.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
      // The same port as before, so the addresses already handed out work again.
      impl.acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), impl.port), ec);
      impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
      impl.accept();
    }
    done.set_value();
  });
  done.get_future().wait();
}

MoneyMatchService& LocalService::money_matches() {
  return *money_;
}

OutsideEventService& LocalService::outside_event() {
  return *outside_;
}

AccountPagesService& LocalService::account_pages() {
  return *pages_;
}

RemoteProfileUploads& LocalService::remote_uploads() {
  return *uploads_;
}

RemoteProfileService& LocalService::remote_profiles() {
  return *remote_;
}

// A second handler for the same method and path replaces the first. It takes the mutex, so a
// handler must not call it.
void LocalService::route(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{method, path}] = std::move(handler);
}

// The envelope of every success: {"success": true, "data": ...}, with "meta" only when given.
LocalService::Answer LocalService::Ok(json data, std::optional<json> meta) {
  json body{{"success", true}, {"data", std::move(data)}};
  if (meta) body["meta"] = std::move(*meta);
  return {200, std::move(body)};
}

// The envelope of every failure, with null data and the code and message under "error"; details
// such as "retry_after" go in there too, when given.
LocalService::Answer LocalService::Fail(int status, const std::string& code,
                                        const std::string& message, std::optional<json> details) {
  json error{{"code", code}, {"message", message}};
  if (details) error["details"] = std::move(*details);
  return {status, json{{"success", false}, {"data", nullptr}, {"error", std::move(error)}}};
}

namespace {

int FromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string LocalService::Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the sign. A cut-off or malformed escape such as "%4" or "%zz" is
    // kept as written.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = FromHex(text[i + 1]), lo = FromHex(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    // A plus is a space in a query: "a%20b+c" gives "a b c", while a real plus has to come as
    // "%2B".
    out += text[i] == '+' ? ' ' : text[i];
  }
  return out;
}

std::optional<std::string> LocalService::QueryParam(const std::string& query,
                                                    const std::string& key) {
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(at, end - at);
    // The key is compared as written and only the value is unescaped. Cutting the query at each
    // "&" first lets a value hold an escaped one.
    if (part.starts_with(key + "=")) return Unescape(part.substr(key.size() + 1));
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace qlv::tests
