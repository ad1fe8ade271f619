#pragma once
// Results pane 7: where the song just played went online. The sign-in line, the service's lines
// about the song and, when the service sent one, the replay's QR code beside them. A long answer
// is drawn smaller and, if still too tall, a page at a time, turning every 5 s. As the results
// come on it records the song into the outside event's file and gives a player their C-mod back;
// when the service answers it takes the songs completed quests unlocked.

#include <functional>
#include <string>
#include <vector>

#include "platform/online_client.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The pane's measures: its width, the QR code's side, where the lines end below the origin.
inline constexpr double kOnlinePaneWidth = 290, kOnlineQrSize = 104, kOnlineLinesEnd = 166;
inline constexpr double kOnlineTextZoom = 0.8, kOnlineSmallestZoom = 0.65;

// One page: lines first .. last (from 0, inclusive) drawn at that size.
struct OnlinePage {
  std::size_t first = 0, last = 0;
  double zoom = kOnlineTextZoom;
  bool operator==(const OnlinePage&) const = default;
};
// The unzoomed height of a text wrapped at a width.
using TextHeight = std::function<double(const std::string& text, double wrap)>;
// The lines laid out in `room` units of height at the wrap width on screen: one page at 0.8 when
// they fit; else one page at the size the room allows (never below 0.65) when they fit so; else
// pages at 0.65 filled in order, each holding at least one line.
std::vector<OnlinePage> OnlinePages(const std::vector<std::string>& lines, double room,
                                    double wrap_width, const TextHeight& height);

// The sign-in line: "Signed in as ..." (the display name, else the user name); "Not signed in:
// ..." while the service can be reached; else "Quorlavine is offline".
std::string SignInLine(const AccountState& account, bool client, bool online);

// The lines joined with line breaks.
std::string JoinedLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last);

void DefineOnlinePane(const ResultsContext& cx);

}  // namespace qlv::Results
