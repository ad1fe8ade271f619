#include "host/fonts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <string_view>

#include "host/host.hpp"
#include "host/log.hpp"
#include "scene/text.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

const char* const kRoleFonts[] = {
    "QLV Display 48", "QLV Display 32", "QLV Display 22", "QLV Numbers 64", "QLV Count 48",
    "QLV Body 22",    "QLV Body 16",    "QLV Body 12",    "QLV Wide 16",    "QLV Grade 80",
    "Common Normal",  "Common Bold",    "Common Footer"};

TEST(FontTable, EveryRoleFontIsListedWithAFileThatOpens) {
  Host host;
  for (const char* name : kRoleFonts) {
    SCOPED_TRACE(name);
    auto entry = host.fonts.table().find(name);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->halo);
    EXPECT_TRUE(host.fonts.font_loaded(name));
  }
  // Every role font has a halo twin of the same file and size.
  for (std::string_view role : kRoleFonts) {
    if (!role.starts_with("QLV ")) continue;
    const std::string name(role.substr(4));
    auto plain = host.fonts.table().find(std::string("QLV ") + name);
    auto halo = host.fonts.table().find(std::string("QLV Halo ") + name);
    ASSERT_TRUE(plain && halo) << name;
    EXPECT_TRUE(halo->halo);
    EXPECT_EQ(halo->file, plain->file);
    EXPECT_EQ(halo->pixels, plain->pixels);
  }
  EXPECT_EQ(host.fonts.table().find("QLV Body 22")->pixels, 22);
  for (const auto& line : host.log.lines()) ADD_FAILURE() << line.text;
}

TEST(FontTable, LinesItCannotUseAreWarnedAboutAndSkipped) {
  HostLog log;
  FontTable t = FontTable::Parse(
      "[Fallback]\nFont = Body\n[Fonts]\nBody = /fonts/body.otf, 22\nHalo = rel/a.ttf, 30, halo\n"
      "NoSize = /fonts/x.otf\nBadSize = /fonts/x.otf, big\nZero = /fonts/x.otf, 0\n"
      "Extra = /fonts/x.otf, 12, glow\n",
      "/theme", &log);
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.find("Halo"), (FontEntry{"/theme/rel/a.ttf", 30, true}));
  EXPECT_EQ(log.lines().size(), 4u);
  // An unknown name falls back to the body font, with one warning per name.
  EXPECT_EQ(t.resolve("Nope", &log)->file, "/fonts/body.otf");
  t.resolve("Nope", &log);
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_TRUE(log.contains("Unknown font \"Nope\""));
}

TEST(FontTable, AMissingTableIsAnErrorAndMeasuringGoesOn) {
  HostLog log;
  HostFonts fonts;
  fonts.set_log(&log);
  fonts.set_table(FontTable::Load("/no/such/fonts.ini", "/", &log));
  EXPECT_EQ(log.lines().size(), 1u);
  scene::Text t = scene::Text::make("Common Normal", fonts).settext("abc");
  EXPECT_GT(t.width(), 0);  // the deterministic stand-in
}

// A table, or a font it lists, that is a named pipe or a folder is never handed on to be
// read: the table is missing, the font is left out with a warning.
TEST(FontTable, OnlyRegularFilesAreReadAsTablesAndFonts) {
  const tests::TempFolder folder("qlv-font-pipes");
  const std::string dir = folder.string();
  ASSERT_EQ(::mkfifo((dir + "/fonts.ini").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir + "/pipe.ttf").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder.ttf");
  std::ofstream(dir + "/table.ini") << "[Fonts]\nPipe=pipe.ttf, 20\nFolder=folder.ttf, 20\n"
                                       "Absent=absent.ttf, 20\n";
  HostLog log;
  EXPECT_EQ(FontTable::Load(dir + "/fonts.ini", dir, &log).size(), 0u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Could not read the font table"));
  const FontTable table = FontTable::Load(dir + "/table.ini", dir, &log);
  EXPECT_FALSE(table.find("Pipe"));
  EXPECT_FALSE(table.find("Folder"));
  EXPECT_TRUE(table.find("Absent"));  // a missing file is the font loader's to report
  EXPECT_TRUE(log.contains(LogLevel::Warn, "font \"Pipe\" is not a regular file"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "font \"Folder\" is not a regular file"));
}

TEST(HostFonts, MetricsAreDeterministicAndFollowTheSize) {
  Host a, b;
  auto t1 = scene::Text::make("QLV Body 22", a.fonts).settext("Wimpy iron");
  auto t2 = scene::Text::make("QLV Body 22", b.fonts).settext("Wimpy iron");
  auto small = scene::Text::make("QLV Body 12", a.fonts).settext("Wimpy iron");
  auto unknown = scene::Text::make("No Such Font", a.fonts).settext("Wimpy iron");
  EXPECT_GT(t1.width(), 0);
  EXPECT_EQ(t1.width(), t2.width());
  EXPECT_EQ(t1.height(), t2.height());
  EXPECT_EQ(unknown.width(), t1.width());  // the body font stands in
  EXPECT_NEAR(small.width() / t1.width(), 12.0 / 22.0, 0.03);
  // Proportional: a wide letter is wider than a narrow one; numbers are monospaced.
  t1.settext("WWWW");
  const double wide = t1.width();
  t1.settext("iiii");
  EXPECT_GT(wide, 2 * t1.width());
  auto n = scene::Text::make("QLV Numbers 64", a.fonts).settext("1111");
  const double ones = n.width();
  n.settext("8888");
  EXPECT_EQ(n.width(), ones);
  EXPECT_EQ(a.log.count(LogLevel::Warn), 1);  // the unknown name, once
}

TEST(HostFonts, TheHostInstallsItsFontsForTheScene) {
  Host host;
  host.fonts.set_fixed_advance(7, 9);
  auto t = scene::Text::make("Common Normal").settext("abc");
  EXPECT_EQ(t.width(), 21);
  EXPECT_EQ(t.height(), 9);
  host.fonts.set_fixed_advance(0);
  auto real = scene::Text::make("Common Normal").settext("abc");
  EXPECT_NE(real.width(), 21);
}

TEST(HostFonts, TextsOutliveTheirFonts) {
  std::optional<scene::Text> t;
  {
    HostFonts fonts;
    fonts.set_table(FontTable::Parse(
        "[Fonts]\nBody = /usr/share/fonts/opentype/inter/Inter-Regular.otf, 20\n", "/", nullptr));
    t.emplace(scene::Text::make("Body", fonts));
  }
  t->settext("still measured");
  EXPECT_GT(t->width(), 0);
}

}  // namespace
}  // namespace qlv::host
