/*
 * Checks the length text of a song and the playing time summed for each group. The length cases
 * are plain calls; the group test fills a host with songs and changes the player's stages between
 * sums.
 */
#include "songselect/description.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

TEST(SongDescription, LengthsAtRates) {
  struct Case {
    std::optional<double> seconds;
    double rate;
    std::string text;
  };
  // Seconds are divided by the rate and cut to whole ones: 106 at 2 is 0:53. Exactly 105 gives the
  // fixed text at either rate. Hours appear only past 3600, and a rate of 0 gives empty text.
  const Case cases[] = {
      {120, 1.5, "1:20"}, {105, 1, "fixed"},    {105, 2, "fixed"},
      {106, 1, "1:46"},   {106, 2, "0:53"},     {2 * 3600 + 5 * 60 + 7, 1, "2:05:07"},
      {3600, 1, "60:00"}, {3601, 1, "1:00:01"}, {std::nullopt, 1, ""},
      {59.9, 1, "0:59"},  {90, 0, ""},          {0, 1, "0:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescriptionLength(c.seconds, c.rate, "fixed"), c.text)
        << c.seconds.value_or(-1) << " at " << c.rate;
}

struct GroupTest : ::testing::Test {
  host::Host host;
  // Built from the host's services, so the host must be declared before it.
  System sys{host.services()};
  void Add(const std::string& group, const std::string& name, double seconds, const char* type) {
    Song s;
    s.dir = group + "/" + name;
    s.group = group;
    s.title = name;
    s.music_length = seconds;
    s.last_second = seconds;
    Steps st;
    st.steps_type = type;
    s.steps.push_back(st);
    host.songs.add_song(std::move(s));
  }
};

TEST_F(GroupTest, GroupDurationsCountWhatTheStagesLeftPayFor) {
  host.prefs.set("LongVerSongSeconds", 150);
  host.prefs.set("MarathonVerSongSeconds", 300);
  host.game.set_current_game("dance");
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  // Taken before any song is added, so the differences below count only the songs added here.
  const double before = GroupDurations(sys)["G"];
  Add("G", "a", 100, "StepsType_Dance_Single");
  Add("G", "long", 200, "StepsType_Dance_Single");
  // Has no chart for the single style, so its 50 seconds stay out of every sum.
  Add("G", "double only", 50, "StepsType_Dance_Double");
  Add("H", "b", 60, "StepsType_Dance_Single");
  host.game.set_stages_left(PlayerNumber::P1, 1);
  auto groups = GroupDurations(sys);
  EXPECT_EQ(groups["G"] - before, 100);  // the long song costs two stages
  EXPECT_EQ(groups["H"], 60);
  host.game.set_stages_left(PlayerNumber::P1, 2);
  // Two stages pay for the long song as well: 100 + 200.
  EXPECT_EQ(GroupDurations(sys)["G"] - before, 300);
  host.game.set_temporary_event_mode(true);
  // In event mode the stages left do not limit the sum, even at 0.
  host.game.set_stages_left(PlayerNumber::P1, 0);
  EXPECT_EQ(GroupDurations(sys)["G"] - before, 300);
}

}  // namespace
}  // namespace qlv
