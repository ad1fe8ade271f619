#pragma once
// The machine's money and mode: coin mode, coins, premium, event mode.

#include <optional>
#include <string>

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
  // Adds coins (a negative number takes them); the coins never fall below 0.
  virtual void InsertCoin(int coins) = 0;
  // Opens the address in the system browser; false when the device has none it can name.
  virtual bool OpenUrl(const std::string& /*url*/) { return false; }
};

// The coins one credit takes, from the "CoinsPerCredit" preference: below 1 (or missing) it
// counts as 1, past the int range as the largest int. The engine's join and the theme's credit
// count both go by this rule.
int CoinsPerCredit(std::optional<double> preference);

}  // namespace qlv
