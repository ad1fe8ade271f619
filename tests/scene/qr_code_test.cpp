#include "scene/qr_code.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "scene/quad.hpp"

namespace qlv::scene {
namespace {

TEST(QrCode, VerticesAreTheDarkModulesInsideTheQuietZone) {
  // Two rows over a code 16 units wide: a cell of 16 / (2 + 6) = 2 units, the code 3 cells in.
  const std::vector<Vertex> v = QrVertices({"10", "01"}, 16);
  ASSERT_EQ(v.size(), 8u);
  const double corners[8][2] = {{-2, -2}, {0, -2}, {0, 0}, {-2, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_DOUBLE_EQ(v[i].x, corners[i][0]) << i;
    EXPECT_DOUBLE_EQ(v[i].y, corners[i][1]) << i;
    EXPECT_EQ(v[i].color, (Color{0, 0, 0, 1}));
  }
  EXPECT_TRUE(QrVertices({}, 92).empty());
  // Characters other than "1" and columns past the row count are light.
  EXPECT_EQ(QrVertices({"1x11", "0a01"}, 92).size(), 4u);
}

TEST(QrCode, ACodeIsAWhiteSquareUnderSharpModules) {
  Frame code = MakeQrCode({"1"}, 70);
  const auto* margin = code.child_as<Quad>("Margin");
  const auto* modules = code.child_as<Mesh>("Modules");
  ASSERT_TRUE(margin && modules);
  EXPECT_DOUBLE_EQ(margin->state().width, 70);
  EXPECT_TRUE(modules->is_sharp());
  EXPECT_EQ(modules->vertices().size(), 4u);
  SetQrRows(code, {}, 70);
  EXPECT_TRUE(modules->vertices().empty());
}

}  // namespace
}  // namespace qlv::scene
