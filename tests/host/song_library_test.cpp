#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/host.hpp"

namespace qlv::host {
namespace {

TEST(SongLibrary, ReadsTheDemoSongsWithTheirLengthsAndCosts) {
  Host host;
  for (const auto& l : host.log.lines()) ADD_FAILURE() << l.text;
  struct Case {
    const char* dir;
    double length;
    int cost;
    std::size_t charts;
  };
  const Case cases[] = {
      {"Quorlavine Demo/Night Drive", 95, 1, 3},
      {"Quorlavine Demo/Paper Lanterns", 120, 1, 3},
      {"Quorlavine Demo/Long Way Home", 200, 2, 2},
      {"Quorlavine Demo/Marathon Lights", 320, 3, 3},
      {"Ze Zav Oridov/Training1", 40, 1, 1},
  };
  ASSERT_EQ(host.songs.songs().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Song* song = host.songs.find(c.dir);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->music_length, c.length);
    EXPECT_EQ(host.game.stage_cost(*song), c.cost);
    EXPECT_EQ(song->steps.size(), c.charts);
    EXPECT_GT(song->first_second, 0);
    EXPECT_LT(song->last_second, song->music_length);
    for (const Steps& st : song->steps) {
      const ChartAnalysis* a = host.songs.analysis(st);
      ASSERT_NE(a, nullptr);
      EXPECT_GT(a->peak_nps, 0);
      EXPECT_GT(st.radar.taps_and_holds, 0);
    }
  }
}

}  // namespace
}  // namespace qlv::host
