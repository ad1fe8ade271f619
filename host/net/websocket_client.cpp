#include "host/net/websocket_client.hpp"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "host/net/http_client.hpp"

namespace qlv::host {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr double kFirstRetry = 1, kLongestRetry = 30;

struct Address {
  std::string host, port, target;
};

// "ws://host[:port]/path?query"; nothing for anything else.
std::optional<Address> ParseAddress(const std::string& url) {
  constexpr std::string_view scheme = "ws://";
  if (!url.starts_with(scheme)) return std::nullopt;
  const std::string rest = url.substr(scheme.size());
  const std::size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  Address a;
  a.target = slash == std::string::npos ? "/" : rest.substr(slash);
  if (a.target.front() == '?') a.target.insert(0, "/");
  const std::size_t colon = authority.rfind(':');
  a.host = authority.substr(0, colon);
  a.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
  if (a.host.empty() || a.port.empty()) return std::nullopt;
  return a;
}

}  // namespace

class Connection;

struct BeastWebSocketClient::Event {
  std::shared_ptr<Connection> conn;
  std::optional<SocketItem> item;
  std::function<void(bool)> sent;
  bool ok = false;
};

struct BeastWebSocketClient::Impl {
  asio::io_context ioc;
  asio::executor_work_guard<asio::io_context::executor_type> work{ioc.get_executor()};
  std::thread thread;
  std::mutex mutex;
  std::deque<Event> outbox;
  std::vector<Event> delivering;

  void post(Event e) {
    std::lock_guard lock(mutex);
    outbox.push_back(std::move(e));
  }
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(BeastWebSocketClient::Impl& impl, SocketOptions options,
             std::function<void(const SocketItem&)> items)
      : impl_(impl),
        options_(std::move(options)),
        items_(std::move(items)),
        resolver_(impl.ioc),
        ping_(impl.ioc),
        retry_(impl.ioc) {}

  // Frame thread.
  std::atomic<bool> closed{false};
  std::atomic<bool> is_open{false};
  const std::function<void(const SocketItem&)>& items() const { return items_; }

  // Service thread from here on.
  void start() {
    if (std::optional<HttpFailure> refused = RefusedAddress(options_.url)) {
      report({SocketItemKind::Error, refused->text, 0});
      return;
    }
    address_ = ParseAddress(options_.url);
    if (!address_) {
      report({SocketItemKind::Error, "Only ws:// addresses are reached.", 0});
      return;
    }
    connect();
  }

  void send(std::string text, std::function<void(bool)> sent) {
    if (!ws_ || !is_open) {
      impl_.post({shared_from_this(), std::nullopt, std::move(sent), false});
      return;
    }
    queue_.emplace_back(std::move(text), std::move(sent));
    if (queue_.size() == 1) write();
  }

  void shut() {
    closed = true;
    retry_.cancel();
    ping_.cancel();
    resolver_.cancel();
    if (ws_ && is_open) {
      is_open = false;
      ws_->async_close(websocket::close_code::normal,
                       [self = shared_from_this()](beast::error_code) {});
    } else if (ws_) {
      beast::error_code ec;
      beast::get_lowest_layer(*ws_).socket().close(ec);
    }
  }

 private:
  void report(SocketItem item) {
    impl_.post({shared_from_this(), std::move(item), nullptr, false});
  }

  void connect() {
    if (closed) return;
    ws_.emplace(impl_.ioc);
    buffer_.clear();
    resolver_.async_resolve(
        address_->host, address_->port,
        [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
          if (ec) return self->broke(ec);
          auto& layer = beast::get_lowest_layer(*self->ws_);
          layer.expires_after(
              std::chrono::milliseconds(static_cast<long>(self->options_.connect_timeout * 1000)));
          layer.async_connect(results, [self](beast::error_code ec, tcp::endpoint) {
            if (ec) return self->broke(ec);
            self->handshake();
          });
        });
  }

  void handshake() {
    ws_->set_option(websocket::stream_base::decorator(
        [headers = options_.headers](websocket::request_type& req) {
          for (const auto& [name, value] : headers) req.set(name, value);
        }));
    ws_->async_handshake(address_->host + ":" + address_->port, address_->target,
                         [self = shared_from_this()](beast::error_code ec) {
                           if (ec) return self->broke(ec);
                           if (self->closed) return;
                           beast::get_lowest_layer(*self->ws_).expires_never();
                           self->ws_->set_option(websocket::stream_base::timeout::suggested(
                               beast::role_type::client));
                           self->is_open = true;
                           self->wait_ = kFirstRetry;
                           self->report({SocketItemKind::Open, {}, 0});
                           self->read();
                           self->schedule_ping();
                         });
  }

  void read() {
    ws_->async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->broke(ec);
      self->report({SocketItemKind::Message, beast::buffers_to_string(self->buffer_.data()), 0});
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  void write() {
    ws_->text(true);
    ws_->async_write(asio::buffer(queue_.front().first),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       auto done = std::move(self->queue_.front().second);
                       self->queue_.pop_front();
                       self->impl_.post({self, std::nullopt, std::move(done), !ec});
                       if (!ec && !self->queue_.empty()) self->write();
                     });
  }

  void schedule_ping() {
    if (options_.ping_seconds <= 0) return;
    ping_.expires_after(std::chrono::milliseconds(static_cast<long>(options_.ping_seconds * 1000)));
    ping_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->closed || !self->is_open) return;
      self->ws_->async_ping({}, [self](beast::error_code ec) {
        if (!ec) self->schedule_ping();
      });
    });
  }

  // The connection ended or never came: say how, then connect again after the wait.
  void broke(beast::error_code ec) {
    const bool was_open = is_open.exchange(false);
    ping_.cancel();
    for (auto& [text, done] : queue_)
      impl_.post({shared_from_this(), std::nullopt, std::move(done), false});
    queue_.clear();
    if (closed) return;
    if (ec == websocket::error::closed)
      report(
          {SocketItemKind::Close, std::string(ws_->reason().reason.c_str()), ws_->reason().code});
    else if (was_open || !reported_failure_)
      report({SocketItemKind::Error, ec.message(), 0});
    reported_failure_ = !was_open;
    if (!options_.reconnect) return;
    retry_.expires_after(std::chrono::milliseconds(static_cast<long>(wait_ * 1000)));
    wait_ = std::min(wait_ * 2, kLongestRetry);
    retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->connect();
    });
  }

  BeastWebSocketClient::Impl& impl_;
  SocketOptions options_;
  std::function<void(const SocketItem&)> items_;
  std::optional<Address> address_;
  tcp::resolver resolver_;
  asio::steady_timer ping_, retry_;
  std::optional<websocket::stream<beast::tcp_stream>> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::pair<std::string, std::function<void(bool)>>> queue_;
  double wait_ = kFirstRetry;
  bool reported_failure_ = false;
};

namespace {

class Handle final : public WebSocket {
 public:
  Handle(BeastWebSocketClient::Impl& impl, std::shared_ptr<Connection> conn)
      : impl_(impl), conn_(std::move(conn)) {}
  ~Handle() override { close(); }
  void send(std::string text, std::function<void(bool)> sent) override {
    if (conn_->closed) return;
    asio::post(impl_.ioc, [conn = conn_, text = std::move(text), sent = std::move(sent)]() mutable {
      conn->send(std::move(text), std::move(sent));
    });
  }
  void close() override {
    if (conn_->closed.exchange(true)) return;
    asio::post(impl_.ioc, [conn = conn_] { conn->shut(); });
  }
  bool connected() const override { return conn_->is_open && !conn_->closed; }

 private:
  BeastWebSocketClient::Impl& impl_;
  std::shared_ptr<Connection> conn_;
};

}  // namespace

BeastWebSocketClient::BeastWebSocketClient() : impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread([impl = impl_.get()] { impl->ioc.run(); });
}

BeastWebSocketClient::~BeastWebSocketClient() {
  impl_->work.reset();
  impl_->ioc.stop();
  impl_->thread.join();
}

std::unique_ptr<WebSocket> BeastWebSocketClient::open(
    SocketOptions options, std::function<void(const SocketItem& item)> items) {
  auto conn = std::make_shared<Connection>(*impl_, std::move(options), std::move(items));
  asio::post(impl_->ioc, [conn] { conn->start(); });
  return std::make_unique<Handle>(*impl_, conn);
}

void BeastWebSocketClient::deliver() {
  Impl& impl = *impl_;
  {
    std::lock_guard lock(impl.mutex);
    if (impl.outbox.empty()) return;
    impl.delivering.assign(std::make_move_iterator(impl.outbox.begin()),
                           std::make_move_iterator(impl.outbox.end()));
    impl.outbox.clear();
  }
  for (Event& e : impl.delivering) {
    if (e.conn->closed) continue;
    if (e.item) {
      if (e.conn->items()) e.conn->items()(*e.item);
    } else if (e.sent) {
      e.sent(e.ok);
    }
  }
  impl.delivering.clear();
}

}  // namespace qlv::host
