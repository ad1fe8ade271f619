#include "moneymatch/words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "host/host.hpp"
#include "platform/theme.hpp"

namespace qlv::moneymatch {
namespace {

// Language strings that show which key was read and with what, in order.
class Strings : public ThemeResources {
 public:
  std::map<std::string, std::string> texts{
      {"Hours", "%d hours"},     {"ScoringEx", "EX score"},     {"ScoringItg", "ITG score"},
      {"ShortEx", "EX"},         {"ShortItg", "ITG"},           {"OneSong", "one song"},
      {"SomeSongs", "%d songs"}, {"ModeLocal", "side by side"}, {"ModeOnline", "online"},
  };

  bool has_string(const std::string& section, const std::string& key) const override {
    return section == kStrings && texts.contains(key);
  }
  std::string get_string(const std::string& section, const std::string& key) const override {
    return has_string(section, key) ? texts.at(key) : key;
  }
  std::string current_language() const override { return "en"; }
  Value metric(const std::string&, const std::string&) const override { return {}; }
  Subscription set_value_resolver(ValueResolver) override { return {}; }
  void reload_metrics() override {}
  std::string folder_name() const override { return "Test"; }
  std::string display_name() const override { return "Test"; }
  std::string current_theme() const override { return "Test"; }
  std::string folder_path() const override { return "/Themes/Test"; }
  std::string graphic_path(const std::string& name) const override { return name; }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MoneyMatchWords, ClocksShowTheSecondBeingCountedDown) {
  const Strings strings;
  const struct {
    std::optional<double> seconds;
    std::string clock;
  } cases[] = {
      {0.04, "0:00"},
      {0.06, "0:01"},
      {1.04, "0:01"},
      {1.06, "0:02"},
      {59.5, "1:00"},
      {120.03, "2:00"},  // read just after its start: not a second above its length
      {754, "12:34"},
      {3600 - 0.1, "1:00:00"},
      {3600 + 62, "1:01:02"},
      {36000 - 1.1, "9:59:59"},
      {36000 - 0.04, "10 hours"},
      {100000, "27 hours"},
      {-5, "0:00"},
      {std::nullopt, "0:00"},
      {kNaN, "0:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Clock(strings, c.seconds), c.clock) << c.seconds.value_or(-1);
}

TEST(MoneyMatchWords, MoneyWithItsScaleDecimalsAndCurrency) {
  const struct {
    std::optional<double> minor;
    MoneyFormat currency;
    std::string written;
  } cases[] = {
      {500, {"EUR", "", {}, {}}, "5.00 EUR"},
      {500, {"USD", "$", {}, {}}, "$5.00"},
      {500, {"JPY", "", 0, 2}, "500.00 JPY"},
      {12345, {"USD", "$", 2, 0}, "$123"},
      {123456789, {"USD", "$", {}, {}}, "$1,234,567.89"},
      {100000, {"USD", "$", {}, {}}, "$1,000.00"},
      {99999, {"USD", "$", {}, {}}, "$999.99"},
      {1234, {"BHD", "", 3, {}}, "1.234 BHD"},
      {1, {"BTC", "", 12, 12}, "0.00000000 BTC"},  // never more than 8 decimals
      {250, {"EUR", "", 2.7, 1.9}, "2.5 EUR"},     // rounded down
      {250, {"EUR", "", -3, {}}, "250 EUR"},       // never below 0
      {-50, {"USD", "$", {}, {}}, "$-0.50"},
      {std::nullopt, {"USD", "$", {}, {}}, "$0.00"},
      {kNaN, {"", "", {}, {}}, "0.00 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Money(c.minor, c.currency), c.written) << c.minor.value_or(-1);
}

TEST(MoneyMatchWords, ScoresAndTheNamesOfTheTerms) {
  const Strings s;
  EXPECT_EQ(Score(9512), "95.12");
  EXPECT_EQ(Score(10000), "100.00");
  EXPECT_EQ(Score(std::nullopt), "0.00");
  EXPECT_EQ(Score(kNaN), "0.00");
  const struct {
    std::string word, want;
  } cases[] = {
      {ScoringName(s, "ex"), "EX score"},
      {ScoringName(s, "itg"), "ITG score"},
      {ScoringName(s, ""), "ITG score"},
      {ShortScoring(s, "ex"), "EX"},
      {ShortScoring(s, "EX"), "ITG"},
      {SongsText(s, 1), "one song"},
      {SongsText(s, std::nullopt), "one song"},
      {SongsText(s, 3), "3 songs"},
      {ModeName(s, "local"), "side by side"},
      {ModeName(s, "online"), "online"},
      {ModeName(s, ""), "online"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.word, c.want);
}

// The conversions of a format, in order ("%s left for %s" gives "ss").
std::string Conversions(std::string_view format) {
  std::string out;
  for (std::size_t at = format.find('%'); at != std::string_view::npos;
       at = format.find('%', at + 2)) {
    if (at + 1 >= format.size()) break;
    if (format[at + 1] != '%') out += format[at + 1];
  }
  return out;
}

// Every string the words read is in the program's language file and takes the words'
// arguments: a clock, a name or an amount as a text, a count or a song's number as a number.
TEST(MoneyMatchWords, TheLanguageFileHoldsEveryWordWithItsArguments) {
  const host::Host host;
  const struct {
    const char* key;
    const char* takes;
  } cases[] = {
      {"Hours", "d"},         {"ScoringEx", ""},
      {"ScoringItg", ""},     {"ShortEx", ""},
      {"ShortItg", ""},       {"OneSong", ""},
      {"SomeSongs", "d"},     {"ModeLocal", ""},
      {"ModeOnline", ""},     {"Each", "s"},
      {"Terms", "sss"},       {"TermsMode", "ss"},
      {"AnswerLeft", "s"},    {"SentLeft", "ss"},
      {"ApproveNote", "s"},   {"OtherApproveNote", "ss"},
      {"TokenGoneNote", "s"}, {"StartLeftOne", "s"},
      {"StartLeft", "s"},     {"LiveLeft", "s"},
      {"DecideLeft", "s"},    {"MissedLeftOne", "ss"},
      {"MissedLeft", "ssd"},  {"RejoinLeft", "sss"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(host.theme.has_string(kStrings, c.key)) << c.key;
    EXPECT_EQ(Conversions(host.theme.get_string(kStrings, c.key)), c.takes) << c.key;
  }
}

}  // namespace
}  // namespace qlv::moneymatch
