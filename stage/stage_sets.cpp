/*
 * Holds the measurements of two stage sets, decides which set is current, and works out where the
 * crowd stands. A set is found by id in one fixed list, and LayoutOf turns the entry into a layout
 * whose crowd figures PlaceCrowd reads. The chosen id lives in the stage context and is not
 * checked when stored, only when CurrentSet looks it up. PlaceCrowd also needs the poses from
 * CrowdHands, and depends on nothing else, so equal input gives an equal crowd.
 */
#include "stage/stage_sets.hpp"

#include <cmath>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/theme.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {
namespace {

// The event stage is modelled in metres, up positive, its floor at -0.6 m: a point measured on
// it maps to the world by these.
constexpr double kSetScale = 170, kSetFloor = -0.6, kSetZ = -470;
double X(double x) {
  return kSetScale * x;
}
double Y(double y) {
  // The sign turns because world y grows downward: the modelled floor at -0.6 lands on 0, and a
  // point at 5.46 on -1030.2.
  return -(y - kSetFloor) * kSetScale;
}
double Z(double z) {
  return kSetScale * z + kSetZ;
}

struct ChosenSet {
  std::optional<std::string> id;
};

}  // namespace

StageSetLayout EventLayout() {
  StageSetLayout l;
  // The lower edge less the upper one, as y grows downward: -181.9 + 1030.2 = 848.3 units high, so
  // about 1508 wide at 16 to 9.
  const double h = Y(0.47) - Y(5.46);
  l.WALL.y = Y(2.97);
  l.WALL.z = Z(-4.15);
  l.WALL.h = h;
  l.WALL.w = h * 16 / 9;
  // The face the song's picture covers, curving toward the audience, moved 8 units in front of
  // the modelled screen.
  l.WALL.curve = StageSetLayout::Curve{X(6.3), Y(5.38), Y(0.62), [](double x) {
                                         const double m = x / kSetScale;
                                         // x comes in world units and is turned back into metres
                                         // for the parabola. The face stands at -1257.6 in the
                                         // middle and about -1103 at the edge, where m is 6.3.
                                         return Z(-4.68 + 0.0229 * m * m) + 8;
                                       }};
  const double steps = Z(4.98);
  l.TRUSS = {Y(7.4), Z(-4.6) + 80};
  l.RISER = {Y(0.1), Z(-1.1)};
  l.DANCEFLOOR = steps + 30;
  l.TOWERS.h = (Y(-0.6) - Y(5)) * 0.98;
  l.TOWERS.w = l.TOWERS.h / 2.15;
  l.TOWERS.depth = 60;
  l.TOWERS.y = Y(2.2);
  l.TOWERS.z = Z(-5.2) + 4 + l.TOWERS.depth;
  l.TOWERS.x = X(8.48) + l.TOWERS.w / 2 + 30;
  l.TOWERS.arrows = {-0.24 * l.TOWERS.h, 0.24 * l.TOWERS.h};
  l.TOWERS.arrow = 0.41 * l.TOWERS.h;
  l.CROWD = {720, 2600, {steps + 100, steps + 280, steps + 460}, 0.82};
  l.NEBULA = {-2600, Z(-30), 30000, 17000, 6.6, 4};
  return l;
}

StageSetLayout ArenaLayout() {
  StageSetLayout l;
  // These lists fill the fields by position, so reordering the fields of StageSetLayout would
  // silently move the numbers.
  l.WALL = {-500, -1250, 1700, std::nullopt, true, std::nullopt};
  l.TRUSS = {-1020, -860};
  l.RISER = {-90, -520};
  l.DANCEFLOOR = -520 + 320 / 2.0 + 30;
  l.TOWERS = {1560, -520, -900, 380, 1040, 40, 24, {-200, 160}, 240};
  l.CROWD = {680, 1900, {-300, -120, 60}, 0.82};
  l.NEBULA = {-1400, -1500, 9000, 5200, 2, 1.2};
  return l;
}

const std::vector<StageSetEntry>& SetList() {
  // Built once and never changed, so the references that CurrentSet and SetFor return stay valid
  // for the rest of the run.
  static const std::vector<StageSetEntry> list{{"event", "_modules/QLV Set Event", true},
                                               {"arena", "_modules/QLV Set Arena", false}};
  return list;
}

std::vector<StageSetEntry> OfferedSets() {
  std::vector<StageSetEntry> out;
  for (const StageSetEntry& s : SetList())
    if (s.offered) out.push_back(s);
  return out;
}

void ChooseSet(const StageContext& cx, const std::string& id) {
  cx.part<ChosenSet>().id = id;
}

void ForgetChosenSet(const StageContext& cx) {
  cx.part<ChosenSet>().id.reset();
}

const StageSetEntry& CurrentSet(const StageContext& cx) {
  const std::optional<std::string>& id = cx.part<ChosenSet>().id;
  // An id that is not listed simply falls through to the offered set, while a listed one counts
  // even when it is not offered.
  for (const StageSetEntry& s : SetList())
    if (id && s.id == *id) return s;
  for (const StageSetEntry& s : SetList())
    if (s.offered) return s;
  return SetList().front();
}

const StageSetEntry& SetFor(const StageContext& cx, const std::optional<std::string>& param) {
  for (const StageSetEntry& s : SetList())
    if (param && s.id == *param) return s;
  return CurrentSet(cx);
}

StageSetLayout LayoutOf(const StageSetEntry& set) {
  // Every id but "arena" gets the event layout, so a new entry in the list needs its own case
  // here.
  return set.id == "arena" ? ArenaLayout() : EventLayout();
}

std::vector<CrowdPose> ParseCrowdHands(std::string_view text) {
  std::vector<CrowdPose> out;
  const Json list = ParseOutsideJson(text);
  if (!list.is_array()) return out;
  const auto hand = [](const Json& e, const char* key) {
    CrowdHand h;
    if (!e.is_object() || !e.contains(key) || !e[key].is_object()) return h;
    const Json& j = e[key];
    if (j.contains("x") && j["x"].is_number()) h.x = j["x"].get<double>();
    if (j.contains("y") && j["y"].is_number()) h.y = j["y"].get<double>();
    h.up = j.contains("up") && j["up"].is_boolean() && j["up"].get<bool>();
    return h;
  };
  // A malformed entry still adds a pose with both hands down; dropping it would shift every later
  // pose to the wrong frame.
  for (const Json& e : list) out.push_back({hand(e, "left"), hand(e, "right")});
  return out;
}

std::vector<CrowdPose> CrowdHands(const StageContext& cx) {
  const std::string path = cx.theme.graphic_path(kCrowdHandsFile);
  std::optional<std::string> text = cx.files.read(path);
  // Without the file there are no poses, and PlaceCrowd then places the people but no lights.
  return text ? ParseCrowdHands(*text) : std::vector<CrowdPose>{};
}

std::vector<CrowdRow> PlaceCrowd(const StageSetLayout& layout,
                                 const std::vector<CrowdPose>& hands) {
  std::vector<CrowdRow> rows;
  const double scale = layout.CROWD.scale;
  for (std::size_t r = 0; r < layout.CROWD.rows.size(); ++r) {
    const int n = static_cast<int>(r) + 1;
    CrowdRow row;
    row.z = layout.CROWD.rows[r];
    const double spacing = (120 + 6 * n) * scale;
    // Each row starts from its own seed and carries it on from the left side to the right, so the
    // two sides are not mirror images.
    long long seed = 7 * n;
    for (int side : {-1, 1}) {
      // Odd rows start half a space further out, so people stand in the gaps of the next row: at
      // scale 0.82 the first row starts at 720 + 51.66, the second at 720.
      for (double x = layout.CROWD.aisle + (n % 2 == 1 ? spacing / 2 : 0); x < layout.CROWD.reach;
           x += spacing) {
        // The stage's own whole-number generator, in exact whole numbers.
        seed = (seed * 1103515245LL + 12345) % 2147483648LL;
        const double s = static_cast<double>(seed);
        const int pick = static_cast<int>(seed % 16);
        // Between -20 and just under 20 units. The first seed of row 1 is 1282168116, which gives
        // frame 4 and a shift of 7.25.
        const double jitter = std::fmod(s / 16, 40) - 20;
        const double person_x = side * (x + jitter);
        const double size = scale * (0.92 + std::fmod(s / 640, 16) / 100);
        CrowdPerson p{person_x, row.z + std::fmod(s / 64, 30), 255 * size, 510 * size, pick};
        row.people.push_back(p);
        // A frame without a pose keeps its person, already added above, and only goes without a
        // light.
        if (static_cast<std::size_t>(pick) >= hands.size()) continue;
        const CrowdPose& pose = hands[static_cast<std::size_t>(pick)];
        const CrowdHand* held = nullptr;
        // Of two raised hands the higher holds the light, the one with the smaller y; on a tie,
        // the left.
        if (pose.left.up && (!pose.right.up || pose.left.y <= pose.right.y))
          held = &pose.left;
        else if (pose.right.up)
          held = &pose.right;
        // About two in three of those with a raised hand get a light. The frame stands on the
        // floor with its top at -p.h, so a hand at y 0.1 of a 418 unit frame is lit at about -376.
        if (held && std::fmod(s / 1000, 3) < 2)
          row.lights.push_back({person_x - p.w / 2 + held->x * p.w, -p.h + held->y * p.h, p.z + 2});
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace qlv::Stage
