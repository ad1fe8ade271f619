#pragma once
// The host's WebSocket client over Boost.Beast: every socket runs on one thread of its own; what
// arrives waits in a queue until the frame loop's network step hands it on (`deliver`). Only
// "ws://" and "wss://" addresses at 127.0.0.1 are reached (others report an Error and are not
// retried); over TLS the server's certificate must be one the system trusts or the one handed to
// trust_certificate, for the address's host.
// Pings go out every `ping_seconds`, and a ping without a pong within `pong_timeout` gives the
// connection up as broken; a dropped socket connects again after 1 s, then 2, 4 ... up to 30 s,
// and the wait starts again at 1 s once it is open.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/websocket.hpp"

namespace qlv::host {

class BeastWebSocketClient : public WebSocketClient {
 public:
  BeastWebSocketClient();
  ~BeastWebSocketClient() override;
  BeastWebSocketClient(const BeastWebSocketClient&) = delete;
  BeastWebSocketClient& operator=(const BeastWebSocketClient&) = delete;

  std::unique_ptr<WebSocket> open(SocketOptions options,
                                  std::function<void(const SocketItem& item)> items) override;
  // The network step.
  void deliver();
  // A certificate (PEM) to trust besides the system's, for the connections opened from now on
  // (the local test service's, in tests and scenarios only).
  void trust_certificate(std::string pem);

  struct Impl;
  struct Event;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qlv::host
