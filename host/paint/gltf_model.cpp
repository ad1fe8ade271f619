/*
 * Reads a model file into plain arrays and works out where its nodes stand at a moment of an
 * animation. ReadGltfModel wraps ReadModel and turns its JSON and number errors into an empty
 * result. ReadModel loads the buffers first, since meshes and animations pull their numbers out of
 * them through accessors, then the meshes, nodes, scene roots and animations. Meshes and nodes
 * keep the file's order, so its indexes hold in the model too. PoseInto samples, blends and
 * multiplies matrices down the tree in the caller's buffers; Posed does so in its own.
 */
#include "host/paint/gltf_model.hpp"

#include "platform/json.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace qlv::host::paint {

namespace {

using scene::Matrix;
using scene::Point3;

// Collects 6 bits a character and gives out a byte whenever 8 are there; bits is how many are left
// over, less 8. For "TWE=", T and W make 1238 with bits at 4, and 1238 >> 4 is 77, 'M'; E then
// gives 97, 'a'. The '=' ends it, as does any other character outside the alphabet, and what was
// decoded so far is returned.
std::string DecodeBase64(std::string_view s) {
  std::string out;
  int value = 0, bits = -8;
  for (char ch : s) {
    int d;
    if (ch >= 'A' && ch <= 'Z')
      d = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      d = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      d = ch - '0' + 52;
    else if (ch == '+')
      d = 62;
    else if (ch == '/')
      d = 63;
    else
      break;
    value = (value << 6) + d;
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// A file that cannot be read as a model: a field that should be a whole number and is not.
struct NotWhole : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole-number field (an index, a count or an offset), or `fallback` where it is missing. A
// fraction, a number past what the file could mean, or another type makes the file unreadable.
std::int64_t Whole(const nlohmann::json& object, const char* key, std::int64_t fallback) {
  // Taken as JSON, not as a number, because value() would otherwise convert a fraction such as 2.5
  // to 2 without a word. A key that is present but null gets here as null and is refused below.
  const nlohmann::json v = object.value(key, nlohmann::json(fallback));
  constexpr double kLimit = 9.0e15;  // below 2^53: every whole double up to it is exact
  // Unsigned goes first: is_number_integer is true for unsigned values too, and reading one above
  // the signed range as int64 would wrap it.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kLimit))
      return static_cast<std::int64_t>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i >= -static_cast<std::int64_t>(kLimit) && i <= static_cast<std::int64_t>(kLimit)) return i;
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= kLimit)
      return static_cast<std::int64_t>(d);
  }
  throw NotWhole(std::string("\"") + key + "\" is not a whole number");
}

// A whole-number field that counts or measures, never below 0.
std::size_t Size(const nlohmann::json& object, const char* key) {
  const std::int64_t v = Whole(object, key, 0);
  if (v < 0) throw NotWhole(std::string("\"") + key + "\" is below 0");
  return static_cast<std::size_t>(v);
}

// Whether `index` names one of `count` entries.
bool Names(std::int64_t index, std::size_t count) {
  // The -1 that callers pass to Whole as the fallback for an absent reference names nothing, so a
  // missing index and one out of range take the same path.
  return index >= 0 && static_cast<std::uint64_t>(index) < count;
}

// The entries hold for a quaternion of length 1. A quarter turn about z, (0, 0, 0.7071, 0.7071),
// gives 0 at (0, 0) and 1 at (1, 0): the x axis turns onto y.
Matrix FromTrs(const GltfTrs& p) {
  const double x = p.r[0], y = p.r[1], z = p.r[2], w = p.r[3];
  Matrix rot;
  rot.at(0, 0) = 1 - 2 * (y * y + z * z);
  rot.at(0, 1) = 2 * (x * y - z * w);
  rot.at(0, 2) = 2 * (x * z + y * w);
  rot.at(1, 0) = 2 * (x * y + z * w);
  rot.at(1, 1) = 1 - 2 * (x * x + z * z);
  rot.at(1, 2) = 2 * (y * z - x * w);
  rot.at(2, 0) = 2 * (x * z - y * w);
  rot.at(2, 1) = 2 * (y * z + x * w);
  rot.at(2, 2) = 1 - 2 * (x * x + y * y);
  // Points are scaled first, then turned, then moved, the order glTF lays down; another order
  // would stretch the offset or swing it round.
  return Matrix::Translation(p.t[0], p.t[1], p.t[2]) * rot *
         Matrix::Scaling(p.s[0], p.s[1], p.s[2]);
}

std::array<double, 4> Normalised(std::array<double, 4> q) {
  const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // Four zeros have no direction to keep, so they become the turn that does nothing instead of a
  // division by 0.
  if (l <= 0) return {0, 0, 0, 1};
  for (double& v : q) v /= l;
  return q;
}

// Normalised linear blend of two turns, the shorter way round.
std::array<double, 4> Nlerp(const std::array<double, 4>& a, std::array<double, 4> b, double t) {
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  // q and -q are the same turn. From (0, 0, 0, 1) to (0, 0, 0, -1) the dot is -1; without the flip
  // the blend at t = 0.5 would be four zeros.
  if (dot < 0)
    for (double& v : b) v = -v;
  std::array<double, 4> out;
  for (std::size_t i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return Normalised(out);
}

// The channel's value at `seconds` into `out` (width 3 or 4).
void Sample(const GltfChannel& c, double seconds, double* out, int width) {
  const std::size_t keys = c.times.size();
  const auto value = [&](std::size_t k, int i) {
    return c.values[k * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)];
  };
  // k ends as the last key at or before the time. With keys at 0, 1 and 2, a time of 1.5 stops at
  // k = 1 and t below is 0.5, halfway between keys 1 and 2.
  std::size_t k = 0;
  while (k + 1 < keys && c.times[k + 1] <= seconds) ++k;
  // No blend at or before the first key, from the last key on, or for a step channel: key k's
  // value is held. This also keeps k + 1 inside the lists below.
  if (k + 1 >= keys || seconds <= c.times[0] || c.step) {
    for (int i = 0; i < width; ++i) out[i] = value(k, i);
    return;
  }
  const double span = c.times[k + 1] - c.times[k];
  // Two keys at the same time have no span to divide by; the earlier one's value is used.
  const double t = span > 0 ? (seconds - c.times[k]) / span : 0;
  if (width == 4) {
    const std::array<double, 4> q =
        Nlerp({value(k, 0), value(k, 1), value(k, 2), value(k, 3)},
              {value(k + 1, 0), value(k + 1, 1), value(k + 1, 2), value(k + 1, 3)}, t);
    std::copy(q.begin(), q.end(), out);
    return;
  }
  for (int i = 0; i < width; ++i) out[i] = value(k, i) + (value(k + 1, i) - value(k, i)) * t;
}

// The animation's pose over the rest pose, at seconds wrapped into its length.
void Apply(const GltfAnimation& a, double seconds, std::vector<GltfTrs>& trs) {
  // The second fmod brings negative times into range: with a length of 2, -0.5 becomes 1.5 and 5
  // becomes 1. A time equal to the length lands on 0, the loop's start.
  if (a.duration > 0) seconds = std::fmod(std::fmod(seconds, a.duration) + a.duration, a.duration);
  for (const GltfChannel& c : a.channels) {
    if (c.node < 0 || c.node >= static_cast<int>(trs.size())) continue;
    GltfTrs& p = trs[static_cast<std::size_t>(c.node)];
    switch (c.path) {
      case GltfChannel::Path::Translation:
        Sample(c, seconds, p.t.data(), 3);
        break;
      case GltfChannel::Path::Rotation:
        Sample(c, seconds, p.r.data(), 4);
        break;
      case GltfChannel::Path::Scale:
        Sample(c, seconds, p.s.data(), 3);
        break;
    }
  }
}

}  // namespace

namespace {

// Gives nothing for a file that cannot be opened or whose top level is not an object; a field of
// the wrong type is thrown, for ReadGltfModel to catch.
std::optional<GltfModel> ReadModel(const std::string& real_path) {
  std::ifstream in(real_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = ParseOutsideJson(text.str());
  if (!doc.is_object()) return std::nullopt;
  // Keeps the trailing slash, so a buffer's name is simply appended; a path without a slash gives
  // an empty folder, since npos + 1 is 0.
  const std::string folder = real_path.substr(0, real_path.find_last_of('/') + 1);
  std::vector<std::string> buffers;
  for (const auto& b : doc.value("buffers", nlohmann::json::array())) {
    const std::string uri = b.is_object() ? b.value("uri", "") : "";
    if (const auto comma = uri.find(";base64,"); uri.rfind("data:", 0) == 0 && comma != uri.npos) {
      // 8 is the length of the marker ";base64,", so decoding starts at the first character of the
      // data.
      buffers.push_back(DecodeBase64(std::string_view(uri).substr(comma + 8)));
    } else if (!uri.empty() && uri.find("..") == uri.npos && uri.find('/') == uri.npos &&
               uri.find('\\') == uri.npos) {
      // Only a file beside the model: a model never reads outside its folder.
      std::ifstream bin(folder + uri, std::ios::binary);
      std::stringstream bytes;
      bytes << bin.rdbuf();
      buffers.push_back(bytes.str());
    } else {
      // An unusable buffer still takes its place in the list, or the buffer indexes after it would
      // point at the wrong data. Accessors reading from it find no room for an element.
      buffers.emplace_back();
    }
  }
  const auto& accessors = doc.value("accessors", nlohmann::json::array());
  const auto& views = doc.value("bufferViews", nlohmann::json::array());
  // An accessor's elements as numbers, `width` per element (normalised integers in 0..1).
  const auto read = [&](std::int64_t index, int width) {
    std::vector<double> out;
    if (!Names(index, accessors.size())) return out;
    const auto& a = accessors[static_cast<std::size_t>(index)];
    // An accessor without a bufferView gives an empty list, which callers treat as the attribute
    // being absent.
    const std::int64_t view_index = Whole(a, "bufferView", -1);
    if (!Names(view_index, views.size())) return out;
    const auto& view = views[static_cast<std::size_t>(view_index)];
    const std::int64_t buffer = Whole(view, "buffer", 0);
    if (!Names(buffer, buffers.size())) return out;
    const std::string& data = buffers[static_cast<std::size_t>(buffer)];
    const std::int64_t type = Whole(a, "componentType", 5126);
    // Bytes per number, by glTF's component types: 5126 is a float and 5125 an unsigned int, 5123
    // an unsigned short; the rest are read as single bytes.
    const std::size_t size = type == 5126 || type == 5125 ? 4 : type == 5123 ? 2 : 1;
    const std::size_t count = Size(a, "count");
    // No stride, or one of 0, means the elements are packed: three floats step by 12 bytes.
    const std::size_t stride = Size(view, "byteStride") ? Size(view, "byteStride")
                                                        : size * static_cast<std::size_t>(width);
    const std::size_t start = Size(view, "byteOffset") + Size(a, "byteOffset");
    // An accessor can hold no more elements than its buffer has bytes, nor start or step past
    // its end: so the sums below cannot run over.
    if (count > data.size() || start > data.size() || stride > data.size()) return out;
    const bool normalised = a.value("normalized", false);
    out.reserve(std::min(count * static_cast<std::size_t>(width), data.size() / size));
    for (std::size_t i = 0; i < count; ++i)
      for (int k = 0; k < width; ++k) {
        const std::size_t at = start + i * stride + static_cast<std::size_t>(k) * size;
        // One element running past the buffer's end drops the whole accessor, so callers do not
        // meet a list cut off in the middle.
        if (at + size > data.size()) return std::vector<double>();
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        double v = 0;
        if (type == 5126) {
          float f;
          // The bytes are copied, not read through a float pointer: an offset taken from a file
          // need not be aligned for one.
          std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&f));
          v = f;
        } else if (type == 5125) {
          std::uint32_t u;
          std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&u));
          v = u;
        } else if (type == 5123) {
          std::uint16_t u;
          std::copy(p, p + 2, reinterpret_cast<unsigned char*>(&u));
          v = normalised ? u / 65535.0 : u;
        } else {
          v = normalised ? p[0] / 255.0 : p[0];
        }
        out.push_back(v);
      }
    return out;
  };

  GltfModel model;
  const auto& materials = doc.value("materials", nlohmann::json::array());
  for (const auto& mesh : doc.value("meshes", nlohmann::json::array())) {
    // Added before the checks, so a mesh that turns out unusable stays as an empty entry and the
    // nodes' mesh indexes still match.
    std::vector<GltfPrimitive>& prims = model.meshes.emplace_back();
    if (!mesh.is_object()) continue;
    for (const auto& prim : mesh.value("primitives", nlohmann::json::array())) {
      // Mode 4 is glTF's separate triangles, which is also what a missing mode means; points,
      // lines, strips and fans are skipped.
      if (!prim.is_object() || Whole(prim, "mode", 4) != 4) continue;
      const auto& attrs = prim.value("attributes", nlohmann::json::object());
      const std::vector<double> pos = read(Whole(attrs, "POSITION", -1), 3);
      if (pos.empty()) continue;
      const std::vector<double> nor = read(Whole(attrs, "NORMAL", -1), 3);
      const std::vector<double> col = read(Whole(attrs, "COLOR_0", -1), 4);
      GltfPrimitive out;
      // White leaves vertex colours as they are; it stands when there is no material or its factor
      // does not have four numbers.
      Color base{1, 1, 1, 1};
      const std::int64_t mat = Whole(prim, "material", -1);
      if (Names(mat, materials.size())) {
        const auto& m = materials[static_cast<std::size_t>(mat)];
        const auto f = m.value("pbrMetallicRoughness", nlohmann::json::object())
                           .value("baseColorFactor", std::vector<double>{1, 1, 1, 1});
        if (f.size() == 4) base = {f[0], f[1], f[2], f[3]};
        const auto e = m.value("emissiveFactor", std::vector<double>{0, 0, 0});
        out.glows = std::any_of(e.begin(), e.end(), [](double v) { return v > 0; });
      }
      const std::size_t vertex_count = pos.size() / 3;
      // Lighting needs a normal for each position; with a list of another length the primitive is
      // drawn unlit and gv.n keeps its default.
      out.lit = nor.size() == pos.size();
      std::vector<double> idx = read(Whole(prim, "indices", -1), 1);
      // Without indices the vertices are taken in order, 0, 1, 2 and so on, three a triangle.
      if (idx.empty())
        for (std::size_t i = 0; i < vertex_count; ++i) idx.push_back(static_cast<double>(i));
      // Indices left over after the last full triangle are ignored: 7 indices make 2 triangles.
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        std::array<std::size_t, 3> v{};
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) {
          // Indices stored as floats may be anything: only one naming a vertex is cast.
          const double i = idx[t + k];
          ok = ok && i >= 0 && i < static_cast<double>(vertex_count);
          v[k] = ok ? static_cast<std::size_t>(i) : 0;
        }
        // An index that names no vertex drops its own triangle, and the primitive keeps the rest.
        if (!ok) continue;
        for (std::size_t i : v) {
          GltfVertex gv;
          gv.p = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
          if (out.lit) gv.n = {nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]};
          // Element i needs the first (i + 1) * 4 colour numbers to be there; vertices past a
          // short colour list get the plain base colour.
          gv.c = col.size() >= (i + 1) * 4 ? Color{base.r * col[i * 4], base.g * col[i * 4 + 1],
                                                   base.b * col[i * 4 + 2], base.a * col[i * 4 + 3]}
                                           : base;
          out.vertices.push_back(gv);
        }
      }
      prims.push_back(std::move(out));
    }
  }
  // Nodes name one another, the scene its roots and the animations what they move, by index:
  // an index out of the list's range is dropped as it is read.
  const nlohmann::json nodes = doc.value("nodes", nlohmann::json::array());
  // Counted up front, because a node's children may come later in the list than the node itself.
  const int node_count = nodes.is_array() ? static_cast<int>(nodes.size()) : 0;
  const auto node_at = [node_count](const nlohmann::json& index) {
    return index.is_number_integer() && index.get<std::int64_t>() >= 0 &&
           index.get<std::int64_t>() < node_count;
  };
  for (const auto& node : nodes) {
    // Added even for an entry that is not an object, to keep positions equal to the file's
    // indexes.
    GltfNode& n = model.nodes.emplace_back();
    if (!node.is_object()) continue;
    n.name = node.value("name", "");
    if (node.contains("matrix") && node["matrix"].is_array() && node["matrix"].size() == 16) {
      Matrix m;
      // glTF stores matrices by column, so element j * 4 + i belongs at row i, column j: elements
      // 12, 13 and 14, the offset, land in the last column.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.at(i, j) = node["matrix"][j * 4 + i].get<double>();
      n.matrix = m;
    }
    const auto t = node.value("translation", std::vector<double>{0, 0, 0});
    const auto r = node.value("rotation", std::vector<double>{0, 0, 0, 1});
    const auto s = node.value("scale", std::vector<double>{1, 1, 1});
    if (t.size() == 3) n.rest.t = {t[0], t[1], t[2]};
    if (r.size() == 4) n.rest.r = {r[0], r[1], r[2], r[3]};
    if (s.size() == 3) n.rest.s = {s[0], s[1], s[2]};
    const std::int64_t mesh = Whole(node, "mesh", -1);
    // A mesh index out of range becomes -1, the same as a node without a mesh; the node still
    // places its children.
    n.mesh = Names(mesh, model.meshes.size()) ? static_cast<int>(mesh) : -1;
    for (const auto& child : node.value("children", nlohmann::json::array()))
      if (node_at(child)) n.children.push_back(child.get<int>());
  }
  const std::int64_t scene_index = Whole(doc, "scene", 0);
  const auto& scenes = doc.value("scenes", nlohmann::json::array());
  if (Names(scene_index, scenes.size()) &&
      scenes[static_cast<std::size_t>(scene_index)].is_object())
    for (const auto& n :
         scenes[static_cast<std::size_t>(scene_index)].value("nodes", nlohmann::json::array()))
      if (node_at(n)) model.roots.push_back(n.get<int>());

  for (const auto& anim : doc.value("animations", nlohmann::json::array())) {
    if (!anim.is_object()) continue;
    GltfAnimation a;
    const auto& samplers = anim.value("samplers", nlohmann::json::array());
    for (const auto& ch : anim.value("channels", nlohmann::json::array())) {
      if (!ch.is_object()) continue;
      const std::int64_t si = Whole(ch, "sampler", -1);
      const auto& target = ch.value("target", nlohmann::json::object());
      const std::string path = target.value("path", "");
      if (!Names(si, samplers.size())) continue;
      GltfChannel c;
      const nlohmann::json moved =
          target.is_object() ? target.value("node", nlohmann::json()) : nlohmann::json();
      if (!node_at(moved)) continue;
      c.node = moved.get<int>();
      if (path == "translation")
        c.path = GltfChannel::Path::Translation;
      else if (path == "rotation")
        c.path = GltfChannel::Path::Rotation;
      else if (path == "scale")
        c.path = GltfChannel::Path::Scale;
      else
        continue;
      const auto& sampler = samplers[static_cast<std::size_t>(si)];
      const int width = c.path == GltfChannel::Path::Rotation ? 4 : 3;
      // Any other interpolation is sampled as linear, if its channel passes the size check below.
      c.step = sampler.value("interpolation", "LINEAR") == "STEP";
      c.times = read(Whole(sampler, "input", -1), 1);
      c.values = read(Whole(sampler, "output", -1), width);
      // Sample indexes values by key without looking, so the lengths must match exactly. Cubic
      // spline samplers store three values a key and fail this check, leaving the node's part at
      // rest.
      if (c.times.empty() || c.values.size() != c.times.size() * static_cast<std::size_t>(width))
        continue;
      // The longest channel sets the length; shorter ones hold their last value until the loop
      // wraps.
      a.duration = std::max(a.duration, c.times.back());
      a.channels.push_back(std::move(c));
    }
    // A second animation of the same name replaces the first.
    model.animations[anim.value("name", "")] = std::move(a);
  }
  return model;
}

}  // namespace

std::optional<GltfModel> ReadGltfModel(const std::string& real_path) {
  // A model comes from outside (a character dropped in by hand): a field of the wrong type is
  // a file that cannot be read, not a fault of the program.
  try {
    return ReadModel(real_path);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const NotWhole&) {
    return std::nullopt;
  }
}

// The rest pose goes in first, the loop is sampled over it, the previous animation's pose is
// blended in, and last the local transforms are multiplied down from the roots. A name the model
// lacks is no error: an unknown loop leaves the rest pose, and an unknown previous one leaves out
// the blend.
void PoseInto(Pose& pose, const GltfModel& model, std::string_view loop, double seconds,
              std::string_view previous, double previous_seconds, double previous_weight) {
  const std::size_t n = model.nodes.size();
  std::vector<GltfTrs>& trs = pose.trs;
  trs.resize(n);
  // Set again on each call: Apply writes just the parts its channels move, and the others would
  // otherwise keep the last pose.
  for (std::size_t i = 0; i < n; ++i) trs[i] = model.nodes[i].rest;
  if (const auto it = model.animations.find(loop); it != model.animations.end())
    Apply(it->second, seconds, trs);
  if (previous_weight > 0)
    if (const auto it = model.animations.find(previous); it != model.animations.end()) {
      std::vector<GltfTrs>& from = pose.from;
      from.resize(n);
      for (std::size_t i = 0; i < n; ++i) from[i] = model.nodes[i].rest;
      Apply(it->second, previous_seconds, from);
      // k is the share of the current loop. With previous_weight 0.25 it is 0.75, so an offset of
      // 0 in the previous pose and 4 in this one comes out as 3.
      const double k = std::clamp(1 - previous_weight, 0.0, 1.0);
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
          trs[i].t[j] = from[i].t[j] + (trs[i].t[j] - from[i].t[j]) * k;
          trs[i].s[j] = from[i].s[j] + (trs[i].s[j] - from[i].s[j]) * k;
        }
        trs[i].r = Nlerp(from[i].r, trs[i].r, k);
      }
    }
  std::vector<std::optional<Matrix>>& placed = pose.placed;
  // Emptied on each call: nullopt both tells callers that a node is outside the scene and tells
  // the walk below that it has not been reached.
  placed.assign(n, std::nullopt);
  // The tree walked with a stack of its own: a model comes from outside, so no recursion.
  const auto local = [&](std::size_t i) {
    const GltfNode& node = model.nodes[i];
    // A fixed matrix wins over the sampled parts, so animation channels do not move such a node.
    return node.matrix ? *node.matrix : FromTrs(trs[i]);
  };
  for (int root : model.roots) {
    // A root listed twice, or already reached as another root's descendant, keeps its first
    // placement.
    if (root < 0 || root >= static_cast<int>(n) || placed[static_cast<std::size_t>(root)]) continue;
    placed[static_cast<std::size_t>(root)] = local(static_cast<std::size_t>(root));
    pose.stack.assign(1, {root, 0});
    while (!pose.stack.empty()) {
      const auto [ni, depth] = pose.stack.back();
      pose.stack.pop_back();
      const Matrix parent = *placed[static_cast<std::size_t>(ni)];
      // Nodes 64 levels below a root are still placed, but their children are not.
      if (depth >= 64) continue;
      for (int child : model.nodes[static_cast<std::size_t>(ni)].children) {
        if (child < 0 || child >= static_cast<int>(n)) continue;
        const auto c = static_cast<std::size_t>(child);
        if (placed[c]) continue;  // a node reached twice (a malformed tree) is placed once
        // The child's own transform applies first and its parent's after, so a child moves along
        // with its parent. Being placed before it is pushed is what lets *placed be read when it
        // is popped.
        placed[c] = parent * local(c);
        pose.stack.push_back({child, depth + 1});
      }
    }
  }
}

std::vector<std::optional<Matrix>> Posed(const GltfModel& model, const std::string& loop,
                                         double seconds, const std::string& previous,
                                         double previous_seconds, double previous_weight) {
  Pose pose;
  PoseInto(pose, model, loop, seconds, previous, previous_seconds, previous_weight);
  return std::move(pose.placed);
}

}  // namespace qlv::host::paint
