// The 3D stage's model reader on any file, as the stage renderer reads a model, then every
// animation posed at a few times: the nodes and meshes named in what was read are in range.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/paint/gltf_model.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Each input makes a round trip through a temporary file, because the reader takes a path. A model
// it refuses ends the run with 0; a failed check aborts and never returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once per process; the process id keeps fuzzers running side by side off each other's
  // file.
  static const std::string path = "/tmp/qlv-gltf-fuzz-" + std::to_string(getpid()) + ".gltf";
  {
    // The inner block closes the stream, so the bytes are flushed before the reader opens the
    // path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto model = qlv::host::paint::ReadGltfModel(path);
  std::remove(path.c_str());
  if (!model) return 0;
  // Signed counts, since comparing -1 with an unsigned size would turn it into a huge number.
  const int nodes = static_cast<int>(model->nodes.size());
  const int meshes = static_cast<int>(model->meshes.size());
  for (const qlv::host::paint::GltfNode& node : model->nodes) {
    // With two meshes, -1, 0 and 1 pass and 2 fails.
    if (node.mesh < -1 || node.mesh >= meshes) FuzzCheckFailed("a node's mesh out of range");
    for (int child : node.children)
      if (child < 0 || child >= nodes) FuzzCheckFailed("a node's child out of range");
  }
  for (int root : model->roots)
    if (root < 0 || root >= nodes) FuzzCheckFailed("a root out of range");
  for (const auto& mesh : model->meshes)
    for (const auto& primitive : mesh)
      if (primitive.vertices.size() % 3 != 0) FuzzCheckFailed("a mesh of broken triangles");
  for (const auto& [name, animation] : model->animations) {
    for (const auto& channel : animation.channels)
      if (channel.node < 0 || channel.node >= nodes)
        FuzzCheckFailed("a channel's node out of range");
    // The same animation goes in twice at different times: 0.5 is paired with 0.25, -1 with -0.5.
    for (double seconds : {-1.0, 0.0, 0.5, 1e9}) {
      const auto posed = qlv::host::paint::Posed(*model, name, seconds, name, seconds / 2, 0.5);
      if (posed.size() != model->nodes.size()) FuzzCheckFailed("a pose of other nodes");
    }
  }
  return 0;
}
