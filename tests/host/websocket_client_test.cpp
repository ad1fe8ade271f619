// The host's WebSocket client: a connection that stops answering pings is given up.

#include "host/net/websocket_client.hpp"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/host.hpp"
#include "tests/network_wait.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::host {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// A server on 127.0.0.1 that takes one WebSocket connection and then never reads from it, so
// its pings go unanswered, as over a network that died without a word.
struct SilentServer {
  SilentServer() : acceptor(ioc, {asio::ip::make_address("127.0.0.1"), 0}) {
    port = acceptor.local_endpoint().port();
    thread = std::thread([this] {
      boost::system::error_code ec;
      tcp::socket socket = acceptor.accept(ec);
      if (ec) return;
      websocket::stream<tcp::socket> ws(std::move(socket));
      ws.accept(ec);
      stop.get_future().wait();
    });
  }
  ~SilentServer() {
    stop.set_value();
    boost::system::error_code ec;
    acceptor.close(ec);
    thread.join();
  }
  asio::io_context ioc;
  tcp::acceptor acceptor;
  unsigned short port = 0;
  std::promise<void> stop;
  std::thread thread;
};

struct Socket {
  std::vector<SocketItem> items;
  std::unique_ptr<WebSocket> socket;
  bool has(SocketItemKind kind) const {
    for (const SocketItem& i : items)
      if (i.kind == kind) return true;
    return false;
  }
};

TEST(WebSocketClient, ASocketWhosePingsGoUnansweredIsGivenUp) {
  Host host;
  SilentServer silent;
  tests::LocalService service;
  service.add_account({"anna", "Anna", nlohmann::json::object()});
  const std::string live = "ws://127.0.0.1:" + std::to_string(service.port()) +
                           "/api/v1/realtime?token=" + service.sign_in("anna");
  Socket dead, alive;
  auto open = [&](Socket& s, const std::string& url) {
    s.socket = host.websockets.open(
        {.url = url, .ping_seconds = 0.1, .pong_timeout = 0.3, .reconnect = false},
        [&s](const SocketItem& item) { s.items.push_back(item); });
  };
  open(dead, "ws://127.0.0.1:" + std::to_string(silent.port) + "/");
  open(alive, live);
  ASSERT_TRUE(
      tests::PumpUntil([&] { host.frame(); }, [&] { return dead.has(SocketItemKind::Error); }, 5));
  ASSERT_GE(dead.items.size(), 2u);
  EXPECT_EQ(dead.items.front().kind, SocketItemKind::Open);
  EXPECT_EQ(dead.items.back().text, "No answer to a ping: the connection is given up.");
  EXPECT_FALSE(dead.socket->connected());
  // The service answers its pings: that socket stays.
  EXPECT_TRUE(alive.socket->connected());
  EXPECT_FALSE(alive.has(SocketItemKind::Error));
}

}  // namespace
}  // namespace qlv::host
