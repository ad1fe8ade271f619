/*
 * Typed search text is followed here from parsing to the wheel standing on the chosen song.
 * ParseSongSearch splits the text into level, tempo tier, pack and title, and SearchSongs runs
 * that query against a SongSearchIndex built for one steps type, giving songs in library order.
 * The hand-made songs pin down single rules, while a generated library compares the index with a
 * plain scan of the songs. CurrentSongSearchIndex is watched through a library that counts reads,
 * to see when the kept index is built again. The jump tests open the real screen and follow
 * JumpToSong through the reload screen and back.
 */
#include "songselect/song_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/songs/generated_library.hpp"
#include "host/worker_pool.hpp"
#include "songselect/load_steps.hpp"
#include "tests/screen_harness.hpp"
#include "tests/services_with.hpp"

namespace qlv {
namespace {

constexpr const char* kSingle = "StepsType_Dance_Single";
constexpr const char* kDouble = "StepsType_Dance_Double";

Steps Chart(const char* type, const char* difficulty, int meter) {
  Steps st;
  st.steps_type = type;
  st.difficulty = difficulty;
  st.meter = meter;
  return st;
}

// The directory is joined from s.group and s.title, not from the parameters, which are already
// moved from by then. Charts are passed as a list because the steps type, the difficulty and the
// meter each decide whether a search finds the song.
Song MakeSong(std::string group, std::string title, double low, double high,
              std::vector<Steps> steps, std::string translit = {}) {
  Song s;
  s.group = std::move(group);
  s.title = std::move(title);
  s.title_translit = std::move(translit);
  s.dir = s.group + "/" + s.title;
  s.display_bpm_low = low;
  s.display_bpm_high = high;
  s.steps = std::move(steps);
  return s;
}

// The expected lists in the tests follow the order of these songs, so a new song belongs at the
// end unless those lists change with it. Tests also pick songs by position: songs[3], the
// doubles-only one, is used that way.
struct SearchTest : ::testing::Test {
  std::vector<Song> songs{
      MakeSong("ITG Pack", "Summer Rain", 180, 180,
               {Chart(kSingle, "Difficulty_Hard", 12), Chart(kSingle, "Difficulty_Edit", 9)}),
      MakeSong("ITG Pack", "Rainbow Road", 120, 190, {Chart(kSingle, "Difficulty_Easy", 5)}),
      MakeSong("Other Pack", "rain dance", 189.4, 189.4, {Chart(kSingle, "Difficulty_Medium", 35)}),
      MakeSong("Other Pack", "Doubles Only Rain", 180, 180,
               {Chart(kDouble, "Difficulty_Hard", 12)}),
      MakeSong("Pack Two", "夜の雨", 29.5, 29.5, {Chart(kSingle, "Difficulty_Hard", 9)},
               "Yoru no Ame"),
      MakeSong("Pack", "Title", 39.4, 39.4, {Chart(kSingle, "Difficulty_Hard", 9)}),
      MakeSong("Pack", "Ärger", 150, 150, {Chart(kSingle, "Difficulty_Hard", 9)}),
      MakeSong("Pack", "[1.5] and []", 150, 150, {Chart(kSingle, "Difficulty_Hard", 9)}),
  };
  // The pointers lead into the fixture's own vector, so songs must not grow or shrink while an
  // index made from this list is in use.
  std::vector<const Song*> list() const {
    std::vector<const Song*> out;
    for (const Song& s : songs) out.push_back(&s);
    return out;
  }
  // No search at all and a search without hits both come out as an empty vector here. A test that
  // cares about the difference has to look at has_value() itself.
  std::vector<std::string> titles(const std::optional<std::vector<const Song*>>& found) const {
    std::vector<std::string> out;
    if (found)
      for (const Song* s : *found) out.push_back(s->title);
    return out;
  }
};

TEST_F(SearchTest, TheIndexHoldsTheSongsOfTheStepsTypeInOrder) {
  SongSearchIndex index(list(), kSingle);
  // Eight songs less "Doubles Only Rain", whose one chart is a double. The same song is the single
  // entry of the doubles index below.
  EXPECT_EQ(index.size(), 7u);
  EXPECT_EQ(index.steps_type(), kSingle);
  EXPECT_EQ(SongSearchIndex(list(), kDouble).size(), 1u);
}

TEST_F(SearchTest, TextsFindTheirSongs) {
  SongSearchIndex index(list(), kSingle);
  struct Case {
    const char* input;
    std::optional<std::vector<std::string>> expected;  // nothing: nothing to search for
  };
  using V = std::vector<std::string>;
  // A bracketed number is read as a level up to 35 and as a tempo from 36 on. "[180] rain" shows
  // both halves at work: Rainbow Road runs from 120 to 190 and so contains tier 180, and rain
  // dance at 189.4 rounds to 189, which falls in tier 180. Songs of tier 180 without "rain" in the
  // title would drop out.
  const Case cases[] = {
      {"rain", V{"Summer Rain", "Rainbow Road", "rain dance"}},
      {"RAIN", V{"Summer Rain", "Rainbow Road", "rain dance"}},  // case does not matter
      {"  rain  ", V{"Summer Rain", "Rainbow Road", "rain dance"}},
      {"[12]", V{"Summer Rain"}},  // an edit's meter does not count: 9 finds no Summer Rain
      {"[9]", V{"夜の雨", "Title", "Ärger", "[1.5] and []"}},
      {"[35]", V{"rain dance"}},       // still a level
      {"[36]", V{"夜の雨", "Title"}},  // tier 30: from 29.5 up to 39.5
      {"[180] rain", V{"Summer Rain", "Rainbow Road", "rain dance"}},  // 189.4 is tier 180
      {"[5][12]", V{"Summer Rain"}},  // a later level replaces an earlier
      {"itg/", V{"Summer Rain", "Rainbow Road"}},
      {"/rain", V{"Summer Rain", "Rainbow Road", "rain dance"}},
      {"other/rain", V{"rain dance"}},  // the doubles-only song is never found
      {"itg pack / rain", V{}},         // the blanks round the slash stay
      {"yoru", V{"夜の雨"}},            // the transliteration is searched too
      {"夜の", V{"夜の雨"}},
      {"ärger", V{"Ärger"}},  // letters beyond ASCII match in either case
      {"Ärger", V{"Ärger"}},
      {"A\u0308RGER", V{"Ärger"}},   // a letter and its mark match the composed letter
      {"[1.5]", V{"[1.5] and []"}},  // no bracketed number: title text
      {"[]", V{"[1.5] and []"}},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"zzz", V{}},
  };
  for (const Case& c : cases) {
    auto found = SearchSongs(c.input, index);
    // An empty list means that nothing matched, nullopt that there was nothing to search for. The
    // titles alone can't tell them apart, so this is compared first.
    EXPECT_EQ(found.has_value(), c.expected.has_value()) << c.input;
    if (c.expected && found) {
      EXPECT_EQ(titles(found), *c.expected) << c.input;
    }
  }
}

TEST(SearchFolding, CaseAndNormalFormAreFoldedBeyondAscii) {
  struct Case {
    const char* text;
    const char* folded;
  };
  // Folding can change the length of a text: "Straße" becomes "strasse", and an e with a separate
  // accent becomes one composed letter. Bytes that are not valid UTF-8 stay as they are while the
  // ASCII after them is still lowered. That literal is split in two because B, A and D are hex
  // digits and would otherwise be read as part of the \xfe escape.
  for (const Case& c :
       {Case{"CAFÉ", "café"}, Case{"Cafe\u0301", "café"}, Case{"Ünïcode", "ünïcode"},
        Case{"ΩΜΈΓΑ", "ωμέγα"}, Case{"Straße", "strasse"}, Case{"夜の雨", "夜の雨"},
        Case{"Plain ASCII", "plain ascii"},
        Case{"\xff\xfe"
             "BAD",
             "\xff\xfe"
             "bad"}})
    EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST_F(SearchTest, TiersMeetTheTempoRange) {
  EXPECT_EQ(BpmTier(179.5), 180);
  EXPECT_EQ(BpmTier(189.4), 180);
  EXPECT_EQ(BpmTier(189.5), 190);
  EXPECT_EQ(BpmTier(29.5), 30);
  EXPECT_EQ(BpmTier(39.4), 30);
  EXPECT_EQ(BpmTier(0), 0);
}

TEST_F(SearchTest, ParsingReadsLevelsTiersPacksAndTitles) {
  struct Case {
    const char* input;
    std::optional<int> level, tier;
    std::optional<std::string> pack, title;
  };
  // Pack and title come back folded, ready to be compared with folded names. Only the first slash
  // divides, so "a/b/c" has the title "b/c". Level and tier are kept apart, so "[180][12] x" sets
  // both, while "[150][180]" keeps the later tier. Leading zeros don't count towards the size of a
  // number, and one too large for an int stops at the largest int instead of wrapping. A blank or
  // a point inside the brackets makes them title text.
  const Case cases[] = {
      {"[12]", 12, {}, {}, {}},
      {"[0]", 0, {}, {}, {}},
      {"[36]", {}, 30, {}, {}},
      {"[180] Rain", {}, 180, {}, "rain"},
      {"[180][12] x", 12, 180, {}, "x"},
      {"[150][180]", {}, 180, {}, {}},
      {"[007]", 7, {}, {}, {}},
      {"[0000000000000000000012]", 12, {}, {}, {}},
      {"[00000000000000000000]", 0, {}, {}, {}},
      {"[0000000000000000000180]", {}, 180, {}, {}},
      {"[99999999999999999999]", {}, std::numeric_limits<int>::max(), {}, {}},
      {"Pack / Title", {}, {}, "pack ", " title"},
      {"a/b/c", {}, {}, "a", "b/c"},
      {"[1.5]", {}, {}, {}, "[1.5]"},
      {"[ 5]", {}, {}, {}, "[ 5]"},
  };
  for (const Case& c : cases) {
    auto q = ParseSongSearch(c.input);
    // An assertion rather than an expectation, since the lines below dereference q.
    ASSERT_TRUE(q) << c.input;
    EXPECT_EQ(q->level, c.level) << c.input;
    EXPECT_EQ(q->bpm_tier, c.tier) << c.input;
    EXPECT_EQ(q->pack, c.pack) << c.input;
    EXPECT_EQ(q->title, c.title) << c.input;
  }
}

// A song is found by a tier anywhere between its lowest and highest tempo, not just at the ends:
// "wide" spans 100 to 1000 and answers to both 150 and 990. The song at 1e300 is far beyond an
// int, and the bracketed number with twenty nines, held at the largest int, still meets it.
TEST(SearchTempo, RangesWiderThanTheTiersListedAndBeyondThemAreFound) {
  std::vector<Song> songs;
  songs.push_back(MakeSong("P", "wide", 100, 1000, {Chart(kSingle, "Difficulty_Hard", 5)}));
  songs.push_back(MakeSong("P", "fast", 3000, 3000, {Chart(kSingle, "Difficulty_Hard", 5)}));
  songs.push_back(MakeSong("P", "steady", 150, 150, {Chart(kSingle, "Difficulty_Hard", 5)}));
  songs.push_back(MakeSong("P", "huge", 1e300, 1e300, {Chart(kSingle, "Difficulty_Hard", 5)}));
  std::vector<const Song*> list;
  // The pointers are taken only after the last push_back, because a growing vector moves its songs
  // and would leave earlier pointers dangling.
  for (const Song& s : songs) list.push_back(&s);
  const SongSearchIndex index(list, kSingle);
  struct Case {
    const char* input;
    std::vector<std::string> titles;
  };
  for (const Case& c : {Case{"[150]", {"wide", "steady"}}, Case{"[990]", {"wide"}},
                        Case{"[3000]", {"fast"}}, Case{"[150] e", {"wide", "steady"}},
                        Case{"[99999999999999999999]", {"huge"}}, Case{"[40]", {}}}) {
    std::vector<std::string> titles;
    const auto found = SearchSongs(c.input, index);
    // "[40]" matches no song but is still a search, so it too must return a list, an empty one.
    ASSERT_TRUE(found) << c.input;
    for (const Song* s : *found) titles.push_back(s->title);
    EXPECT_EQ(titles, c.titles) << c.input;
  }
}

TEST_F(SearchTest, TheLimitStopsTheSearch) {
  SongSearchIndex index(list(), kSingle);
  // Three songs match "rain"; the limit keeps the first two in library order.
  EXPECT_EQ(titles(SearchSongs("rain", index, 2)),
            (std::vector<std::string>{"Summer Rain", "Rainbow Road"}));
  EXPECT_EQ(titles(SearchSongs("[9]", index, 1)), (std::vector<std::string>{"夜の雨"}));
  // A limit of zero still returns a list, not nullopt, which is what makes the dereference valid.
  EXPECT_TRUE(SearchSongs("rain", index, 0)->empty());
}

TEST(SearchGenerated, EverySearchAgreesWithATestOfEverySong) {
  // Enough songs for the index to be made in several runs, packs going on from one to the next.
  host::GeneratedSongLibrary library(10000, 7);
  host::HostWorkers workers;
  // Made on one thread and on the workers: the same index.
  const SongSearchIndex one_thread(library.songs(), kSingle);
  const SongSearchIndex on_workers(library.songs(), kSingle, &workers);
  // Each way in: a title alone (one letter, two, a word, other scripts, either case), a level,
  // a tempo and a pack alone, and each of them with a title, narrow or broad.
  for (const char* text : {"rain",
                           "ember 12",
                           "yozora",
                           "ночь",
                           "(extended",
                           "/storm",
                           "[10]",
                           "e",
                           "7",
                           "ra",
                           "CAFÉ",
                           "ÜBER",
                           "[180]",
                           "[180] neon",
                           "[400]",
                           "pack 12/",
                           "ünïcode/",
                           "[12] ra",
                           "[3] e",
                           "[12] ünïcode/ra",
                           "generated/ra",
                           "[90] generated pack 1/ember",
                           "[99999]",
                           "[1]"}) {
    // The plain scan below uses the parsed query, so a parsing mistake would affect both sides
    // alike and go unnoticed here. ParsingReadsLevelsTiersPacksAndTitles covers that part.
    auto q = ParseSongSearch(text);
    ASSERT_TRUE(q);
    std::vector<const Song*> expected;
    for (const Song* s : library.songs()) {
      if (std::none_of(s->steps.begin(), s->steps.end(),
                       [](const Steps& st) { return st.steps_type == kSingle; }))
        continue;
      // The parsed title and pack are already folded, so the song's names must be folded the same
      // way before the bytewise find.
      auto lower = [](const std::string& t) { return FoldForSearch(t); };
      // A title counts when either the displayed or the transliterated full title contains it; the
      // song is dropped only if both miss.
      if (q->title && lower(s->display_full_title()).find(*q->title) == std::string::npos &&
          lower(s->translit_full_title()).find(*q->title) == std::string::npos)
        continue;
      if (q->pack && lower(s->group).find(*q->pack) == std::string::npos) continue;
      if (q->bpm_tier && (*q->bpm_tier < BpmTier(s->display_bpm_low) ||
                          *q->bpm_tier > BpmTier(s->display_bpm_high)))
        continue;
      // One and the same chart has to be of the steps type, not an edit, and of the wanted meter.
      // A single chart of another meter beside a doubles chart of the right one is no match.
      if (q->level && std::none_of(s->steps.begin(), s->steps.end(), [&](const Steps& st) {
            return st.steps_type == kSingle && st.difficulty != "Difficulty_Edit" &&
                   st.meter == *q->level;
          }))
        continue;
      expected.push_back(s);
    }
    // Both indexes are held against the same list, so a song lost or put out of order where the
    // workers' runs are joined shows up.
    for (const SongSearchIndex* index : {&one_thread, &on_workers}) {
      EXPECT_EQ(*SearchSongs(text, *index), expected) << text;
      // With a limit, the first of them.
      const std::size_t some = expected.size() / 2;
      // Half of the hits, rounded down: seven give a limit of three. With one hit or none the
      // limit is zero, which must give an empty list.
      EXPECT_EQ(*SearchSongs(text, *index, some),
                std::vector<const Song*>(expected.begin(), expected.begin() + some))
          << text;
    }
    // Two empty lists would agree without proving anything, so each text but this one must find at
    // least one song in the generated library.
    if (std::string_view(text) != "[99999]") {
      EXPECT_FALSE(expected.empty()) << text;
    }
  }
}

// A library that counts the reads of its list: each is an index made of it.
class CountingLibrary : public SongLibrary {
 public:
  explicit CountingLibrary(const SongLibrary& of) : of_(of) {}
  // Counting happens in a const method, which is why reads is mutable.
  const std::vector<const Song*>& songs() const override {
    ++reads;
    return of_.songs();
  }
  std::uint64_t revision() const override { return of_.revision(); }
  const Song* find(const std::string& dir) const override { return of_.find(dir); }
  const ChartAnalysis* analysis(const Steps& steps) const override { return of_.analysis(steps); }
  std::vector<ColumnCue> column_cues(const Steps& steps, double min_seconds) const override {
    return of_.column_cues(steps, min_seconds);
  }
  double second_of_beat(const Song& song, const Steps* steps, double beat) const override {
    return of_.second_of_beat(song, steps, beat);
  }
  mutable int reads = 0;

 private:
  // Not owned. The wrapped library must outlive this one, and changes made to it show through at
  // once.
  const SongLibrary& of_;
};

TEST_F(SearchTest, TheKeptIndexIsMadeAgainOnlyWhenTheListOrTheStepsTypeChanged) {
  host::Host host;
  host.game.set_current_game("dance");
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  host.songs.clear();  // the demo songs
  // The fourth song is held back, to be added by a later step.
  for (std::size_t i = 0; i < 3; ++i) host.songs.add_song(songs[i]);
  CountingLibrary library(host.songs);
  // The system gets the counting wrapper in place of the host's own library, so its reads of the
  // list are counted while the test goes on changing host.songs directly.
  System sys{tests::ServicesWith(host.services(), {.songs = &library})};
  auto found = [&](const char* text) {
    return titles(SearchSongs(text, CurrentSongSearchIndex(sys)));
  };
  struct Step {
    std::function<void()> change;
    const char* text;
    std::vector<std::string> titles;
    int reads;  // the indexes made so far
  };
  // The steps build on one another and reads is a running total, so their order matters. Adding
  // the doubles-only song leaves the singles' results as they were but still costs a new index,
  // the second. Going back to singles costs another, the fourth: the earlier singles index was not
  // kept beside the doubles one.
  const std::vector<Step> steps{
      {[] {}, "rain", {"Summer Rain", "Rainbow Road", "rain dance"}, 1},
      {[] {}, "road", {"Rainbow Road"}, 1},  // the same list: the same index
      {[&] { host.songs.add_song(songs[3]); },
       "rain",  // a song of doubles only
       {"Summer Rain", "Rainbow Road", "rain dance"},
       2},
      {[&] { host.game.set_style("double"); }, "rain", {"Doubles Only Rain"}, 3},
      {[] {}, "doubles", {"Doubles Only Rain"}, 3},
      {[&] { host.game.set_style("single"); }, "[5]", {"Rainbow Road"}, 4},
      {[&] { host.songs.clear(); }, "rain", {}, 5},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].change();
    EXPECT_EQ(found(steps[i].text), steps[i].titles) << "step " << i;
    EXPECT_EQ(library.reads, steps[i].reads) << "step " << i;
  }
}

// ---- The jump

struct JumpTest : tests::ScreenTest {
  // Only song selection's own load steps are registered, without those of the look and the
  // players.
  JumpTest() : ScreenTest({.load_steps = [](System& sys) { RegisterSongselectLoadSteps(sys); }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.set_current_game("dance");
    host.game.join_player(PlayerNumber::P1);
    // The style is set before the screen opens. If it is refused, the assertion leaves SetUp and
    // the screen is never asked for.
    ASSERT_TRUE(host.game.set_style("single"));
    host.screens.set_new_screen("ScreenSelectMusic");
  }
};

TEST_F(JumpTest, EachSortReloadsSongSelectionOnTheSong) {
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  ASSERT_NE(night, nullptr);
  // A play is recorded for a song other than the one jumped to. Night Drive has no play recorded
  // here, and from the popularity and recent sorts the jump ends in the group sort.
  host.wheel.record_play(host.songs.find("Quorlavine Demo/Paper Lanterns"));
  struct Case {
    WheelSort from, after;
  };
  for (const Case& c :
       {Case{WheelSort::Group, WheelSort::Group}, Case{WheelSort::Title, WheelSort::Title},
        Case{WheelSort::Bpm, WheelSort::Bpm}, Case{WheelSort::Level, WheelSort::Level},
        Case{WheelSort::Popularity, WheelSort::Group}, Case{WheelSort::Recent, WheelSort::Group}}) {
    ASSERT_TRUE(host.wheel.change_sort(c.from)) << EngineName(c.from);
    JumpToSong(sys, *night);
    // Checked before a frame has run: the jump itself already sends the screen towards the reload.
    EXPECT_EQ(host.screens.leaving_for(), "ScreenReloadSSM");
    run_frames(90);
    // The frames above must carry the game through the reload screen and back. The next case
    // starts from song selection, so the test stops here if it has not returned.
    ASSERT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic") << EngineName(c.from);
    EXPECT_EQ(host.wheel.sort(), c.after) << EngineName(c.from);
    EXPECT_EQ(host.wheel.chosen_song(), night) << EngineName(c.from);
    EXPECT_EQ(host.game.current_song(), night);
  }
  const auto& history = host.screens.history();
  // One reload for each of the six cases; a jump that reloaded twice would pass the checks in the
  // loop but not this count.
  EXPECT_EQ(std::count(history.begin(), history.end(), "ScreenReloadSSM"), 6);
}

TEST_F(JumpTest, ThePreferredSortGivesWayToTheGroupSort) {
  // The list names Paper Lanterns only, so the song jumped to is not in the preferred sort. The
  // file has to exist before the wheel is given its path, and the wheel needs it before changing
  // to that sort.
  ASSERT_TRUE(host.files.write("/Save/list.txt", "---Mine\nQuorlavine Demo/Paper Lanterns\n"));
  ASSERT_TRUE(host.wheel.set_preferred_songs_file("/Save/list.txt"));
  ASSERT_TRUE(host.wheel.change_sort(WheelSort::Preferred));
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  JumpToSong(sys, *night);
  run_frames(90);
  EXPECT_EQ(host.wheel.sort(), WheelSort::Group);
  EXPECT_EQ(host.wheel.chosen_song(), night);
}

}  // namespace
}  // namespace qlv
