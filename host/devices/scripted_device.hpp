#pragma once
// What the host's device services over a scripted world share (Wi-Fi, Bluetooth): whether the
// service is there, the system's permission to use the device and whether the system grants it
// when asked, the standing busy and error texts, the calls asked of the service by name (for
// tests), and the message every change broadcasts.

#include <map>
#include <string>
#include <utility>

#include "platform/messages.hpp"

namespace qlv::host {

class ScriptedDevice {
 public:
  ScriptedDevice(MessageBus& messages, std::string changed_message)
      : messages_(messages), changed_message_(std::move(changed_message)) {}

  void set_available(bool on) { available_ = on; }
  // The system's answer to the permission question and whether it is given now.
  void set_permission(bool given) {
    permission_ = given;
    changed();
  }
  void set_grants_permission(bool grants) { grants_ = grants; }
  void set_error(const std::string& error) {
    error_ = error;
    changed();
  }
  // What the page asked, for tests: calls by name.
  int calls(const std::string& name) const {
    auto it = calls_.find(name);
    return it == calls_.end() ? 0 : it->second;
  }

 protected:
  void changed() { messages_.broadcast(changed_message_); }
  void count(const std::string& name) { ++calls_[name]; }
  // The permission question: given when the system grants it.
  void ask_permission() {
    count("AskPermission");
    if (grants_) set_permission(true);
  }

  MessageBus& messages_;
  bool available_ = true, permission_ = true, grants_ = true;
  std::string busy_, error_;

 private:
  std::string changed_message_;
  std::map<std::string, int> calls_;
};

}  // namespace qlv::host
