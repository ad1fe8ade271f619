/*
 * Builds the one fixed list of beats and actions the overlay works through. Small makers turn a
 * beat offset into a step, the phrase functions append their steps from a given start, and Build
 * strings the phrases together behind a written-out opening. Nothing sorts the list: entries run
 * in list order, so the order of the appending calls is the order on screen.
 */
#include "frontend/zavur_timeline.hpp"

#include <initializer_list>

namespace qlv::Zavur {

namespace {

// One step of a phrase: its offset from the phrase's start, what it does and its power.
struct Step {
  double offset;
  Do what;
  double power = 0;
  bool skew = false;
};

// The one maker that sets the skew; it opens each eight-beat phrase at offset 0.
constexpr Step S(double at) {
  return {at, Do::Randomize, 1, true};
}
constexpr Step R(double at, double power = 1) {
  return {at, Do::Randomize, power};
}
constexpr Step LR(double at) {
  return {at, Do::ShuffleLR};
}
constexpr Step UD(double at) {
  return {at, Do::ShuffleUD};
}

void Add(std::vector<Entry>& out, double start, std::initializer_list<Step> steps) {
  for (const Step& s : steps) out.push_back({start + s.offset, s.what, s.power, s.skew});
}

// A jump at every quarter beat from 1 to 3.75.
void QuarterJumps(std::vector<Entry>& out, double start) {
  // Twelve jumps: q = 4 gives offset 1 and q = 15 gives 3.75. Dividing by 4.0 keeps the fractions,
  // which an integer division would drop.
  for (int q = 4; q < 16; ++q) out.push_back({start + q / 4.0, Do::Randomize, 1});
}

void PhraseA(std::vector<Entry>& out, double start) {
  Add(out, start, {S(0)});
  QuarterJumps(out, start);
  Add(out, start,
      {LR(4), LR(4.25), LR(4.5), LR(4.75), UD(5), UD(5.5), LR(6), LR(6.5), LR(7), LR(7.5)});
}

void PhraseB(std::vector<Entry>& out, double start) {
  Add(out, start, {S(0)});
  QuarterJumps(out, start);
  Add(out, start, {LR(4), LR(4.25), LR(4.5), UD(5), LR(5.5), UD(6), UD(6.5), LR(7), UD(7.5)});
}

void PhraseC(std::vector<Entry>& out, double start) {
  Add(out, start,
      {S(0), R(1.25), R(1.75), R(2), R(2.5), R(2.75), R(3.25), R(3.5), R(3.75), LR(4), LR(4.25),
       LR(4.5), LR(4.75), UD(5), UD(5.5), LR(6), UD(6.5), LR(7), UD(7.5)});
}

void PhraseD(std::vector<Entry>& out, double start) {
  Add(out, start, {S(0)});
  QuarterJumps(out, start);
  Add(out, start,
      {LR(4), LR(4.25), LR(4.5), LR(4.75), UD(5), LR(5.5), UD(6), UD(6.25), UD(6.5), LR(7),
       LR(7.25), LR(7.5), LR(7.75)});
}

void PhraseE(std::vector<Entry>& out, double start) {
  Add(out, start, {S(0)});
  QuarterJumps(out, start);
  Add(out, start,
      {LR(4), LR(4.25), LR(4.5), LR(4.75), R(5, 3), R(5.5, 3), UD(6), UD(6.25), UD(6.5), UD(6.75),
       R(7, 3), R(7.5, 3)});
}

// The half phrase that ends it.
void PhraseF(std::vector<Entry>& out, double start) {
  Add(out, start,
      {LR(0), LR(0.25), LR(0.5), LR(0.75), R(1, 2), R(1.5, 2), R(2), R(2.25), R(2.5), R(3, 2),
       R(3.5, 2)});
}

// Returns 23 opening entries, 280 from the phrases and one last entry, 304 in all. kFixedEntries
// and kGeneratedEntries state the first two numbers, so a step added or removed here has to be
// counted there too.
std::vector<Entry> Build() {
  std::vector<Entry> out = {
      {0, Do::PulseStrength, 0},   {0, Do::Sway, 0},
      {0, Do::Bounce, 1},          {0, Do::HideZavur, 1},
      {29.5, Do::Bounce, 0},       {30, Do::Randomize, 1},
      {31, Do::Randomize, 1},      {32, Do::Bounce, 1},
      {61.5, Do::Bounce, 0},       {62, Do::Randomize, 1},
      {63, Do::Randomize, 1},      {64, Do::Sway, 1},
      {95.5, Do::Bounce, 1},       {96, Do::Sway, 0},
      {131.5, Do::Bounce, 0},      {132, Do::GiantZavur, 133},
      {132, Do::Randomize, 2},     {132.75, Do::Randomize, 2},
      {133.5, Do::Randomize, 2},   {134.25, Do::Randomize, 2},
      {135, Do::Randomize, 2},     {135.5, Do::Randomize, 2},
      {136, Do::PulseStrength, 1},
  };
  using Phrase = void (*)(std::vector<Entry>&, double);
  const Phrase cycle[] = {PhraseA, PhraseB, PhraseC, PhraseD};
  // Eleven phrases of eight beats start at 136, 144 and so on up to 216. The last has i = 10, and
  // 10 % 4 = 2 makes it PhraseC; PhraseE then follows without a gap at 224.
  for (int i = 0; i < 11; ++i) cycle[i % 4](out, 136 + 8.0 * i);
  PhraseE(out, 224);
  PhraseF(out, 232);
  // It stands after the entries of 235.5, so it waits for them.
  out.push_back({235, Do::PulseStrength, 0});
  return out;
}

}  // namespace

const std::vector<Entry>& Timeline() {
  static const std::vector<Entry> timeline = Build();
  return timeline;
}

}  // namespace qlv::Zavur
