#pragma once
// The machine's money and mode: coin mode, coins, premium, event mode.

#include "platform/types.hpp"

namespace qlv {

class Machine {
 public:
  virtual ~Machine() = default;
  virtual CoinMode coin_mode() const = 0;
  virtual int coins() const = 0;
  virtual Premium premium() const = 0;
  virtual bool is_event_mode() const = 0;  // the preference or the temporary event mode
  virtual void set_temporary_event_mode(bool on) = 0;
};

}  // namespace qlv
