#pragma once
// The outside score service's result cards over the results: one player's set at a time, with
// that player's input taken from the screen while they are up, until the player closes them;
// a set that comes while another is open waits its turn.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The cards as a plain model.
class CardViewer {
 public:
  struct Set {
    PlayerNumber player = PlayerNumber::P1;
    std::vector<std::string> images;
  };
  // A player's cards are ready: they open unless another's are open (then they queue). A set
  // without images does nothing. Answers whether they opened now.
  bool arrive(Set set);
  // What a first press of the open player does; nothing for anyone else's (it passes on).
  enum class Press { PassOn, Consumed, Close };
  Press press(PlayerNumber pn, const std::string& button);
  // Closes the open set; answers the next set to open, when one waits.
  std::optional<Set> close();

  std::optional<PlayerNumber> open_player() const;
  std::size_t shown() const { return index_; }  // from 0
  const std::vector<std::string>& images() const { return open_ ? open_->images : kNone; }

 private:
  static inline const std::vector<std::string> kNone{};
  std::optional<Set> open_;
  std::size_t index_ = 0;
  std::deque<Set> queue_;
};

// The card images of the online-service client's record of a player's last song; none unless
// its ArrowCloudImages list is there.
std::vector<std::string> CardImages(const Value& last_song);
// "ArrowCloud · <name>  ◀ n / N ▶ · Start to close" (the count only with more than one card).
std::string CardCaption(const std::string& name, std::size_t shown, std::size_t count);

void DefineOnlineCards(const ResultsContext& cx);

}  // namespace qlv::Results
