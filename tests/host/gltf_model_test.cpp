// The host's glTF models: the node tree, meshes and animations read from a file, posed at a
// time of a loop and blended from another; and the mannequin dancer's file, which holds every
// loop of the dance-loop table at the table's length.

#include "host/paint/gltf_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/files/data_dir.hpp"

namespace qlv::host::paint {
namespace {

namespace fs = std::filesystem;

// A root joint with a child one unit along x carrying one lit, glowing triangle; "Turn" turns
// the root a quarter about z over 2 s, "Lift" raises it 4 units over 1 s.
class GltfModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qlv-gltf-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "inside");
    const std::vector<float> data{0, 2,                        // the times of Turn
                                  0, 0, 0, 1, 0, 0, s, s,      // its turns
                                  0, 1,                        // the times of Lift
                                  0, 0, 0, 0, 4, 0,            // its places
                                  0, 0, 0, 1, 0, 0, 0, 1, 0,   // the triangle
                                  0, 0, 1, 0, 0, 1, 0, 0, 1};  // its normals
    std::ofstream(dir_ / "inside" / "Model.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size() * sizeof(float)));
    const auto view = [](int offset, int floats) {
      return nlohmann::json{{"buffer", 0}, {"byteOffset", offset * 4}, {"byteLength", floats * 4}};
    };
    const auto accessor = [](int view, int count, const char* type) {
      return nlohmann::json{
          {"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}};
    };
    doc_ = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"children", {1}}}, {{"translation", {1, 0, 0}}, {"mesh", 0}}}},
        {"meshes",
         {{{"primitives", {{{"attributes", {{"POSITION", 4}, {"NORMAL", 5}}}, {"material", 0}}}}}}},
        {"materials", {{{"emissiveFactor", {1, 1, 1}}}}},
        {"buffers", {{{"byteLength", data.size() * 4}, {"uri", "Model.bin"}}}},
        {"bufferViews",
         {view(0, 2), view(2, 8), view(10, 2), view(12, 6), view(18, 9), view(27, 9)}},
        {"accessors",
         {accessor(0, 2, "SCALAR"), accessor(1, 2, "VEC4"), accessor(2, 2, "SCALAR"),
          accessor(3, 2, "VEC3"), accessor(4, 3, "VEC3"), accessor(5, 3, "VEC3")}},
        {"animations",
         {{{"name", "Turn"},
           {"samplers", {{{"input", 0}, {"output", 1}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}}}}},
          {{"name", "Lift"},
           {"samplers", {{{"input", 2}, {"output", 3}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}}},
    };
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const nlohmann::json& doc) const {
    const fs::path path = dir_ / "inside" / "Model.gltf";
    std::ofstream(path) << doc.dump();
    return path.string();
  }

  static constexpr float s = 0.70710678f;
  fs::path dir_;
  nlohmann::json doc_;
};

TEST_F(GltfModelTest, ItsLoopsPoseTheNodeTreeAtATimeAndBlendFromTheLoopBefore) {
  const std::optional<GltfModel> model = ReadGltfModel(write(doc_));
  ASSERT_TRUE(model);
  ASSERT_EQ(model->animations.size(), 2u);
  EXPECT_DOUBLE_EQ(model->animations.at("Turn").duration, 2);
  ASSERT_EQ(model->meshes.size(), 1u);
  ASSERT_EQ(model->meshes[0].size(), 1u);
  EXPECT_EQ(model->meshes[0][0].vertices.size(), 3u);
  EXPECT_TRUE(model->meshes[0][0].lit);
  EXPECT_TRUE(model->meshes[0][0].glows);

  const double h = std::sqrt(0.5);
  struct Case {
    const char* what;
    std::string loop;
    double seconds;
    std::string previous;
    double weight;
    double x, y;  // where the child joint stands
  };
  for (const Case& c : {
           Case{"rest at the loop's start", "Turn", 0, "", 0, 1, 0},
           Case{"halfway round", "Turn", 1, "", 0, h, h},
           Case{"at its end", "Turn", 1.9999, "", 0, 0, 1},
           Case{"round again from its start", "Turn", 2, "", 0, 1, 0},
           Case{"wrapped into its length", "Turn", 3, "", 0, h, h},
           Case{"a loop it lacks: the rest pose", "Spin", 1, "", 0, 1, 0},
           Case{"raised halfway", "Lift", 0.5, "", 0, 1, 2},
           Case{"all of the loop before", "Turn", 1.9999, "Lift", 1, 1, 2},
           Case{"half of each", "Turn", 1.9999, "Lift", 0.5, h, 1 + h},
       }) {
    const auto placed = Posed(*model, c.loop, c.seconds, c.previous, 0.5, c.weight);
    ASSERT_EQ(placed.size(), 2u);
    ASSERT_TRUE(placed[1]) << c.what;
    const scene::Point3 at = placed[1]->apply({0, 0, 0});
    EXPECT_NEAR(at.x, c.x, 1e-3) << c.what;
    EXPECT_NEAR(at.y, c.y, 1e-3) << c.what;
  }
}

TEST_F(GltfModelTest, ABufferOutsideTheModelsFolderIsNotReadAndABrokenFileIsNoModel) {
  fs::copy_file(dir_ / "inside" / "Model.bin", dir_ / "Model.bin");
  for (const char* uri : {"../Model.bin", "/tmp/Model.bin", "sub/Model.bin"}) {
    nlohmann::json doc = doc_;
    doc["buffers"][0]["uri"] = uri;
    const std::optional<GltfModel> model = ReadGltfModel(write(doc));
    ASSERT_TRUE(model) << uri;
    EXPECT_TRUE(model->meshes[0].empty()) << uri;
    EXPECT_TRUE(model->animations.at("Turn").channels.empty()) << uri;
  }
  EXPECT_FALSE(ReadGltfModel((dir_ / "missing.gltf").string()));
  std::ofstream(dir_ / "inside" / "Broken.gltf") << "{ not json";
  EXPECT_FALSE(ReadGltfModel((dir_ / "inside" / "Broken.gltf").string()));
  // Fields of the wrong type: a model that cannot be read, never a fault.
  for (const char* field : {"count", "bufferView", "componentType"}) {
    nlohmann::json doc = doc_;
    doc["accessors"][1][field] = "many";
    EXPECT_FALSE(ReadGltfModel(write(doc))) << field;
  }
  nlohmann::json doc = doc_;
  doc["nodes"][1]["translation"] = "here";
  EXPECT_FALSE(ReadGltfModel(write(doc)));
  // Whole numbers that are not whole, below 0 where they count, or past any file's reach.
  struct Field {
    nlohmann::json::json_pointer at;
    nlohmann::json value;
  };
  for (const Field& f : {
           Field{"/meshes/0/primitives/0/material"_json_pointer, -1.2771e29},
           Field{"/meshes/0/primitives/0/mode"_json_pointer, 4.5},
           Field{"/nodes/1/mesh"_json_pointer, 1e300},
           Field{"/scene"_json_pointer, -7e18},
           Field{"/accessors/4/count"_json_pointer, -3},
           Field{"/bufferViews/4/byteOffset"_json_pointer, 18446744073709551615u},
           Field{"/animations/0/channels/0/sampler"_json_pointer, 0.5},
       }) {
    nlohmann::json bad = doc_;
    bad[f.at] = f.value;
    EXPECT_FALSE(ReadGltfModel(write(bad))) << f.at.to_string();
  }
}

TEST_F(GltfModelTest, IndicesAndCountsPastTheBufferDropOnlyWhatTheyName) {
  // Indices kept as floats: the triangle naming no vertex is dropped, the one naming them kept.
  const std::vector<float> indices{0, 1, 2, -1.2771e29f, 1, 2, 0, 1, 3e9f};
  std::ofstream(dir_ / "inside" / "Indices.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(indices.data()),
             static_cast<std::streamsize>(indices.size() * sizeof(float)));
  nlohmann::json doc = doc_;
  doc["buffers"].push_back({{"byteLength", 36}, {"uri", "Indices.bin"}});
  doc["bufferViews"].push_back({{"buffer", 1}, {"byteLength", 36}});
  doc["accessors"].push_back({{"bufferView", 6}, {"componentType", 5126}, {"count", 9}});
  doc["meshes"][0]["primitives"][0]["indices"] = 6;
  std::optional<GltfModel> model = ReadGltfModel(write(doc));
  ASSERT_TRUE(model);
  EXPECT_EQ(model->meshes[0][0].vertices.size(), 3u);
  // A count, an offset or a stride past the buffer reads as nothing, not as memory beyond it.
  for (const char* field : {"count", "byteOffset"}) {
    doc = doc_;
    doc["accessors"][4][field] = std::uint64_t{1} << 52;
    model = ReadGltfModel(write(doc));
    ASSERT_TRUE(model) << field;
    EXPECT_TRUE(model->meshes[0].empty()) << field;
  }
  doc = doc_;
  doc["bufferViews"][4]["byteStride"] = std::uint64_t{1} << 40;
  model = ReadGltfModel(write(doc));
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->meshes[0].empty());
}

TEST_F(GltfModelTest, NodesNamedOutOfTheListAreDroppedAsTheModelIsRead) {
  nlohmann::json doc = doc_;
  doc["scenes"][0]["nodes"] = {0, 2, -1};
  doc["nodes"][0]["children"] = {1, 7, -3};
  doc["animations"][0]["channels"].push_back(
      {{"sampler", 0}, {"target", {{"node", 5}, {"path", "rotation"}}}});
  const std::optional<GltfModel> model = ReadGltfModel(write(doc));
  ASSERT_TRUE(model);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  EXPECT_EQ(model->nodes[0].children, std::vector<int>{1});
  const auto& turn = model->animations.at("Turn");
  ASSERT_EQ(turn.channels.size(), 1u);
  EXPECT_EQ(turn.channels[0].node, 0);
}

TEST(MannequinModelTest, ItHoldsEveryLoopOfTheTableAtItsLengthAndStands183Tall) {
  const std::string folder = host::DefaultDataDir() + "/Graphics/_Quorlavine/models/";
  const std::optional<GltfModel> model = ReadGltfModel(folder + "Dancer.gltf");
  ASSERT_TRUE(model);
  std::ifstream table_file(folder + "Dancer.json");
  const nlohmann::json table = nlohmann::json::parse(table_file);
  ASSERT_EQ(table.size(), 47u);
  EXPECT_EQ(model->animations.size(), 47u);
  for (const auto& row : table) {
    const std::string name = row["name"];
    const auto it = model->animations.find(name);
    ASSERT_NE(it, model->animations.end()) << name;
    EXPECT_NEAR(it->second.duration, row["seconds"].get<double>(), 1e-4) << name;
  }
  // Standing at rest, from its soles at 0 to the top of its head.
  double low = 1e9, high = -1e9;
  const auto placed = Posed(*model, "", 0);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!placed[i] || model->nodes[i].mesh < 0) continue;
    for (const GltfPrimitive& p : model->meshes[static_cast<std::size_t>(model->nodes[i].mesh)])
      for (const GltfVertex& v : p.vertices) {
        const double y = placed[i]->apply(v.p).y;
        low = std::min(low, y);
        high = std::max(high, y);
      }
  }
  EXPECT_NEAR(low, 0, 0.01);
  EXPECT_NEAR(high, 1.83, 0.01);
  // The loops are dances: two of them pose the figure differently at the same moment, and a
  // loop moves it from one moment to the next.
  std::size_t right_hand = 0;
  while (right_hand < model->nodes.size() && model->nodes[right_hand].name != "HandR") ++right_hand;
  ASSERT_LT(right_hand, model->nodes.size());
  const auto hand = [&](const std::string& loop, double t) {
    return Posed(*model, loop, t)[right_hand]->apply({0, 0, 0});
  };
  const scene::Point3 a = hand("Ymca", 0.25), b = hand("Robot", 0.25), c = hand("Ymca", 0.75);
  EXPECT_GT(std::abs(a.y - b.y) + std::abs(a.x - b.x), 0.1);
  EXPECT_GT(std::abs(a.y - c.y) + std::abs(a.x - c.x) + std::abs(a.z - c.z), 0.02);
}

}  // namespace
}  // namespace qlv::host::paint
