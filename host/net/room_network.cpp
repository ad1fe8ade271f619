/*
 * Runs the sockets of a hosted room and the search for other rooms on one io_context thread, and
 * passes results to the caller's thread through fields behind a mutex. Public calls either post a
 * task to that thread or touch the guarded fields directly; serve, stop_serving and stop_listening
 * also wait until their task has run. A connection becomes a Session, whose reads, writes and
 * close chain themselves and fill the queue that take() empties. Discovery is two separate UDP
 * loops: the responder answers queries for a served room, and the browser asks on a timer and
 * gathers answers in `found`. Pending operations hold plain pointers to Impl, so the destructor
 * closes the sockets and joins the thread before Impl can go.
 */
#include "host/net/room_network.hpp"

#include <utility>  // before Asio, which needs std::exchange

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "host/net/json_fields.hpp"
#include "host/net/room_protocol.hpp"
#include "platform/json.hpp"

namespace qlv::host {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using udp = asio::ip::udp;
using Steady = std::chrono::steady_clock;

// The responder answers a datagram only if its whole content equals this.
constexpr std::string_view kQuery = "QLV-ROOMS?";
// The size of both UDP buffers, for queries and for answers; what a datagram holds beyond it is
// not read.
constexpr std::size_t kMaxAnswerBytes = 1024;
// A frame beyond this ends the connection; between kMaxRoomFrameBytes and this it is dropped.
constexpr std::size_t kMaxReadBytes = 4 * kMaxRoomFrameBytes;

}  // namespace

struct RoomNetwork::Impl {
  explicit Impl(RoomNetworkOptions o) : options(std::move(o)) {}

  RoomNetworkOptions options;
  asio::io_context ioc;
  // Keeps ioc.run() from returning while no operation is pending; the destructor resets it so that
  // the thread can end.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  std::mutex mutex;  // guards what both threads touch below
  std::vector<RoomNetworkItem> items;
  RoomAnnounce announce;
  // Keyed by the sender's address and the room's port, with the time of the last answer, by which
  // forget_old decides.
  std::map<std::string, std::pair<FoundRoom, Steady::time_point>> found;
  bool found_changed = false;
  std::string discovery_error;
  std::uint64_t sent = 0, received = 0;
  // Atomic because set_silent writes it on the caller's thread while Session::send reads it on the
  // network thread without the mutex.
  std::atomic<bool> silent{false};

  // network thread only
  struct Session;
  std::optional<tcp::acceptor> acceptor;
  unsigned short port = 0;  // the served room's WebSocket port, told to those who look for it
  std::function<double()> now;
  std::map<int, std::shared_ptr<Session>> sessions;
  // Not reset between rooms, so a handler of an old connection that ends late cannot erase a newer
  // session under the same id.
  int next_connection = 1;
  std::optional<udp::socket> responder, browser;
  std::optional<asio::steady_timer> ask_timer;
  // One receive is pending per socket at a time, so one buffer and one sender endpoint for each
  // are enough.
  std::array<char, kMaxAnswerBytes> responder_buffer{}, browser_buffer{};
  udp::endpoint responder_from, browser_from;

  // Does nothing when the thread already runs, so serve and browse can both call it in either
  // order.
  void start() {
    if (thread.joinable()) return;
    work.emplace(asio::make_work_guard(ioc));
    thread = std::thread([this] { ioc.run(); });
  }
  // Runs `task` on the network thread and waits until it has run.
  void run_and_wait(const std::function<void()>& task) {
    // The task is captured by reference, which holds because this call does not return before it
    // has run. It must not be called on the network thread, which would then wait for itself. The
    // promise is shared so that it outlives a waiter that wakes before set_value has returned.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    asio::post(ioc, [&task, done] {
      task();
      done->set_value();
    });
    finished.wait();
  }
  void stop_accepting() {
    beast::error_code ec;
    // Closing aborts the pending async_accept; its handler then finds an error or no acceptor and
    // does not accept again.
    if (acceptor) acceptor->close(ec);
    acceptor.reset();
  }
  void push(RoomNetworkItem item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
  }

  // One device's connection. Each pending operation holds a shared_ptr to the session, so it lives
  // until its last handler has run, even after it has left the sessions map. All its members are
  // used on the network thread, so they need no lock.
  struct Session : std::enable_shared_from_this<Session> {
    Session(tcp::socket socket, Impl& impl, int id) : ws(std::move(socket)), impl(impl), id(id) {}
    websocket::stream<beast::tcp_stream> ws;
    Impl& impl;
    int id;
    beast::flat_buffer buffer;
    std::deque<std::string> out;
    bool open = false;
    bool closing = false;  // closes once what is queued has gone

    void run() {
      // Beast's suggested server limits on the handshake and on idle connections; one that runs
      // out arrives as an error in the pending handler and leads to ended().
      ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
      ws.read_message_max(kMaxReadBytes);
      ws.async_accept([self = shared_from_this()](beast::error_code ec) {
        if (ec) return self->ended();
        self->open = true;
        // Queued before the first read starts, so Open comes ahead of the connection's frames.
        self->impl.push({RoomNetworkItem::Kind::Open, self->id, {}});
        self->read();
      });
    }
    void read() {
      ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t n) {
        if (ec) return self->ended();
        std::string text = beast::buffers_to_string(self->buffer.data());
        // Empties the buffer before the next read, which would otherwise append its message to
        // this one.
        self->buffer.consume(self->buffer.size());
        {
          std::lock_guard lock(self->impl.mutex);
          // Counts dropped frames too, since their bytes did arrive.
          self->impl.received += n;
        }
        if (text.size() > kMaxRoomFrameBytes) {
          self->impl.push({RoomNetworkItem::Kind::Dropped, self->id,
                           "a frame of " + std::to_string(text.size()) + " bytes"});
        } else {
          // A clock question is answered here and now; the room still hears it.
          if (text.find("\"device:clock\"") != std::string::npos)
            if (std::optional<DeviceFrame> f = ReadDeviceFrame(text);
                f && f->kind == DeviceFrame::Kind::Clock) {
              // Reached when the text contains the type and the frame also parses as a clock
              // question. The text search spares other frames a parse here; the parsed kind
              // decides, since another field could hold the same text.
              RoomEvent answer;
              answer.kind = RoomEvent::Kind::Clock;
              // The device's own time goes back unchanged beside the room's, so the answer alone
              // tells which question it belongs to.
              answer.t = f->t;
              answer.room = self->impl.now();
              self->send(WriteRoomEvent(answer));
            }
          self->impl.push({RoomNetworkItem::Kind::Frame, self->id, std::move(text)});
        }
        // The next read starts after this frame is queued, which keeps one read pending and the
        // frames in order of arrival.
        self->read();
      });
    }
    void send(std::string text) {
      // Text for a connection that has not finished its handshake, or is closing, is dropped
      // without a sign to the caller.
      if (!open || impl.silent) return;
      {
        std::lock_guard lock(impl.mutex);
        impl.sent += text.size();
      }
      out.push_back(std::move(text));
      // A size of 1 means no write was under way, so this call starts one. With 2 or more, the
      // running write's handler goes on to the new text; a second async_write at the same time is
      // not allowed by Beast.
      if (out.size() == 1) write();
    }
    void write() {
      ws.text(true);
      // The front string must stay in place until the handler pops it. Adding to the back of a
      // deque does not move its elements, so send() may queue more meanwhile.
      ws.async_write(asio::buffer(out.front()),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->ended();
                       self->out.pop_front();
                       if (!self->out.empty()) return self->write();
                       // The queue is empty and a close was asked for while it was not, so the
                       // close frame goes out now.
                       if (self->closing) self->shut();
                     });
    }
    // The last word sent before a close (a refusal's reason) reaches the device first.
    void close() {
      if (!open) return;
      // Cleared first, so nothing more can be queued behind the last text and a second close()
      // does nothing.
      open = false;
      if (out.empty()) return shut();
      closing = true;
    }
    void shut() {
      closing = false;
      ws.async_close(websocket::close_code::normal,
                     [self = shared_from_this()](beast::error_code) { self->ended(); });
    }
    void ended() {
      // Read, write and close can each end the same session. The first erases it and queues
      // Closed; later ones find nothing and stay quiet. A failed handshake ends here as well, so a
      // Closed item can come with no Open before it.
      const bool known = impl.sessions.erase(id) > 0;
      open = false;
      if (known) impl.push({RoomNetworkItem::Kind::Closed, id, {}});
    }
  };

  void accept() {
    acceptor->async_accept([self = this](beast::error_code ec, tcp::socket socket) {
      if (ec || !self->acceptor) return;
      const int id = self->next_connection++;
      auto session = std::make_shared<Session>(std::move(socket), *self, id);
      // Entered in the map before run(), so that ended() finds it even when the handshake fails.
      self->sessions[id] = session;
      session->run();
      self->accept();
    });
  }

  // ---- discovery: the hosted room's answers
  void respond() {
    responder->async_receive_from(
        asio::buffer(responder_buffer), responder_from,
        [self = this](beast::error_code ec, std::size_t n) {
          // stop_serving resets the responder, which ends this loop.
          if (ec || !self->responder) return;
          if (std::string_view(self->responder_buffer.data(), n) == kQuery) {
            nlohmann::json answer;
            {
              // Reads the latest announce under the lock, so a change of name or device count
              // shows in the next answer.
              std::lock_guard lock(self->mutex);
              answer = {{"qlv", "room"},
                        {"protocol", self->options.protocol},
                        {"name", self->announce.name},
                        {"host", self->announce.host_device},
                        {"devices", self->announce.devices},
                        {"max", self->announce.max_devices},
                        {"port", self->port}};
            }
            // Names that are not valid UTF-8 get replacement characters; dump would otherwise
            // throw on the network thread.
            auto text = std::make_shared<std::string>(
                answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            beast::error_code ignored;
            self->responder->send_to(asio::buffer(*text), self->responder_from, 0, ignored);
          }
          self->respond();
        });
  }

  // ---- discovery: looking for rooms
  void ask() {
    if (!browser) return;
    // This form throws on a bad address, but a browser exists only after browse has read the same
    // text without an error.
    const asio::ip::address address = asio::ip::make_address(options.address);
    for (int i = 0; i < options.discovery_ports; ++i) {
      // Each send has its own error, which is ignored, so one port that fails does not keep the
      // others from being asked. With the default options the queries go to ports 47620 to 47627.
      beast::error_code ec;
      browser->send_to(
          asio::buffer(kQuery.data(), kQuery.size()),
          udp::endpoint(address, static_cast<unsigned short>(options.discovery_port + i)), 0, ec);
    }
    // Rooms are forgotten only as often as they are asked for: with the defaults, one last heard 3
    // seconds ago goes at the first ask after that, up to about a second later.
    forget_old();
    ask_timer->expires_after(
        std::chrono::milliseconds(static_cast<long>(options.ask_every_seconds * 1000)));
    // Cancelling the timer gives an error here and ends the loop; a handler already due is caught
    // by the browser check at the top of ask().
    ask_timer->async_wait([self = this](beast::error_code ec) {
      if (!ec) self->ask();
    });
  }
  void forget_old() {
    std::lock_guard lock(mutex);
    const auto now = Steady::now();
    for (auto it = found.begin(); it != found.end();)
      if (now - it->second.second >
          std::chrono::milliseconds(static_cast<long>(options.forget_seconds * 1000))) {
        it = found.erase(it);
        found_changed = true;
      } else {
        ++it;
      }
  }
  void hear_answers() {
    browser->async_receive_from(asio::buffer(browser_buffer), browser_from,
                                [self = this](beast::error_code ec, std::size_t n) {
                                  if (!self->browser) return;
                                  // Other errors do not end the loop: on Windows, for one, a query
                                  // to a port nobody listens on can come back as an error on the
                                  // next receive.
                                  if (!ec)
                                    self->answer(std::string_view(self->browser_buffer.data(), n));
                                  // After browse(false) and a quick browse(true), the old
                                  // receive's handler may see the new browser. Stopping here keeps
                                  // it from starting a second receive into the same buffer.
                                  if (ec == asio::error::operation_aborted) return;
                                  self->hear_answers();
                                });
  }
  void answer(std::string_view text) {
    const nlohmann::json j = ParseOutsideJson(text);
    if (!j.is_object() || JsonText(j, "qlv") != "room") return;
    const int port = JsonWhole<int>(j, "port", 0);
    // Checked before the cast to 16 bits, which would turn 70000 into 4464.
    if (port <= 0 || port > 65535) return;
    FoundRoom room;
    // browser_from still holds this answer's sender, because the next receive starts only after
    // answer() returns.
    room.address = browser_from.address().to_string();
    room.port = static_cast<unsigned short>(port);
    room.session.Name = CutOnCharacter(JsonText(j, "name"), kRoomNameBytes);
    room.session.HostDevice = CutOnCharacter(JsonText(j, "host"), kRoomNameBytes);
    // Counts are held to 0 to 99, so an answer claiming 500 devices is listed with 99.
    room.session.Devices = std::clamp(JsonWhole<int>(j, "devices", 0), 0, 99);
    room.session.MaxDevices = std::clamp(JsonWhole<int>(j, "max", 0), 0, 99);
    room.session.Compatible = JsonWhole<int>(j, "protocol", 0) == options.protocol;
    room.session.Key = room.address + ":" + std::to_string(port);
    std::lock_guard lock(mutex);
    auto it = found.find(room.session.Key);
    // A room that repeats the same name, host and counts only has its time renewed, so the caller
    // is not told of a change at every answer.
    const bool same = it != found.end() && it->second.first.session.Name == room.session.Name &&
                      it->second.first.session.HostDevice == room.session.HostDevice &&
                      it->second.first.session.Devices == room.session.Devices &&
                      it->second.first.session.MaxDevices == room.session.MaxDevices;
    if (!same) found_changed = true;
    // Copied first because the right side of the assignment below is evaluated before found[key],
    // and by then room, with its Key, has been moved from.
    const std::string key = room.session.Key;
    found[key] = {std::move(room), Steady::now()};
  }
};

RoomNetwork::RoomNetwork(RoomNetworkOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {}

RoomNetwork::~RoomNetwork() {
  // Without a thread neither serve nor browse ever started, so there is nothing to close.
  if (!impl_->thread.joinable()) return;
  asio::post(impl_->ioc, [impl = impl_.get()] {
    beast::error_code ec;
    if (impl->acceptor) impl->acceptor->close(ec);
    impl->acceptor.reset();
    // The sockets are closed at once, without a WebSocket closing handshake, so that their pending
    // operations fail promptly and run() can return.
    for (auto& [id, s] : impl->sessions) beast::get_lowest_layer(s->ws).socket().close(ec);
    impl->sessions.clear();
    if (impl->responder) impl->responder->close(ec);
    if (impl->browser) impl->browser->close(ec);
    if (impl->ask_timer) impl->ask_timer->cancel();
    impl->responder.reset();
    impl->browser.reset();
  });
  // The posted task still runs: run() returns only when no handlers or operations are left.
  impl_->work.reset();
  impl_->thread.join();
}

std::optional<unsigned short> RoomNetwork::serve(std::function<double()> now, std::string* why) {
  impl_->start();
  // The promise lives with the task: the waiter may go on before set_value has returned.
  auto done = std::make_shared<std::promise<std::optional<unsigned short>>>();
  auto result = done->get_future();
  std::string failed;
  // `failed` lives on the caller's stack, which is sound because serve waits on the result below
  // and every path writes it before set_value. The caller's own `why` is written only on the
  // caller's thread.
  asio::post(impl_->ioc, [impl = impl_.get(), now = std::move(now), done, &failed]() mutable {
    std::string* why = &failed;
    beast::error_code ec;
    const asio::ip::address address = asio::ip::make_address(impl->options.address, ec);
    if (ec) {
      *why = "the room's address does not read";
      return done->set_value(std::nullopt);
    }
    impl->now = std::move(now);
    impl->acceptor.emplace(impl->ioc);
    impl->acceptor->open(tcp::v4(), ec);
    // Port 0 lets the system choose a free one, which local_endpoint() gives after the bind.
    if (!ec) impl->acceptor->bind(tcp::endpoint(address, 0), ec);
    if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      impl->acceptor.reset();
      *why = "the room can't be served: " + ec.message();
      return done->set_value(std::nullopt);
    }
    impl->port = impl->acceptor->local_endpoint().port();
    impl->accept();
    // Answer queries on the first free port of the discovery range.
    for (int i = 0; i < impl->options.discovery_ports && !impl->responder; ++i) {
      // A fresh socket for each try: when 47620 is taken, the loop goes on to 47621. If the whole
      // range is taken, the room is still served but does not answer queries.
      udp::socket socket(impl->ioc);
      beast::error_code bind_ec;
      socket.open(udp::v4(), bind_ec);
      if (!bind_ec)
        socket.bind(
            udp::endpoint(address, static_cast<unsigned short>(impl->options.discovery_port + i)),
            bind_ec);
      if (!bind_ec) impl->responder.emplace(std::move(socket));
    }
    if (impl->responder) impl->respond();
    done->set_value(impl->port);
  });
  std::optional<unsigned short> port = result.get();
  if (!port && why) *why = failed;
  return port;
}

void RoomNetwork::stop_serving() {
  if (!impl_->thread.joinable()) return;
  impl_->run_and_wait([impl = impl_.get()] {
    impl->stop_accepting();
    impl->port = 0;
    beast::error_code ec;
    // With the map emptied, the aborted handlers' ended() finds nothing to erase, so stopping
    // queues no Closed items.
    auto sessions = std::move(impl->sessions);
    impl->sessions.clear();
    for (auto& [id, s] : sessions) {
      s->open = false;
      beast::get_lowest_layer(s->ws).socket().close(ec);
    }
    if (impl->responder) impl->responder->close(ec);
    impl->responder.reset();
  });
  std::lock_guard lock(impl_->mutex);
  // Items not yet taken belong to the stopped room and are discarded.
  impl_->items.clear();
}

void RoomNetwork::stop_listening() {
  if (!impl_->thread.joinable()) return;
  impl_->run_and_wait([impl = impl_.get()] { impl->stop_accepting(); });
}

void RoomNetwork::announce(const RoomAnnounce& room) {
  std::lock_guard lock(impl_->mutex);
  impl_->announce = room;
}

void RoomNetwork::send(int connection, std::string text) {
  // The connection is looked up when the task runs, not when it is posted, so text for one that
  // has ended meanwhile is dropped.
  asio::post(impl_->ioc, [impl = impl_.get(), connection, text = std::move(text)]() mutable {
    if (auto it = impl->sessions.find(connection); it != impl->sessions.end())
      it->second->send(std::move(text));
  });
}

void RoomNetwork::close(int connection) {
  asio::post(impl_->ioc, [impl = impl_.get(), connection] {
    if (auto it = impl->sessions.find(connection); it != impl->sessions.end()) {
      // The copy holds the session through close(), whatever becomes of its map entry.
      auto s = it->second;
      s->close();
    }
  });
}

std::vector<RoomNetworkItem> RoomNetwork::take() {
  std::lock_guard lock(impl_->mutex);
  // Hands over the whole queue in order and leaves an empty one, holding the lock only for the
  // exchange.
  return std::exchange(impl_->items, {});
}

void RoomNetwork::browse(bool on) {
  if (!on && !impl_->thread.joinable()) return;
  impl_->start();
  asio::post(impl_->ioc, [impl = impl_.get(), on] {
    beast::error_code ec;
    if (!on) {
      if (impl->browser) impl->browser->close(ec);
      if (impl->ask_timer) impl->ask_timer->cancel();
      impl->browser.reset();
      std::lock_guard lock(impl->mutex);
      // Emptying a list that had rooms counts as a change, so the caller's next found() reports
      // it.
      impl->found_changed = impl->found_changed || !impl->found.empty();
      impl->found.clear();
      return;
    }
    // Asking twice keeps the running search; a second start would replace a timer and a socket in
    // use.
    if (impl->browser) return;
    const asio::ip::address address = asio::ip::make_address(impl->options.address, ec);
    udp::socket socket(impl->ioc);
    if (!ec) socket.open(udp::v4(), ec);
    // Any free port will do, since rooms answer to the address and port a query came from.
    if (!ec) socket.bind(udp::endpoint(address, 0), ec);
    {
      std::lock_guard lock(impl->mutex);
      // Written on success too, which clears the error of an earlier attempt.
      impl->discovery_error = ec ? "Can't look for rooms on this network: " + ec.message() : "";
    }
    if (ec) return;
    impl->browser.emplace(std::move(socket));
    impl->ask_timer.emplace(impl->ioc);
    impl->hear_answers();
    impl->ask();
  });
}

std::vector<FoundRoom> RoomNetwork::found(bool* changed) {
  std::lock_guard lock(impl_->mutex);
  // Reading resets the flag under the same lock as the copy, so a change made later is kept for
  // the next call.
  if (changed) *changed = std::exchange(impl_->found_changed, false);
  std::vector<FoundRoom> out;
  for (const auto& [key, entry] : impl_->found) out.push_back(entry.first);
  return out;
}

std::string RoomNetwork::discovery_error() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->discovery_error;
}

void RoomNetwork::set_silent(bool on) {
  impl_->silent = on;
}

std::uint64_t RoomNetwork::bytes_sent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->sent;
}

std::uint64_t RoomNetwork::bytes_received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

}  // namespace qlv::host
