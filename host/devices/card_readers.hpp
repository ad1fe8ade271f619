#pragma once
// The host's card readers: none attached until a test or scenario attaches them or presents a
// card, which then reaches every listener at once.

#include <string>

#include "host/listener_list.hpp"
#include "platform/card_readers.hpp"

namespace qlv::host {

class HostCardReaders : public CardReaders {
 public:
  bool attached() const override { return attached_; }
  Subscription on_card(CardHandler handler) override { return listeners_.add(std::move(handler)); }

  // ---- The host's side
  void attach(bool on) { attached_ = on; }
  // Presents a card at the side's reader (attaching the readers).
  void present(PlayerNumber pn, const std::string& code) {
    attached_ = true;
    listeners_.each([&](const CardHandler& fn) { fn(pn, code); });
  }

 private:
  bool attached_ = false;
  ListenerList<CardHandler> listeners_;
};

}  // namespace qlv::host
