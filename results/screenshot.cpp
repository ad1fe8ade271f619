/*
 * Builds the name prefixes for screenshots from today's date and, for the results, the song's
 * title, passes them to the platform's screenshot service and shows the picture taken. The keeper
 * works in two steps joined by one shared state: a code message saves the picture and notes the
 * player, then the AnimateScreenshot command uses up that note and flies the picture off the
 * screen. Its handlers hold the results context by reference, so the context must outlive the
 * frame.
 */
#include "results/screenshot.hpp"
#include "results/song_block.hpp"

#include <cstdio>

#include "core/text_fitting.hpp"
#include "core/utilities.hpp"
#include "platform/calendar.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/screenshots.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "songselect/favorites.hpp"

namespace qlv::Results {
namespace {

constexpr int kTitleCharacters = 10;

// Plain range checks give the same answer in every locale and accept negative char values, which
// std::isalnum does not.
bool AsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string TodaysFolder(const ResultsContext& cx) {
  const Date today = cx.calendar.today();
  return ScreenshotFolder(today.year, today.month, MonthName(cx, today.month));
}

// Who took the picture now on its way, between the code and the animation.
struct KeeperState {
  // Set after a successful save and emptied when the animation starts.
  std::optional<PlayerNumber> player;
};

}  // namespace

std::string SafeNamePart(std::string_view text) {
  std::string out(text);
  // Works byte by byte: in UTF-8 "Café 1" becomes "Caf___1", two underscores for the two bytes of
  // the accented letter and one for the blank.
  for (char& c : out)
    if (!AsciiLetterOrDigit(c)) c = '_';
  return out;
}

std::string ScreenshotTitlePart(std::string_view title) {
  const std::vector<std::string_view> characters = SplitCharacters(title);
  std::string first;
  // The cut comes before the bytes are replaced, so ten three-byte characters still give thirty
  // underscores.
  for (std::size_t i = 0; i < characters.size() && i < kTitleCharacters; ++i)
    first += characters[i];
  return SafeNamePart(first);
}

std::string ScreenshotFolder(int year, int month, std::string_view month_name) {
  char numbers[32];
  // The zero padding keeps the folders in calendar order when sorted by name: 2024, 3 and "March"
  // give "Tessaline/2024/03-March/".
  std::snprintf(numbers, sizeof numbers, "%04d/%02d-", year, month);
  return "Tessaline/" + std::string(numbers) + SafeNamePart(month_name) + "/";
}

std::string MonthName(const ResultsContext& cx, int month) {
  return cx.theme.get_string("Months", "Month" + std::to_string(month));
}

std::string ResultsScreenshotPrefix(const ResultsContext& cx) {
  return TodaysFolder(cx) + ScreenshotTitlePart(StageTitle(cx)) + "_";
}

std::string SummaryScreenshotPrefix(const ResultsContext& cx) {
  return TodaysFolder(cx);
}

bool SaveScreenshot(const ResultsContext& cx, PlayerNumber pn, const std::string& prefix) {
  if (!cx.screenshots) return false;
  return cx.screenshots->save_screenshot(pn, prefix, /*lossy=*/false, /*sign=*/false);
}

std::unique_ptr<scene::Frame> ScreenshotHandler(const ResultsContext& cx) {
  if (cx.global().GameMode == "Casual") return nullptr;
  auto state = std::make_shared<KeeperState>();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ScreenshotHandler"));
  root->on("CodeMessage", [&cx, state](scene::Actor&, const Value& params) {
    const Value name = params.get("Name");
    const Value player = params.get("PlayerNumber");
    if (!name.is_text() || !player.is_text()) return;
    const std::optional<PlayerNumber> pn = ParsePlayer(player.as_text());
    if (!pn) return;
    if (name.as_text() == "Screenshot") {
      // A failed save leaves the noted player alone and sends no broadcast.
      if (!SaveScreenshot(cx, *pn, ResultsScreenshotPrefix(cx))) return;
      // Noted before the broadcast, so the player is in place however soon the animation command
      // follows.
      state->player = pn;
      cx.messages.broadcast("ScreenshotCurrentScreen");
    } else if (name.as_text() == "Favorite1" || name.as_text() == "Favorite2") {
      addOrRemoveFavorite(cx.system, *pn);
    }
  });
  scene::Sprite& picture =
      root->add(scene::Sprite::make().name("ScreenshotPicture").visible(false));
  picture.on("MachineProfileMessage", [&cx](scene::Actor&) {
    SM(cx.system, Value(cx.theme.get_string("ScreenEvaluation", "MachineProfileScreenshot")));
  });
  root->on("AnimateScreenshot", [&cx, state, &picture](scene::Actor&) {
    const std::optional<PlayerNumber> pn = state->player;
    // Emptied at once, so an animation without a new save behind it takes the path for no player.
    state->player.reset();
    const std::optional<std::string>& texture = cx.global().ScreenshotTexture;
    if (!texture) return;
    const double w = cx.display.width(), h = cx.display.height();
    // Ends a flight still under way, so that its remaining steps don't move the newly loaded
    // picture.
    picture.finishtweening();
    picture.load(*texture);
    picture.visible(true).xy(w / 2, h / 2).zoomto(w / 5, h / 5).diffusealpha(1);
    picture.glowshift()
        .effectperiod(0.5)
        .effectcolor1(Color{1, 1, 1, 0})
        .effectcolor2(Color{1, 1, 1, 0.2});
    picture.sleep(0.4);
    std::optional<ProfileInfo> profile;
    if (pn) profile = cx.players.profile(*pn);
    if (profile && profile->persistent) {
      const double x = *pn == PlayerNumber::P1 ? 20 : w - 20;
      picture.smooth(0.75).xy(x, h + 10).zoom(0);
    } else {
      // Queued behind the 0.4 second hold, so the system message appears as the picture is about
      // to drop, not when it pops up.
      picture.queuecommand("MachineProfileMessage").sleep(0.25).smooth(0.75).y(h + 10).zoom(0);
    }
  });
  return root;
}

}  // namespace qlv::Results
