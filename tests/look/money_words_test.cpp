#include "look/money_words.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qlv::MoneyMatch {
namespace {

// Every character one unit wide, whatever its bytes.
double Chars(std::string_view s) {
  double n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Every character one unit wide but a space, three.
double WideSpaces(std::string_view s) {
  double n = Chars(s);
  for (char c : s)
    if (c == ' ') n += 2;
  return n;
}

TEST(MoneyWords, AmountsWithTheirScaleDecimalsAndCurrency) {
  const auto currency = [](std::string code, std::string symbol, std::optional<int> scale = {},
                           std::optional<int> decimals = {}) {
    return Currency{std::move(code), "", std::move(symbol), scale, decimals};
  };
  const struct {
    std::int64_t minor;
    Currency currency;
    std::string written;
  } cases[] = {
      {500, currency("EUR", ""), "5.00 EUR"},
      {500, currency("USD", "$"), "$5.00"},
      {500, currency("JPY", "", 0, 2), "500.00 JPY"},
      {1500, currency("JPY", "\u00a5", 0), "\u00a51,500"},
      {12345, currency("USD", "$", 2, 0), "$123"},
      {123456789, currency("USD", "$"), "$1,234,567.89"},
      {100000, currency("USD", "$"), "$1,000.00"},
      {99999, currency("USD", "$"), "$999.99"},
      {1234, currency("BHD", "", 3), "1.234 BHD"},
      {1, currency("BTC", "", 12, 12), "0.00000000 BTC"},  // never more than 8 decimals
      {250, currency("EUR", "", -3), "250 EUR"},           // never below 0
      {260, currency("EUR", "", 2, -1), "3 EUR"},
      {-50, currency("USD", "$"), "$-0.50"},
      {0, currency("", ""), "0.00 "},
  };
  for (const auto& c : cases) EXPECT_EQ(Money(c.minor, c.currency), c.written) << c.minor;
}

TEST(MoneyMatchTextFit, CapsRaiseAToZAndTurnMiddleDotsIntoBullets) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"play \u00b7 again", "PLAY \u2022 AGAIN"},
      {"a\u00b7b\u00b7c", "A\u2022B\u2022C"},
      {"caf\u00e9 \u00e0 5.00", "CAF\u00e9 \u00e0 5.00"},  // accented letters stay
      {"ALREADY \u2022 UP", "ALREADY \u2022 UP"},
  };
  for (const auto& c : cases) EXPECT_EQ(Caps(c.in), c.out) << c.in;
}

TEST(MoneyMatchTextFit, SentencesEndAtAStopBeforeWhitespace) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"One sentence", {"One sentence"}},
      {"One. Two! Three? Four", {"One.", "Two!", "Three?", "Four"}},
      {"It costs 5.00 today. Pay now.", {"It costs 5.00 today.", "Pay now."}},
      {"Wait...  Go", {"Wait...", "Go"}},
      {"End.\n\nNext", {"End.", "Next"}},
      {"Line one\nLine two\n", {"Line one", "Line two"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Sentences(c.text), c.pieces) << c.text;
}

TEST(MoneyMatchTextFit, ShortTitlesKeepWholeWordsWhereHalfTheRoomStays) {
  const struct {
    std::string title;
    int most;
    std::string out;
  } cases[] = {
      {"abcdefghij abcdefghij abcdef", 28, "abcdefghij abcdefghij abcdef"},  // 28: whole
      {std::string(29, 'a'), 28, std::string(27, 'a') + "\u2026"},           // no spaces
      // The 28th character falls inside a word: back to the word before when 14 stay...
      {"abcdefghijklmn opqrstuvwxyzABCDE", 28, "abcdefghijklmn\u2026"},
      // ...but not when only 13 would.
      {"abcdefghijklm nopqrstuvwxyzABCDEF", 28, "abcdefghijklm nopqrstuvwxyz\u2026"},
      // The 28th character is a space: the first 27, less trailing spaces.
      {"abcdefghij abcdefghij abcde  tail", 28, "abcdefghij abcdefghij abcde\u2026"},
      {"abcdefghij abcdefghij abcd  tail", 28, "abcdefghij abcdefghij abcd\u2026"},
      {"Hello wonderful world", 8, "Hello\u2026"},
      // Characters, not bytes.
      {"\u00e9\u00e9\u00e9\u00e9", 4, "\u00e9\u00e9\u00e9\u00e9"},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9", 4, "\u00e9\u00e9\u00e9\u2026"},
      {"\u65e5\u672c\u8a9e\u306e\u30bf\u30a4\u30c8\u30eb", 6,
       "\u65e5\u672c\u8a9e\u306e\u30bf\u2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortTitle(c.title, c.most), c.out) << c.title;
    EXPECT_LE(Chars(ShortTitle(c.title, c.most)), c.most) << c.title;
  }
  EXPECT_EQ(kTitleRoom, (std::array<int, 5>{28, 22, 16, 12, 8}));
}

TEST(MoneyMatchTextFit, FitTextSqueezesThenCutsWholeCharacters) {
  const struct {
    std::string text;
    double room, least;
    std::string before, out;
  } cases[] = {
      {"Short", 10, 0.8, "", "Short"},
      // Squeezed to 0.8: whole while at most 1.25 times the room.
      {"abcdefghij", 8, 0.8, "", "abcdefghij"},
      {"abcdefghijk", 8, 0.8, "", "abcdefghi\u2026"},
      // No bracket and no space before the ellipsis.
      {"Song Title (Remix)", 13, 1, "", "Song Title\u2026"},
      {"Song Title (Remix)", 14, 1, "", "Song Title (R\u2026"},
      // Room for the lead and the ellipsis alone, or for less.
      {"Someone", 5, 1, "P1: ", "P1: \u2026"},
      {"Someone", 2, 1, "P1: ", "P1: \u2026"},
      {"Go", 10, 1, "Song: ", "Song: Go"},
      // A title outside ASCII loses whole characters.
      {"\u65e5\u672c\u8a9e\u306e\u30bf\u30a4\u30c8\u30eb", 5, 1, "",
       "\u65e5\u672c\u8a9e\u306e\u2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitText(c.text, c.room, Chars, c.least, c.before), c.out) << c.text << c.room;
}

TEST(MoneyMatchTextFit, FitNameCutsTheNameUntilTheLineFits) {
  const auto make = [](std::string_view name) {
    std::string line = "[";
    line.append(name).append("] wins");
    return line;
  };
  const struct {
    std::string name;
    double room;
    std::string out;
  } cases[] = {
      {"Ana", 12, "[Ana] wins"},
      {"Alexander", 12, "[Alex\u2026] wins"},
      {"Ab cd", 11, "[Ab\u2026] wins"},  // the space before the cut goes
      {"Ab cd", 0, "[A\u2026] wins"},    // never below the first character
      {"Z", 0, "[Z] wins"},              // one character is never cut
      {"Zo\u00eb Smith", 11, "[Zo\u00eb\u2026] wins"},
  };
  for (const auto& c : cases) {
    const auto fits = [&](std::string_view line) { return Chars(line) <= c.room; };
    EXPECT_EQ(FitName(make, c.name, fits), c.out) << c.name;
  }
}

TEST(MoneyMatchTextFit, KeepLinesCutsOnlyTheNamesOfPlayersLines) {
  const struct {
    std::string text;
    std::string out;
  } cases[] = {
      {"Problems\nAlexandria: too old\nshort line\nno colon here at all",
       "Problems\nAl\u2026: too old\nshort line\nno colon here at all"},
      // The heading is never cut.
      {"Heading: with a colon that is long\nAna: fine",
       "Heading: with a colon that is long\nAna: fine"},
      // A colon without whitespace and more after it names nobody.
      {"Head\nTime:12:30 and some more", "Head\nTime:12:30 and some more"},
      {"Head\nAverylongname: ", "Head\nAverylongname: "},
      {"Head\n: no name before it at all", "Head\n: no name before it at all"},
      // Down to the first letter, however wide the rest stays.
      {"Head\nMaximilian: a very long reason", "Head\nM\u2026: a very long reason"},
      {"A\nB\n", "A\nB\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepLines(c.text, 12, Chars), c.out) << c.text;
}

TEST(MoneyMatchTextFit, EvenLinesFewestAndMostEven) {
  const struct {
    std::string text;
    double room;
    std::optional<double> plain;
    std::optional<int> most;
    double (*measure)(std::string_view);
    std::string out;
  } cases[] = {
      {"fits  on   one", 20, {}, {}, Chars, "fits  on   one"},
      {"supercalifragilistic", 5, {}, {}, Chars, "supercalifragilistic"},
      // Both splits give the same widest line: the later line takes the most words.
      {"aaa bbb ccc ddd eee", 12, {}, {}, Chars, "aaa bbb\nccc ddd eee"},
      {"aaaa bbbb cccc dddd eeee ffff", 9, {}, {}, Chars, "aaaa bbbb\ncccc dddd\neeee ffff"},
      {"aaaa bbbb cccc dddd eeee ffff", 9, {}, 2, Chars, "aaaa bbbb cccc\ndddd eeee ffff"},
      // Greedy would fill the first line; even lines share the words out.
      {"aaaa bbbb cccc dd", 14, {}, {}, Chars, "aaaa bbbb\ncccc dd"},
      {"first line\nsecond one here", 10, {}, {}, Chars, "first line\nsecond\none here"},
      {"a verylongwordindeed b", 8, {}, {}, Chars, "a\nverylongwordindeed\nb"},
      // On two lines the colon's break wins where both parts have the room...
      {"Song: a title that runs on", 20, {}, {}, Chars, "Song:\na title that runs on"},
      // ...and not where they haven't.
      {"Song: a title that runs on", 20, 10, {}, Chars, "Song: a title\nthat runs on"},
      {"aa   bb    cc", 6, {}, {}, Chars, "aa\nbb cc"},
      // The space is measured: three units wide, it puts every word on a line of its own.
      {"aa bb cc", 6, {}, {}, WideSpaces, "aa\nbb\ncc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EvenLines(c.text, c.room, c.measure, c.plain, c.most), c.out) << c.text;
}

TEST(MoneyMatchTextFit, EvenLinesMeasuresEachWordOnce) {
  int measured = 0;
  const Measure counting = [&](std::string_view s) {
    ++measured;
    return Chars(s);
  };
  EXPECT_EQ(EvenLines("one two three four five six seven", 12, counting),
            "one two\nthree\nfour five\nsix seven");
  // The line, its seven words and the two texts of the space.
  EXPECT_EQ(measured, 1 + 7 + 2);
}

TEST(MoneyMatchTextFit, TwoLinesAtTheMostEvenBulletElseEvenly) {
  const struct {
    std::string text;
    double room;
    std::optional<double> widest;
    std::string out;
    bool at_bullet;
  } cases[] = {
      {"Short line", 20, {}, "Short line", false},
      // The bullet that leaves the lines most even goes; the other stays.
      {"aaaa \u2022 bbbbbbbb \u2022 cc", 14, {}, "aaaa\nbbbbbbbb \u2022 cc", true},
      // A first or last bullet is no break.
      {"\u2022 aaaa bbbb", 6, {}, "\u2022 aaaa\nbbbb", false},
      // Too wide at the bullet: broken evenly, the bullet beside the break dropped.
      {"aaaa bbbb \u2022 cccc dddd", 8, {}, "aaaa bbbb\ncccc dddd", false},
      {"aaaa bbbb \u2022 cccc dddd", 8, 10, "aaaa bbbb\ncccc dddd", true},
      // A colon in a line with bullets belongs to a name and never takes the break.
      {"Al: bb \u2022 cc", 8, 2, "Al: bb\ncc", false},
      {"Al: bb cc dd", 8, {}, "Al:\nbb cc dd", false},
      {"SONG 2 OF 3 \u2022 $5.00 \u2022 AT STAKE", 10, 25, "SONG 2 OF 3\n$5.00 \u2022 AT STAKE",
       true},
      {"AAAAAAAAAA \u2022 B C D E F", 6, 6, "AAAAAAAAAA\nB C D E F", false},
      // Too wide at the bullet but one line for its room: unchanged.
      {"aa \u2022 bb", 10, 1, "aa \u2022 bb", false},
  };
  for (const auto& c : cases) {
    const TwoLinesText two = TwoLines(c.text, c.room, Chars, c.widest);
    EXPECT_EQ(two.text, c.out) << c.text;
    EXPECT_EQ(two.at_bullet, c.at_bullet) << c.text;
  }
}

}  // namespace
}  // namespace qlv::MoneyMatch
