#include "host/net/websocket_client.hpp"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <algorithm>
#include <atomic>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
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
namespace ssl = asio::ssl;

constexpr double kFirstRetry = 1, kLongestRetry = 30;

struct Address {
  std::string host, port, target;
  bool tls = false;
};

// "ws://host[:port]/path?query" or "wss://..."; nothing for anything else.
std::optional<Address> ParseAddress(const std::string& url) {
  const bool tls = url.starts_with("wss://");
  const std::string_view scheme = tls ? "wss://" : "ws://";
  if (!url.starts_with(scheme)) return std::nullopt;
  const std::string rest = url.substr(scheme.size());
  const std::size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  Address a;
  a.tls = tls;
  a.target = slash == std::string::npos ? "/" : rest.substr(slash);
  if (a.target.front() == '?') a.target.insert(0, "/");
  const std::size_t colon = authority.rfind(':');
  a.host = authority.substr(0, colon);
  a.port = colon == std::string::npos ? (tls ? "443" : "80") : authority.substr(colon + 1);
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
  std::string trusted;  // a certificate (PEM) trusted besides the system's; under `mutex`

  void post(Event e) {
    std::lock_guard lock(mutex);
    outbox.push_back(std::move(e));
  }
};

// What the frame thread and the events see of a connection.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  explicit Connection(std::function<void(const SocketItem&)> items) : items_(std::move(items)) {}
  virtual ~Connection() = default;

  // Frame thread.
  std::atomic<bool> closed{false};
  std::atomic<bool> is_open{false};
  const std::function<void(const SocketItem&)>& items() const { return items_; }

  // Service thread.
  virtual void start() = 0;
  virtual void send(std::string text, std::function<void(bool)> sent) = 0;
  virtual void shut() = 0;

 private:
  std::function<void(const SocketItem&)> items_;
};

// A connection over plain TCP ("ws://") or TLS ("wss://"), the server's certificate checked
// against the system's authorities and the one the client was told to trust, and its name
// against the address's host.
template <bool kTls>
class ConnectionOver final : public Connection {
 public:
  using Stream = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
  ConnectionOver(BeastWebSocketClient::Impl& impl, SocketOptions options,
                 std::function<void(const SocketItem&)> items, Address address)
      : Connection(std::move(items)),
        impl_(impl),
        options_(std::move(options)),
        address_(std::move(address)),
        resolver_(impl.ioc),
        ping_(impl.ioc),
        pong_(impl.ioc),
        retry_(impl.ioc) {}

  void start() override {
    if (std::optional<HttpFailure> refused = RefusedAddress(options_.url)) {
      report({SocketItemKind::Error, refused->text, 0});
      return;
    }
    for (const auto& [name, value] : options_.headers)
      if (!IsPlainHeader(name, value)) {
        report({SocketItemKind::Error, "A header of the request is not plain.", 0});
        return;
      }
    if constexpr (kTls) {
      tls_.emplace(ssl::context::tls_client);
      tls_->set_verify_mode(ssl::verify_peer);
      beast::error_code ec;
      tls_->set_default_verify_paths(ec);
      std::string trusted;
      {
        std::lock_guard lock(impl_.mutex);
        trusted = impl_.trusted;
      }
      if (!trusted.empty()) tls_->add_certificate_authority(asio::buffer(trusted), ec);
    }
    connect();
  }

  void send(std::string text, std::function<void(bool)> sent) override {
    if (!ws_ || !is_open) {
      impl_.post({shared_from_this(), std::nullopt, std::move(sent), false});
      return;
    }
    queue_.emplace_back(std::move(text), std::move(sent));
    if (!writing_) write();
  }

  void shut() override {
    closed = true;
    retry_.cancel();
    ping_.cancel();
    pong_.cancel();
    resolver_.cancel();
    if (ws_ && is_open) {
      is_open = false;
      ws_->async_close(websocket::close_code::normal, [self = me()](beast::error_code) {});
    } else if (ws_) {
      beast::error_code ec;
      beast::get_lowest_layer(*ws_).socket().close(ec);
    }
  }

 private:
  void report(SocketItem item) {
    impl_.post({shared_from_this(), std::move(item), nullptr, false});
  }

  std::shared_ptr<ConnectionOver> me() {
    return std::static_pointer_cast<ConnectionOver>(shared_from_this());
  }

  void connect() {
    if (closed) return;
    if constexpr (kTls)
      ws_.emplace(impl_.ioc, *tls_);
    else
      ws_.emplace(impl_.ioc);
    buffer_.clear();
    resolver_.async_resolve(
        address_.host, address_.port,
        [self = me()](beast::error_code ec, tcp::resolver::results_type results) {
          if (ec) return self->broke(ec);
          auto& layer = beast::get_lowest_layer(*self->ws_);
          layer.expires_after(
              std::chrono::milliseconds(static_cast<long>(self->options_.connect_timeout * 1000)));
          layer.async_connect(results, [self](beast::error_code ec, tcp::endpoint) {
            if (ec) return self->broke(ec);
            if constexpr (kTls)
              self->secure();
            else
              self->handshake();
          });
        });
  }

  // The TLS handshake, the certificate's name held to the address's host.
  void secure() {
    if constexpr (kTls) {
      SSL* ssl = ws_->next_layer().native_handle();
      X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
      beast::error_code ec;
      asio::ip::make_address(address_.host, ec);
      if (!ec) {
        X509_VERIFY_PARAM_set1_ip_asc(param, address_.host.c_str());
      } else {
        X509_VERIFY_PARAM_set1_host(param, address_.host.c_str(), 0);
        SSL_set_tlsext_host_name(ssl, address_.host.c_str());
      }
      ws_->next_layer().async_handshake(ssl::stream_base::client,
                                        [self = me()](beast::error_code ec) {
                                          if (ec) return self->broke(ec);
                                          self->handshake();
                                        });
    }
  }

  void handshake() {
    ws_->set_option(websocket::stream_base::decorator(
        [headers = options_.headers](websocket::request_type& req) {
          for (const auto& [name, value] : headers) req.set(name, value);
        }));
    answer_ = {};
    ws_->async_handshake(answer_, address_.host + ":" + address_.port, address_.target,
                         [self = me()](beast::error_code ec) {
                           if (ec) return self->broke(ec);
                           if (self->closed) return;
                           beast::get_lowest_layer(*self->ws_).expires_never();
                           self->ws_->set_option(websocket::stream_base::timeout::suggested(
                               beast::role_type::client));
                           self->ws_->control_callback(
                               [raw = self.get()](websocket::frame_type kind, beast::string_view) {
                                 if (kind == websocket::frame_type::pong) raw->heard_pong();
                               });
                           self->is_open = true;
                           self->wait_ = kFirstRetry;
                           self->report({SocketItemKind::Open, {}, 0});
                           self->read();
                           self->schedule_ping();
                         });
  }

  void read() {
    ws_->async_read(buffer_, [self = me()](beast::error_code ec, std::size_t) {
      if (ec) return self->broke(ec);
      self->report({SocketItemKind::Message, beast::buffers_to_string(self->buffer_.data()), 0});
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  void write() {
    writing_ = true;
    ws_->text(true);
    ws_->async_write(asio::buffer(queue_.front().first),
                     [self = me()](beast::error_code ec, std::size_t) {
                       self->writing_ = false;
                       if (self->queue_.empty()) return;
                       auto done = std::move(self->queue_.front().second);
                       self->queue_.pop_front();
                       self->impl_.post({self, std::nullopt, std::move(done), !ec});
                       if (!self->queue_.empty() && self->is_open) self->write();
                     });
  }

  void schedule_ping() {
    if (options_.ping_seconds <= 0) return;
    ping_.expires_after(std::chrono::milliseconds(static_cast<long>(options_.ping_seconds * 1000)));
    ping_.async_wait([self = me()](beast::error_code ec) {
      if (ec || self->closed || !self->is_open) return;
      if (self->awaiting_pong_) return self->schedule_ping();  // the last one is still out
      self->await_pong();
      self->ws_->async_ping({}, [self](beast::error_code ec) {
        if (!ec) self->schedule_ping();
      });
    });
  }

  // The pong must come within the time-out, else the connection is given up: its socket
  // closed, so the read under way ends and the connection is made again.
  void await_pong() {
    awaiting_pong_ = true;
    const int ping = ++pings_;
    pong_.expires_after(std::chrono::milliseconds(static_cast<long>(options_.pong_timeout * 1000)));
    pong_.async_wait([self = me(), ping](beast::error_code ec) {
      if (ec || self->closed || !self->is_open || self->pings_ != ping || !self->awaiting_pong_)
        return;
      self->gave_up_ = true;
      beast::error_code ignored;
      beast::get_lowest_layer(*self->ws_).socket().close(ignored);
    });
  }

  void heard_pong() {
    awaiting_pong_ = false;
    pong_.cancel();
  }

  // The connection ended or never came: say how, then connect again after the wait.
  void broke(beast::error_code ec) {
    const bool was_open = is_open.exchange(false);
    ping_.cancel();
    pong_.cancel();
    ++pings_;
    awaiting_pong_ = false;
    const bool gave_up = std::exchange(gave_up_, false);
    // The frame being written stays until its write completes (its text is in use); the rest
    // fail now.
    auto unsent = queue_.begin();
    if (writing_ && unsent != queue_.end()) ++unsent;
    for (auto it = unsent; it != queue_.end(); ++it)
      impl_.post({shared_from_this(), std::nullopt, std::move(it->second), false});
    queue_.erase(unsent, queue_.end());
    if (closed) return;
    if (ec == websocket::error::closed)
      report(
          {SocketItemKind::Close, std::string(ws_->reason().reason.c_str()), ws_->reason().code});
    else if (gave_up)
      report({SocketItemKind::Error, "No answer to a ping: the connection is given up.", 0});
    else if (was_open || !reported_failure_)
      report(
          {SocketItemKind::Error, ec.message(),
           ec == websocket::error::upgrade_declined ? static_cast<int>(answer_.result_int()) : 0});
    reported_failure_ = !was_open;
    if (!options_.reconnect) return;
    retry_.expires_after(std::chrono::milliseconds(static_cast<long>(wait_ * 1000)));
    wait_ = std::min(wait_ * 2, kLongestRetry);
    retry_.async_wait([self = me()](beast::error_code ec) {
      if (!ec) self->connect();
    });
  }

  BeastWebSocketClient::Impl& impl_;
  SocketOptions options_;
  Address address_;
  std::optional<ssl::context> tls_;
  tcp::resolver resolver_;
  asio::steady_timer ping_, pong_, retry_;
  int pings_ = 0;  // a newer ping, or a broken connection, makes an older ping's wait moot
  bool awaiting_pong_ = false, gave_up_ = false;
  std::optional<websocket::stream<Stream>> ws_;
  websocket::response_type answer_;  // the server's answer to the upgrade
  beast::flat_buffer buffer_;
  std::deque<std::pair<std::string, std::function<void(bool)>>> queue_;
  bool writing_ = false;  // a write of queue_.front() is under way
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

void BeastWebSocketClient::trust_certificate(std::string pem) {
  std::lock_guard lock(impl_->mutex);
  impl_->trusted = std::move(pem);
}

namespace {

// A connection that never came: it says why, once.
class Refused final : public Connection {
 public:
  Refused(BeastWebSocketClient::Impl& impl, std::function<void(const SocketItem&)> items,
          std::string why)
      : Connection(std::move(items)), impl_(impl), why_(std::move(why)) {}
  void start() override {
    impl_.post({shared_from_this(), SocketItem{SocketItemKind::Error, why_, 0}, nullptr, false});
  }
  void send(std::string, std::function<void(bool)> sent) override {
    impl_.post({shared_from_this(), std::nullopt, std::move(sent), false});
  }
  void shut() override { closed = true; }

 private:
  BeastWebSocketClient::Impl& impl_;
  std::string why_;
};

}  // namespace

std::unique_ptr<WebSocket> BeastWebSocketClient::open(
    SocketOptions options, std::function<void(const SocketItem& item)> items) {
  std::shared_ptr<Connection> conn;
  std::optional<Address> address = ParseAddress(options.url);
  if (!address)
    conn = std::make_shared<Refused>(*impl_, std::move(items),
                                     "Only ws:// and wss:// addresses are reached.");
  else if (address->tls)
    conn = std::make_shared<ConnectionOver<true>>(*impl_, std::move(options), std::move(items),
                                                  std::move(*address));
  else
    conn = std::make_shared<ConnectionOver<false>>(*impl_, std::move(options), std::move(items),
                                                   std::move(*address));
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
