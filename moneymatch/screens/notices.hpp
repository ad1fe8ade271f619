#pragma once
// The money-match notices: news of a player's matches (a challenge to answer, a stake to
// approve, a match to play or rejoin, a sign-out that dropped this game from its match) comes
// down under the screen's header as a small gold panel, one after another, on any screen. The
// module lives in the always-present system layer for the whole run; tapped, or with SELECT on
// the title menu and song selection, a notice opens the matches screen on its match.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/overridable.hpp"
#include "moneymatch/context.hpp"
#include "songselect/overlay_shared.hpp"  // fn::MoneyMatch::OpenNotice

namespace qlv::scene {
class Frame;
}

namespace qlv::moneymatch {

inline constexpr const char* kNoticeModule = "_modules/QLV MoneyMatch Notice";
// Song selection's menu took or gave back the controls.
inline constexpr const char* kMoneyMatchMenu = "QLVMoneyMatchMenu";

// How long a notice stays up, and the waits of the queue.
inline constexpr double kNoticeShown = 9, kNoticeDown = 0.25, kNoticeUp = 0.2;
inline constexpr double kAfterGone = 0.4, kAfterScreen = 0.6, kRefreshEvery = 0.5;

// One piece of news: Kind "Challenge", "Approve", "Ready" or "SignedOut".
struct Notice {
  std::string kind, username, id;
  bool opened = false;
  bool same(const Notice& o) const {
    return kind == o.kind && username == o.username && id == o.id;
  }
};

// The notices in the order they came; one that already waits is not queued again.
class NoticeQueue {
 public:
  // False when the same notice already waits.
  bool Push(Notice n);
  void PushFront(Notice n);
  std::optional<Notice> Take();
  std::size_t size() const { return waiting_.size(); }

 private:
  std::deque<Notice> waiting_;
};

// What the top screen means for a notice. `menu_open`: song selection's menu holds the
// controls; `live`: a match is being played here.
bool NoticeWaitsOn(std::string_view screen, bool menu_open, bool live);
bool NoticeOpensFrom(std::string_view screen, bool menu_open, bool live);
// The screens whose SELECT opens a notice.
bool SelectOpensOn(std::string_view screen);

// The panel's size and the middle of it, down from the screen's top.
struct NoticePlace {
  double w = 0, h = 96, y = 0;
  bool over_title = false;
  bool operator==(const NoticePlace&) const = default;
};
NoticePlace PlaceOf(double screen_w, double screen_h, bool big_title);

// What a notice says; none when its match is not known.
struct NoticeWords {
  std::string heading, detail;
};
std::optional<NoticeWords> WordsOf(const MoneyMatchContext& cx, const Notice& n);
// Whether the notice is still worth showing.
bool StillTrue(const MoneyMatchContext& cx, const Notice& n);
// The hint line on that screen (empty for none).
std::string HintOf(const MoneyMatchContext& cx, const Notice& n, std::string_view screen);

// The module's tree (kept by the system layer for the whole run).
std::unique_ptr<scene::Frame> NoticeTree(const MoneyMatchContext& cx);
// Hands the module to the system layer and defines `QLV.MoneyMatch.OpenNotice`.
void InstallNotices(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
