/*
 * Checks the texts a money match shows, from clocks and amounts to hints and the score table. The
 * plain functions get a Strings theme whose texts reveal which key was read and with what
 * arguments; the MatchWordsTest cases copy the same texts into the host's theme and go through the
 * context from cx(). There, sign_in puts players on sides, clock_known fixes the service's time,
 * and In writes deadlines counted from that same moment, so a countdown has a known text. One test
 * keeps the host's own language strings and checks their keys and placeholders.
 */
#include "moneymatch/words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "host/host.hpp"
#include "look/look.hpp"
#include "moneymatch/clock.hpp"
#include "online/accounts.hpp"
#include "platform/theme.hpp"
#include "tests/online/service_fixture.hpp"

namespace qlv::moneymatch {
namespace {

// Language strings that show which key was read and with what, in order.
class Strings : public ThemeResources {
 public:
  // Public because SetUp copies the entries into the host's theme. Each text names its key's
  // purpose and keeps its placeholders in order, so a result such as "missed 0:30 bo song 2"
  // proves both the key and the order of the arguments. BackHint has no BackHintOne beside it,
  // which the hint test relies on.
  std::map<std::string, std::string> texts{
      {"Hours", "%d hours"},
      {"ScoringEx", "EX score"},
      {"ScoringItg", "ITG score"},
      {"ShortEx", "EX"},
      {"ShortItg", "ITG"},
      {"OneSong", "one song"},
      {"SomeSongs", "%d songs"},
      {"ModeLocal", "side by side"},
      {"ModeOnline", "online"},
      {"Each", "%s each"},
      {"Terms", "terms %s | %s | %s"},
      {"TermsMode", "%s | %s"},
      {"AnswerLeft", "answer %s"},
      {"SentLeft", "sent %s %s"},
      {"ApproveNote", "approve %s"},
      {"OtherApproveNote", "other approves %s %s"},
      {"TokenGoneNote", "token gone %s"},
      {"StartLeftOne", "start the song %s"},
      {"StartLeft", "start %s"},
      {"LiveLeft", "live %s"},
      {"DecideLeft", "decide %s"},
      {"MissedLeftOne", "missed the song %s %s"},
      {"MissedLeft", "missed %s %s song %d"},
      {"RejoinLeft", "rejoin %s %s %s"},
      {"PayingOut", "paying %s %s"},
      {"Returning", "returning"},
      {"DeletedPlayer", "(deleted)"},
      {"PickHint", "%s: pick a song"},
      {"PickHintOne", "pick a song"},
      {"BackHint", "%s: back"},
  };

  bool has_string(const std::string& section, const std::string& key) const override {
    return section == kStrings && texts.contains(key);
  }
  // A key that is missing, or asked for in another section, comes back as itself, so a wrong key
  // appears in the failed comparison. Asking has_string first also keeps at() from throwing.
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
  // The clock rounds up to the second being counted down, but forgives a small excess: 1.04 still
  // shows 0:01 and 1.06 shows 0:02. Hours appear from 3600 on, and 3599.9 already rounds up to
  // 1:00:00. From 36000 on only whole hours are shown, rounded down: 100000 / 3600 is 27.7, so "27
  // hours". Negative, absent and NaN times read 0:00.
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

// A side-by-side match of one song at 5.00 a player.
MoneyMatchView Match(MatchState state, MatchMode mode = MatchMode::Local) {
  // Songs, payout and deadlines are left unset, and the tests lean on that: the match counts as
  // one song, its payout falls back to the stake, and it has no clock line until a case sets a
  // time. Neither side has approved.
  MoneyMatchView m;
  m.id = "m1";
  m.state = state;
  m.mode = mode;
  m.challenger.username = "anna";
  m.opponent.username = "bo";
  m.currency = {"USD", "US dollar", "$", {}, {}};
  m.stake_minor = 500;
  return m;
}

TEST(MoneyMatchWords, TheTermsStakeAndPayout) {
  const Strings s;
  MoneyMatchView m = Match(MatchState::Live, MatchMode::Online);
  m.songs = 3;
  m.scoring = MatchScoring::Ex;
  EXPECT_EQ(Stake(s, m), "$5.00 each");
  EXPECT_EQ(Payout(m), "$5.00");  // no payout: the stake
  m.payout_minor = 950;
  EXPECT_EQ(Payout(m), "$9.50");
  // The mode is put on in a second step: Terms fills the stake, songs and scoring, and TermsMode
  // then joins that text and the mode's name.
  EXPECT_EQ(Terms(s, TermsOf(m)), "terms $5.00 | 3 songs | EX score | online");
  // Without a symbol the currency's code follows the amount, so 1000 reads "10.00 EUR". Terms
  // without a mode skip the TermsMode step, as the first expectation below shows; setting the mode
  // adds "side by side".
  MatchTerms terms{1000, {"EUR", "", "", {}, {}}, 1, MatchScoring::Itg, std::nullopt};
  EXPECT_EQ(Terms(s, terms), "terms 10.00 EUR | one song | ITG score");
  terms.mode = MatchMode::Local;
  EXPECT_EQ(Terms(s, terms), "terms 10.00 EUR | one song | ITG score | side by side");
  // No match counts as one song, the same as a match that does not say how many.
  EXPECT_TRUE(OneSong(nullptr));
  EXPECT_FALSE(OneSong(&m));
}

TEST(MoneyMatchWords, ScoresAndTheNamesOfTheTerms) {
  const Strings s;
  // A score is held in hundredths, so 9512 is written 95.12. A missing score and NaN are both
  // written 0.00 and not left blank.
  EXPECT_EQ(Score(9512), "95.12");
  EXPECT_EQ(Score(10000), "100.00");
  EXPECT_EQ(Score(std::nullopt), "0.00");
  EXPECT_EQ(Score(kNaN), "0.00");
  const struct {
    std::string word, want;
  } cases[] = {
      {ScoringName(s, MatchScoring::Ex), "EX score"},
      {ScoringName(s, MatchScoring::Itg), "ITG score"},
      {ShortScoring(s, MatchScoring::Ex), "EX"},
      {ShortScoring(s, MatchScoring::Itg), "ITG"},
      {SongsText(s, 1), "one song"},
      {SongsText(s, std::nullopt), "one song"},
      {SongsText(s, 3), "3 songs"},
      {ModeName(s, MatchMode::Local), "side by side"},
      {ModeName(s, MatchMode::Online), "online"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.word, c.want);
}

// The conversions of a format, in order ("%s left for %s" gives "ss").
std::string Conversions(std::string_view format) {
  // Each round moves on by two characters, past the percent sign and the one after it. That is
  // what makes "%%" count as plain text: in "5%% of %d" the pair is stepped over and only "d"
  // comes out. A percent sign at the very end stops the loop. Just the one character after the
  // sign is taken, so a width as in "%02d" would give "0" and not "d".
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
  // A host of its own, outside the MatchWordsTest fixture, because that fixture's SetUp overwrites
  // these very strings with the test texts.
  const host::Host host;
  // The order of the letters matters as much as their number. MissedLeft is filled with a clock, a
  // name and a song number, hence "ssd"; a text that put the number first would give "dss" and be
  // handed arguments of the wrong kind.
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
      {"PayingOut", "ss"},    {"Returning", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(host.theme.has_string(kStrings, c.key)) << c.key;
    EXPECT_EQ(Conversions(host.theme.get_string(kStrings, c.key)), c.takes) << c.key;
  }
}

// The model as a test fills it in: the players here (the online account's records, the client
// online against the local service), the service's clock, the tokens and the match played
// here; the words read them through the model's own questions.
struct MatchWordsTest : tests::OnlineTest {
  // The base SetUp comes first, and the test texts are then laid over the theme's strings. The
  // loop runs over a data member of a temporary, which keeps the whole Strings object alive until
  // the loop ends; going through a function that returns a reference would not do so in C++20.
  void SetUp() override {
    tests::OnlineTest::SetUp();
    for (const auto& [key, text] : Strings().texts) host.theme.set_string(kStrings, key, text);
  }
  const MoneyMatchContext& cx() { return sys.context<MoneyMatchContext>(); }
  // A player signed in on a side, joined to play or not.
  void sign_in(PlayerNumber pn, const std::string& username, const std::string& name, bool joined) {
    // The record goes straight into the accounts' table under the side's name, with no sign-in at
    // the service, and replaces the record that side had. A display name may be empty, in which
    // case the words fall back to the username.
    auto record = std::make_shared<online::AccountRecord>();
    record->token = "token-" + username;
    record->player.username = username;
    record->player.display_name = name;
    record->features["money_matches"] = true;
    online::AccountsOf(cx()).players[pn == PlayerNumber::P2 ? "P2" : "P1"] = record;
    // A player who is not joined is unjoined explicitly, because a test that signs in case after
    // case keeps the same game and the side may still be joined from before.
    if (joined)
      host.game.join_player(pn);
    else
      host.game.unjoin_player(pn);
  }
  // The service's clock reads 1,000,000,000 (2001-09-09 01:46:40 UTC) now.
  void clock_known() { ClockOf(cx()).offset = 1e9 - host.clock.seconds(); }
  // The service's time `s` seconds from now.
  static std::string In(double s) {
    // Splits the moment into whole seconds for the calendar and a rest for the milliseconds:
    // In(60) gives 2001-09-09T01:47:40.000Z. It uses the fixed 1e9 and not the clock's offset, so
    // a deadline can be written before clock_known is called.
    const double at = 1e9 + s;
    const std::time_t whole = static_cast<std::time_t>(std::floor(at));
    std::tm t{};
    gmtime_r(&whole, &t);
    char buf[64];
    // gmtime_r counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(std::lround((at - std::floor(at)) * 1000)));
    return buf;
  }
};

TEST_F(MatchWordsTest, PlacesGoToTheJoinedSidesThenToThePlayersHere) {
  // A joined player takes the place of the side they play on, even when alone: anna joined as P2
  // pushes bo to the left. When nobody here has joined, a single player here goes to the left
  // whatever side they signed in on, as bo on P2 does in the last case. With nobody here the
  // challenger stands left.
  const struct {
    const char* what;
    std::optional<PlayerNumber> anna, bo;  // the side each is signed in on
    bool anna_joined, bo_joined;
    std::string left, right;
  } cases[] = {
      {"nobody here", {}, {}, false, false, "anna", "bo"},
      {"both here, neither joined", PlayerNumber::P1, PlayerNumber::P2, false, false, "anna", "bo"},
      {"the opponent joined as P1", {}, PlayerNumber::P1, false, true, "bo", "anna"},
      {"both joined the other way", PlayerNumber::P2, PlayerNumber::P1, true, true, "bo", "anna"},
      {"the challenger joined as P2", PlayerNumber::P2, {}, true, false, "bo", "anna"},
      {"only the opponent here", {}, PlayerNumber::P2, false, false, "bo", "anna"},
  };
  for (const auto& c : cases) {
    online::AccountsOf(cx()).players.clear();
    if (c.anna) sign_in(*c.anna, "anna", "Anna", c.anna_joined);
    if (c.bo) sign_in(*c.bo, "bo", "", c.bo_joined);
    const MoneyMatchView m = Match(MatchState::Live);
    const std::array<PlacedSide, 2> placed = Placed(cx(), m);
    EXPECT_EQ(placed[0].side.username, c.left) << c.what;
    EXPECT_EQ(placed[1].side.username, c.right) << c.what;
    // The colour belongs to the place and not to the player's side: the left is drawn in P1's
    // colour even when the player shown there signed in on P2.
    EXPECT_EQ(placed[0].color, Look::PlayerColor(PlayerNumber::P1)) << c.what;
    EXPECT_EQ(placed[1].color, Look::PlayerColor(PlayerNumber::P2)) << c.what;
  }
  const MoneyMatchView m = Match(MatchState::Live);
  // Names are compared without regard to case. A name that is neither player's gets the
  // challenger.
  EXPECT_EQ(OtherOf(m, "ANNA").username, "bo");
  EXPECT_EQ(OtherOf(m, "Bo").username, "anna");
  EXPECT_EQ(OtherOf(m, "someone").username, "anna");
}

TEST_F(MatchWordsTest, EveryClockLineOfEveryState) {
  // The clock has to be known first, since without it every one of these lines would be absent.
  clock_known();
  sign_in(PlayerNumber::P1, "anna", "Anna", true);
  // A side-by-side match needs its token on this device. Only the id "held" has one, so the live
  // side-by-side cases must set their id to get past the "token gone" line.
  StoreOf(cx()).tokens["held"] = "a token";
  const struct Case {
    const char* what;
    std::function<void(MoneyMatchView&)> make;
    std::optional<std::string> line;
  } cases[] = {
      {"challenged without a deadline", [](MoneyMatchView& m) { m.state = MatchState::Challenged; },
       std::nullopt},
      {"challenged by the player here",
       [](MoneyMatchView& m) {
         // The player here is anna, the challenger, so the line is about a challenge sent and
         // names the one who has to answer.
         m.state = MatchState::Challenged;
         m.times.challenge_expires_at = In(60);
       },
       "sent 1:00 bo"},
      {"challenged, the player here answers",
       [](MoneyMatchView& m) {
         m.state = MatchState::Challenged;
         m.times.challenge_expires_at = In(60);
         // Swapping the sides makes bo the challenger and leaves anna, the player here, to answer;
         // the same deadline now reads as hers.
         std::swap(m.challenger, m.opponent);
       },
       "answer 1:00"},
      {"approving, the player here has not",
       [](MoneyMatchView& m) {
         m.state = MatchState::Approving;
         m.times.approval_expires_at = In(754);
         // Only the other side has approved, so the line asks the player here. 754 seconds are 12
         // minutes and 34 seconds.
         m.opponent.approved = true;
       },
       "approve 12:34"},
      {"approving, the other has not",
       [](MoneyMatchView& m) {
         m.state = MatchState::Approving;
         m.times.approval_expires_at = In(754);
         m.challenger.approved = true;
       },
       "other approves 12:34 bo"},
      {"approving, both approved",
       [](MoneyMatchView& m) {
         m.state = MatchState::Approving;
         m.times.approval_expires_at = In(754);
         // Once both have approved nobody is being waited for, and the line goes away although the
         // deadline is still set.
         m.challenger.approved = m.opponent.approved = true;
       },
       std::nullopt},
      {"live side by side, its token elsewhere",
       [](MoneyMatchView& m) {
         // Two deadlines are set to fix which one wins: the missing token goes before the
         // decision, and its line counts down to the end of the match, 3662 seconds or 1:01:02.
         m.id = "elsewhere";
         m.times.expires_at = In(3600 + 62);
         m.times.decide_at = In(30);
       },
       "token gone 1:01:02"},
      {"live online before its one song, a decision set",
       [](MoneyMatchView& m) {
         m.mode = MatchMode::Online;
         m.times.start_by = In(90);
         // The later of the two times is the one expected: while start_by is set, the start comes
         // before the decision even if the decision is due sooner.
         m.times.decide_at = In(30);
       },
       "start the song 1:30"},
      {"live online before its first song",
       [](MoneyMatchView& m) {
         m.mode = MatchMode::Online;
         m.songs = 3;
         m.times.start_by = In(90);
       },
       "start 1:30"},
      {"live online, to be decided",
       [](MoneyMatchView& m) {
         m.mode = MatchMode::Online;
         m.times.decide_at = In(30);
         // Bo has no score here either, yet an online match says only when it will be decided. The
         // side-by-side cases that follow name the player who is missing a song.
         m.played = {{1, "Song", {{"anna", 9000}}}};
       },
       "decide 0:30"},
      {"side by side, the other missing the song",
       [](MoneyMatchView& m) {
         m.id = "held";
         m.times.decide_at = In(30);
         m.played = {{1, "Song", {{"anna", 9000}}}};
       },
       "missed the song 0:30 bo"},
      {"side by side, the other missing song 2",
       [](MoneyMatchView& m) {
         m.id = "held";
         m.songs = 3;
         m.times.decide_at = In(30);
         // Bo has played song 1 but not song 2, and in a match of several songs the line adds the
         // missing song's number.
         m.played = {{1, "One", {{"anna", 9000}, {"bo", 8000}}}, {2, "Two", {{"anna", 9100}}}};
       },
       "missed 0:30 bo song 2"},
      {"live with its end only",
       [](MoneyMatchView& m) {
         m.id = "held";
         // The end of the match is the last resort, used when no nearer deadline is set. 36000
         // seconds is where the clock changes to whole hours.
         m.times.expires_at = In(36000);
       },
       "live 10 hours"},
      {"live without a deadline", [](MoneyMatchView& m) { m.id = "held"; }, std::nullopt},
      {"settling",
       [](MoneyMatchView& m) {
         // A match that is settling or cancelling has no clock line, even with a deadline ahead;
         // MoneyMoving has the words for those states.
         m.state = MatchState::Settling;
         m.times.expires_at = In(60);
       },
       std::nullopt},
      {"cancelling",
       [](MoneyMatchView& m) {
         m.state = MatchState::Cancelling;
         m.times.expires_at = In(60);
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh live side-by-side match, so nothing set by one case reaches
    // the next.
    MoneyMatchView m = Match(MatchState::Live);
    c.make(m);
    EXPECT_EQ(ClockLine(cx(), &m), c.line) << c.what;
  }
  EXPECT_EQ(ClockLine(cx(), nullptr), std::nullopt);
}

TEST_F(MatchWordsTest, NoClockLineBeforeTheServiceClockIsKnown) {
  MoneyMatchView m = Match(MatchState::Live);
  m.id = "elsewhere";
  m.times.expires_at = In(60);
  EXPECT_EQ(Countdown(cx(), m.times.expires_at), std::nullopt);
  EXPECT_EQ(ClockLine(cx(), &m), std::nullopt);
  // The host's clock has not been moved since the deadline was written, so the same 60 seconds are
  // left and the same match now gets its line. Only the missing offset kept it empty.
  clock_known();
  EXPECT_EQ(Countdown(cx(), m.times.expires_at), "1:00");
  // A deadline that cannot be read as a time gives no countdown, not 0:00.
  EXPECT_EQ(Countdown(cx(), "soon"), std::nullopt);
  EXPECT_EQ(ClockLine(cx(), &m), "token gone 1:00");
}

TEST_F(MatchWordsTest, StartAndRejoinClocksOfAnOnlineMatch) {
  clock_known();
  sign_in(PlayerNumber::P1, "anna", "Anna", true);
  MoneyMatchView m = Match(MatchState::Live, MatchMode::Online);
  m.times.expires_at = In(600);
  EXPECT_EQ(StartLeft(cx(), m), std::nullopt);  // the first song has started
  m.times.start_by = In(45);
  EXPECT_NEAR(StartLeft(cx(), m).value_or(-1), 45, 1e-6);
  // The copy keeps start_by and changes only the mode, which shows that a start clock belongs to
  // online matches.
  MoneyMatchView local = m;
  local.mode = MatchMode::Local;
  EXPECT_EQ(StartLeft(cx(), local), std::nullopt);
  EXPECT_EQ(RejoinLine(cx(), m, "bo"), std::nullopt);  // nobody counts
  // The line is asked for bo and counts down bo's own time to rejoin, but it names the other
  // player, by display name. The amount is the payout, here the stake of 500.
  m.opponent.rejoin_by = In(30);
  EXPECT_EQ(RejoinLine(cx(), m, "bo"), "rejoin 0:30 Anna $5.00");
  // Giving the challenger a shorter time as well must not change the line: it stays at 0:30, bo's
  // time. The emptied username then stands for a deleted player.
  m.challenger.rejoin_by = In(20);
  m.challenger.username = "";
  EXPECT_EQ(RejoinLine(cx(), m, "bo"), "rejoin 0:30 (deleted) $5.00");
}

// While a decided match's money moves: to the winner, named as players read them (a username
// or an object with one, as the service sends it), or back to both.
TEST_F(MatchWordsTest, TheMoneyAMatchMoves) {
  sign_in(PlayerNumber::P1, "anna", "Anna", true);
  // Goes through ReadView so that both shapes of a winner, a bare username and an object, pass
  // through the real reading. A null winner leaves the key out altogether, which is not the same
  // as "", the winner whose account is gone.
  const auto read = [](const char* state, nlohmann::json winner) {
    nlohmann::json data{{"id", "m1"},
                        {"state", state},
                        {"currency", {{"code", "USD"}, {"symbol", "$"}}},
                        {"stake_minor", "500"}};
    if (!winner.is_null()) data["winner"] = std::move(winner);
    return *ReadView(data);
  };
  // Only settling and cancelling have words; a live match and one that is finished have none, even
  // with a winner. Anna is found as "ANNA" too and shown by her display name, while bo is not
  // signed in and keeps his username.
  const struct {
    const char* state;
    nlohmann::json winner;
    std::optional<std::int64_t> payout;
    std::optional<std::string> words;
  } cases[] = {
      {"settling", "anna", std::nullopt, "paying Anna $5.00"},
      {"settling", {{"username", "bo"}}, 950, "paying bo $9.50"},
      {"settling", {{"username", "ANNA"}}, 1000, "paying Anna $10.00"},
      {"settling", "", std::nullopt, "paying (deleted) $5.00"},
      {"cancelling", nullptr, std::nullopt, "returning"},
      {"live", "anna", std::nullopt, std::nullopt},
      {"settled", "anna", std::nullopt, std::nullopt},
      {"cancelled", nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    MoneyMatchView m = read(c.state, c.winner);
    // Set after the reading, so that an absent payout falls back to the stake of 500 and reads
    // $5.00.
    m.payout_minor = c.payout;
    EXPECT_EQ(MoneyMoving(cx(), &m), c.words) << c.state << " " << c.winner.dump();
  }
  EXPECT_EQ(MoneyMoving(cx(), nullptr), std::nullopt);
}

TEST_F(MatchWordsTest, HintsForOneOrTwoPlayers) {
  sign_in(PlayerNumber::P1, "anna", "Anna", true);
  EXPECT_EQ(Hint(cx(), "PickHint", "anna"), "pick a song");  // one player here
  EXPECT_EQ(Hint(cx(), "BackHint", "anna"), "%s: back");     // no "One" form
  // With a second player here a hint has to say whom it is for, so the name is put in front in
  // capitals. Bo has no display name and his username is used.
  sign_in(PlayerNumber::P2, "bo", "", true);
  EXPECT_EQ(Hint(cx(), "PickHint", "anna"), "ANNA: pick a song");
  EXPECT_EQ(Hint(cx(), "PickHint", "bo"), "BO: pick a song");
  // Without a name there is nobody to address, so the short form is used even with two players
  // here.
  EXPECT_EQ(Hint(cx(), "PickHint"), "pick a song");
  EXPECT_EQ(Hint(cx(), "NoSuchHint", "anna"), "NoSuchHint");
}

TEST_F(MatchWordsTest, ScoreTablesByPlaceAndSong) {
  sign_in(PlayerNumber::P1, "bo", "", true);  // the opponent stands on the left
  MoneyMatchView m = Match(MatchState::Live);
  m.scoring = MatchScoring::Ex;
  // With no totals both sides stand at 0, and equal totals are a tie, so a match nobody has played
  // counts as tied.
  MoneyMatchScoreTable none = ScoreTable(cx(), m);
  EXPECT_TRUE(none.songs.empty());
  EXPECT_TRUE(none.tie);
  EXPECT_EQ(none.left.total, 0);
  EXPECT_EQ(none.placed[0].side.username, "bo");

  m.challenger.username = "Anna";
  // The totals are filed under "anna" while the challenger is now "Anna", so hers are found only
  // by the lower-case name. The two scores are equal and the second figures differ, which shows
  // that the tie is judged by the score alone.
  m.totals = {{"anna", {18000, 17000}}, {"bo", {18000, 17500}}};
  // The songs are out of order on purpose. The table sorts them by number, drops song 2 because
  // nobody has a score for it, and puts the song numbered 0 last, where it shows 3, its place
  // among the three rows. Anna's scores are filed once under each spelling and both are found.
  m.played = {
      {3, "Third", {{"anna", 9100}}},
      {1, "", {{"Anna", 9000}, {"bo", 9500}}},
      {2, "Started, unplayed", {}},
      {0, "Unnumbered", {{"bo", 8500}}},
  };
  const MoneyMatchScoreTable t = ScoreTable(cx(), m);
  EXPECT_EQ(t.scoring, MatchScoring::Ex);
  EXPECT_EQ(t.left.total, 18000);
  EXPECT_EQ(t.left.other, 17500);
  EXPECT_EQ(t.right.total, 18000);
  EXPECT_EQ(t.right.other, 17000);  // read under the name in lower case
  EXPECT_TRUE(t.tie);
  const struct {
    int number;
    std::string title;
    std::optional<double> left, right;
  } rows[] = {
      {1, "", 9500, 9000}, {3, "Third", std::nullopt, 9100}, {3, "Unnumbered", 8500, std::nullopt}};
  // The sizes must agree before the loop, which indexes both lists with the same number.
  ASSERT_EQ(t.songs.size(), std::size(rows));
  for (std::size_t i = 0; i < t.songs.size(); ++i) {
    EXPECT_EQ(t.songs[i].number, rows[i].number) << i;
    EXPECT_EQ(t.songs[i].title, rows[i].title) << i;
    EXPECT_EQ(t.songs[i].left, rows[i].left) << i;
    EXPECT_EQ(t.songs[i].right, rows[i].right) << i;
  }
  m.totals["bo"].score = 17999;
  EXPECT_FALSE(ScoreTable(cx(), m).tie);
}

}  // namespace
}  // namespace qlv::moneymatch
