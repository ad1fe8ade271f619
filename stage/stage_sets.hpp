#pragma once
// The sets the 3D stage can be built around, and where everything stands on each: the big
// screen, the truss, the riser, the dance floor, the towers, the crowd's rows and the night
// backdrop, in world units (x to the audience's right, y down with the floor at 0, z toward the
// camera; about 200 units a metre). The event stage is modelled, with a curved screen; the arena
// is built from flat pieces. Only the event stage is offered, so it is the one built.
//
// Also where the crowd stands on a set: its people row by row from the stage outward, each
// showing one frame of the crowd sheet, and the lights some of them hold up, placed from the
// set's layout and the sheet's hand table with the stage's own whole-number generator.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

struct StageSetLayout {
  struct Curve {
    double half, top, bottom;
    std::function<double(double x)> At;  // the z of the screen's face at x
  };
  struct Wall {
    double y = 0, z = 0, w = 0;
    std::optional<double> h;
    bool glow = false;
    std::optional<Curve> curve;
  } WALL;
  struct {
    double y = 0, z = 0;
  } TRUSS, RISER;
  double DANCEFLOOR = 0;
  struct {
    double x = 0, y = 0, z = 0, w = 0, h = 0, depth = 0, turn = 0;
    std::array<double, 2> arrows{};  // high, low: from the tower's middle
    double arrow = 0;
  } TOWERS;
  struct {
    double aisle = 0, reach = 0;
    std::vector<double> rows;  // nearest the stage first
    double scale = 1;
  } CROWD;
  struct {
    double y = 0, z = 0, w = 0, h = 0, u = 1, v = 1;
  } NEBULA;
};

// The event stage: modelled in metres, placed at 170 units a metre.
StageSetLayout EventLayout();
// The arena, built from flat pieces.
StageSetLayout ArenaLayout();

struct StageSetEntry {
  std::string id, file;
  bool offered = false;
};

// The sets in their order: the event stage (offered), the arena (listed, not offered).
const std::vector<StageSetEntry>& SetList();
std::vector<StageSetEntry> OfferedSets();
// The set to build from now on (held until the system loads again).
void ChooseSet(const StageContext& cx, const std::string& id);
// The listed set whose id was chosen, else the first offered one, else the first listed one.
const StageSetEntry& CurrentSet(const StageContext& cx);
// The set a stage builds: `param` when it names a listed id, else the current one.
const StageSetEntry& SetFor(const StageContext& cx, const std::optional<std::string>& param);
StageSetLayout LayoutOf(const StageSetEntry& set);
// Forgets the chosen set (each load of the system).
void ForgetChosenSet(const StageContext& cx);

// A hand of a crowd pose: where its fingertips are, as fractions of the frame, and whether it is
// held up.
struct CrowdHand {
  double x = 0, y = 0;
  bool up = false;
};
struct CrowdPose {
  CrowdHand left, right;
};
// The crowd sheet's hand table, one pose a frame in frame order.
inline constexpr const char* kCrowdHandsFile = "_Quorlavine/crowd hands.json";
std::vector<CrowdPose> ParseCrowdHands(std::string_view text);
std::vector<CrowdPose> CrowdHands(const StageContext& cx);

struct CrowdPerson {
  double cx = 0, z = 0, w = 0, h = 0;
  int frame = 0;  // of the sheet's 16
};
struct CrowdLight {
  double x = 0, y = 0, z = 0;
};
struct CrowdRow {
  double z = 0;
  std::vector<CrowdPerson> people;
  std::vector<CrowdLight> lights;
};
// The crowd of a set: a row for each of the layout's rows, people left side then right.
std::vector<CrowdRow> PlaceCrowd(const StageSetLayout& layout, const std::vector<CrowdPose>& hands);

}  // namespace qlv::Stage
