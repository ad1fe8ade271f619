#pragma once
// Small helpers that many screens share around the players' options and the play: the option
// rows' lists of judgment graphics, hold judgments and combo fonts (found by looking at the
// theme's folders), the text of a player's modifiers, the player's frame, the credit count,
// the background filter's darkness, course lengths, chart author texts and the date tests.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

namespace scene {
class Frame;
}  // namespace scene

class System;
class Actor;

// ---- Graphic names and lists ---------------------------------------------------------------

// The graphic's name without its sprite-sheet hints: every " <n>x<m>", every " (doubleres)",
// then every ".png". "Tessa 2x6 (doubleres).png" gives "Tessa".
std::string StripSpriteHints(std::string_view filename);
// A name holding a blank, digits, "x" and digits, and a dot followed by letters.
bool IsSpriteSheet(std::string_view filename);

// The judgment-graphic list from a folder listing: "Tessa" sheets first (each one found goes
// before those already there), the other sheets in listing order, "None" last.
std::vector<std::string> JudgmentGraphicsFromListing(const std::vector<std::string>& names);
// Whether a folder of that name holding those files is a combo font: a sprite sheet whose
// stripped name is the folder's name, and the folder's name with ".ini".
bool IsComboFontFolder(std::string_view folder, const std::vector<std::string>& files);
// Fonts in listing order put in the offered order: "Darid" first, "Darid (Cursed)" last.
std::vector<std::string> OrderComboFonts(const std::vector<std::string>& fonts);

// Judgment graphics in the theme's "Graphics/_judgments", "None" last.
std::vector<std::string> GetJudgmentGraphics(const System& sys);
// Hold-judgment graphics in the theme's "Graphics/_HoldJudgments/".
std::vector<std::string> GetHoldJudgments(const System& sys);
// Combo fonts in the theme's "Fonts/_Combo Fonts/", one sub-folder each.
std::vector<std::string> GetComboFonts(const System& sys);
// The font a combo font of that name is drawn in: "<theme>/Fonts/_Combo Fonts/<name>/<name>".
std::string ComboFontPath(const System& sys, const std::string& name);

// ---- Modifier text and the player's frame --------------------------------------------------

// The player's active modifiers as one text ("1x, Overhead, 50% Mini").
std::string GetPlayerOptionsString(const System& sys, PlayerNumber pn,
                                   ModsLevel level = ModsLevel::Preferred);
// The player's frame on the gameplay or edit screen, in the top screen's frame; nothing (and a
// script error when there is no screen at all) when it cannot be found.
scene::Frame* GetPlayerAF(const System& sys, PlayerNumber pn);

// ---- Credits and filters -------------------------------------------------------------------

struct CreditsRecord {
  int Credits = 0;
  int Remainder = 0;
  int CoinsPerCredit = 1;
  friend bool operator==(const CreditsRecord&, const CreditsRecord&) = default;
};
// Credits in `coins` at `coins_per_credit`, read by the engine's rule (CoinsPerCredit).
CreditsRecord CreditsFor(int coins, int coins_per_credit);
// The credits in the machine now, at the price a join takes. A "CoinsPerCredit" below 1 counts
// as 1, with a warning.
CreditsRecord GetCredits(const System& sys);

// The background filter's darkness in percent per `BackgroundFilter` value.
std::map<std::string, double, std::less<>> BackgroundFilterValues();

// ---- Course lengths ------------------------------------------------------------------------

// The sum of the entries' last seconds divided by the rate.
double CourseLength(const std::vector<double>& last_seconds, double rate);
// The length up to and including the entry during which the player died; -1 without a death.
double CourseLengthPlayed(const std::vector<double>& last_seconds, double rate,
                          std::optional<double> death_second);
// Seconds of the player's course at the current music rate.
double TotalCourseLength(const System& sys, PlayerNumber pn);
// Seconds of the player's course played before the fail; -1 when the player did not fail.
double TotalCourseLengthPlayed(const System& sys, PlayerNumber pn);

// ---- Chart author texts --------------------------------------------------------------------

// In course mode one text per course entry (empty where the entry has none); otherwise the
// current chart's author credit, description and chart name, each when not empty.
std::vector<std::string> GetStepsCredit(const System& sys, PlayerNumber pn);

// ---- Date tests ----------------------------------------------------------------------------

// Easter eggs on, and December.
bool HolidayCheer(const System& sys);
// The dark look: rainbow mode or the holiday, while the engine runs this theme.
bool DarkUI(const System& sys);
// Easter eggs on, October, and the "Spooky" visual style.
bool IsSpooky(const System& sys);

}  // namespace qlv
