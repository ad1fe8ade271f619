#pragma once
// The engine's WebSocket client: a text socket with pings and, when asked, automatic
// reconnection with a growing wait. What arrives (and what became of a send) is handed to the
// caller in the frame loop's network step, as the HTTP client does.

#include <functional>
#include <memory>
#include <string>

#include "platform/http.hpp"

namespace qlv {

enum class SocketItemKind {
  Open,     // connected (again)
  Message,  // a text frame: `text`
  Close,    // the connection ended: `code` (0 when none was given), `text` its reason
  Error,    // the connection failed or broke: `text`; `code` the HTTP status when the server
            // declined the upgrade (404: no such place), else 0
};

struct SocketItem {
  SocketItemKind kind = SocketItemKind::Message;
  std::string text;
  int code = 0;
};

struct SocketOptions {
  std::string url{};  // "ws://" at 127.0.0.1
  HttpHeaders headers{};
  double ping_seconds = 30;  // 0: no pings
  // A ping unanswered this long ends the connection as broken (an Error), which then
  // reconnects as any broken one does.
  double pong_timeout = 10;
  bool reconnect = true;  // after a Close or Error, connect again after 1, 2, 4 ... 30 s
  double connect_timeout = 10;
};

class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Sends a text frame; sent(true) once it went out, sent(false) when it could not (not
  // connected, or the connection broke), in a later network step.
  virtual void send(std::string text, std::function<void(bool sent)> sent) = 0;
  // Closes with the normal close code; nothing is reported after it, and no reconnection.
  virtual void close() = 0;
  virtual bool connected() const = 0;
};

class WebSocketClient {
 public:
  virtual ~WebSocketClient() = default;
  // Starts connecting; every item goes to `items` in a network step until the socket is
  // closed or dropped.
  virtual std::unique_ptr<WebSocket> open(SocketOptions options,
                                          std::function<void(const SocketItem& item)> items) = 0;
};

}  // namespace qlv
