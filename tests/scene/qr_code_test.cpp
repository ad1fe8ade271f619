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

TEST(QrCode, ASquareIsAWhiteSquareOfItsSizeUnderSharpModules) {
  Frame square = MakeQrSquare({"1"}, 70);
  const auto* margin = square.child_as<Quad>("Margin");
  const auto* modules = square.child_as<Mesh>("Modules");
  ASSERT_TRUE(margin && modules);
  EXPECT_DOUBLE_EQ(margin->state().width, 70);
  EXPECT_TRUE(modules->is_sharp());
  EXPECT_EQ(modules->vertices(), QrVertices({"1"}, 70));
  SetQrSquareRows(square, {}, 70);
  EXPECT_TRUE(modules->vertices().empty());
}

TEST(QrCode, ACodeHasWholeUnitModulesAndASquareThatFitsThem) {
  struct Case {
    const char* what;
    double size;
    double module, side;  // what the code is drawn with
  };
  // Two rows: n + 4 = 6 modules across, the code 2 modules in from the square's edge.
  const Case cases[] = {
      {"a size the modules fill", 18, 3, 18},
      {"a size they do not: the square shrinks", 23, 3, 18},
      {"a size under n + 4: 1-unit modules, a larger square", 5, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame code = MakeQrCode({"10", "01"}, c.size);
    const auto* margin = code.child_as<Quad>("Margin");
    const auto* modules = code.child_as<Mesh>("Modules");
    ASSERT_TRUE(margin && modules);
    EXPECT_DOUBLE_EQ(margin->state().width, c.side);
    EXPECT_DOUBLE_EQ(margin->state().height, c.side);
    EXPECT_TRUE(modules->is_sharp());
    const std::vector<Vertex>& v = modules->vertices();
    ASSERT_EQ(v.size(), 8u);
    const double m = c.module, a = 2 * m - c.side / 2;  // the first module's top-left corner
    const double corners[8][2] = {
        {a, a},         {a + m, a},         {a + m, a + m},         {a, a + m},
        {a + m, a + m}, {a + 2 * m, a + m}, {a + 2 * m, a + 2 * m}, {a + m, a + 2 * m}};
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_DOUBLE_EQ(v[i].x, corners[i][0]) << i;
      EXPECT_DOUBLE_EQ(v[i].y, corners[i][1]) << i;
      EXPECT_EQ(v[i].color, (Color{0, 0, 0, 1}));
    }
    // No rows: the mesh is cleared, the square stays.
    SetQrRows(code, {}, c.size);
    EXPECT_TRUE(modules->vertices().empty());
    EXPECT_DOUBLE_EQ(margin->state().width, c.side);
  }
}

}  // namespace
}  // namespace qlv::scene
