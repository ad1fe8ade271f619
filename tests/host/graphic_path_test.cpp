/*
 * Checks how the theme turns a graphic's name into a path, against real files in a temporary data
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/host.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

TEST(GraphicPath, ExactNameOrAnotherPictureExtension) {
  const tests::TempFolder folder("qlv-graphics");
  const fs::path& dir = folder.path();
  {
    HostOptions options;
    options.data_dir = dir.string();
    Host host(options);
    const std::string graphics = std::string(HostThemeResources::kFolderPath) + "/Graphics/";
    for (const char* f : {"_Test/a.png", "_Test/b.png", "_Test/b.jpg"})
      ASSERT_TRUE(host.files.write(graphics + f, "x"));
    struct Case {
      const char* name;
      const char* path;
    };
    // A name with its own file wins, so b.jpg is not swapped for b.png. a.jpg has none and falls
    // to a.png. With no match, or no extension, the name comes back as asked.
    for (const Case& c : {Case{"_Test/a.png", "_Test/a.png"}, Case{"_Test/a.jpg", "_Test/a.png"},
                          Case{"_Test/b.jpg", "_Test/b.jpg"}, Case{"_Test/c.png", "_Test/c.png"},
                          Case{"_Test/a", "_Test/a"}})
      EXPECT_EQ(host.theme.graphic_path(c.name), graphics + c.path) << c.name;
  }
}

}  // namespace
}  // namespace qlv::host
