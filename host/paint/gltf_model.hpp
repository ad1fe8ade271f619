#pragma once
// A glTF 2.0 model as the host's stage renderer draws it: its default scene's node tree (each
// node's rest translation, rotation and scale, its mesh and children), its meshes' triangles
// in their node's own units (positions, normals when the file gives them, vertex colours times
// the material's base colour, and whether the material glows: an emissive factor), and its
// animations (linear or step samplers of translation, rotation and scale by node). Buffers are
// embedded (base64 data) or a file beside the model named without a folder.
//
// `Posed` gives every node's placement in the model at a time of one of its animations,
// blended from another animation's pose by a weight; a model without that animation stands in
// its rest pose.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.hpp"
#include "scene/transform.hpp"

namespace qlv::host::paint {

struct GltfVertex {
  scene::Point3 p;
  scene::Point3 n;  // (0, 0, 0) when the file gives none
  Color c{1, 1, 1, 1};
};

struct GltfPrimitive {
  std::vector<GltfVertex> vertices;  // three a triangle
  bool lit = false;                  // the file gives normals: shade it by the lights
  bool glows = false;                // its material is emissive
};

struct GltfTrs {
  std::array<double, 3> t{0, 0, 0};
  std::array<double, 4> r{0, 0, 0, 1};  // a quaternion x, y, z, w
  std::array<double, 3> s{1, 1, 1};
};

struct GltfNode {
  std::string name;
  GltfTrs rest;
  std::optional<scene::Matrix> matrix;  // a fixed matrix instead of rest's
  int mesh = -1;
  std::vector<int> children;
};

struct GltfChannel {
  int node = 0;
  enum class Path { Translation, Rotation, Scale } path = Path::Rotation;
  bool step = false;
  std::vector<double> times;
  std::vector<double> values;  // 3 or 4 a key
};

struct GltfAnimation {
  double duration = 0;  // the last key's time
  std::vector<GltfChannel> channels;
};

struct GltfModel {
  std::vector<GltfNode> nodes;
  std::vector<std::vector<GltfPrimitive>> meshes;
  std::vector<int> roots;
  std::map<std::string, GltfAnimation, std::less<>> animations;
};

// The model in the file; nothing when it cannot be read as glTF.
std::optional<GltfModel> ReadGltfModel(const std::string& real_path);

// Every node's placement in the model, by node (none for a node outside the scene): the
// animation `loop` at `seconds` (wrapped into its length), blended from
// `previous` at `previous_seconds` by `previous_weight` (0: none of it).
//
// `Pose` keeps the working buffers, so posing a model again makes no allocation.
struct Pose {
  std::vector<GltfTrs> trs, from;
  std::vector<std::optional<scene::Matrix>> placed;
  std::vector<std::pair<int, int>> stack;  // nodes to place and their depths
};
void PoseInto(Pose& pose, const GltfModel& model, std::string_view loop, double seconds,
              std::string_view previous = {}, double previous_seconds = 0,
              double previous_weight = 0);
std::vector<std::optional<scene::Matrix>> Posed(const GltfModel& model, const std::string& loop,
                                                double seconds, const std::string& previous = {},
                                                double previous_seconds = 0,
                                                double previous_weight = 0);

}  // namespace qlv::host::paint
