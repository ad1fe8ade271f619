/*
 * Gives the menu stage its two fixed tables of positions, one for a wide picture and one for a
 * tall one. Each is built on its first call and then handed out by reference, so it stays valid
 * until the program ends. The stage's pieces turn the fractions into offsets from the art's
 * centre, while the beam sizes are already in art pixels and skip that step.
 */
#include "stage/menu_stage_layout.hpp"

#include "look/look.hpp"

namespace qlv::Stage {

// One row of seven heads, so none of them gets the alt flag, which goes to a second row. The first
// head's x of 0.305 becomes (0.305 - 0.5) * W, which is 0.195 of the width left of the centre.
const MenuStageLayout& LandscapeMenuStage() {
  // The arrows copy their palette colours when this first runs; a later change to the palette
  // would not reach them.
  static const MenuStageLayout layout{
      .heads = {{{0.305, 0.09},
                 {0.372, 0.092},
                 {0.43, 0.091},
                 {0.5, 0.093},
                 {0.57, 0.09},
                 {0.629, 0.092},
                 {0.695, 0.092}}},
      .sweepers = {{{0.218, 0.124, -1}, {0.78, 0.124, 1}}},
      .uplights = {0.31, 0.39, 0.46, 0.54, 0.61, 0.69},
      .uplight_y = 0.775,
      .laser_origin = {0.5, 0.7},
      .diamond = {0.5, 0.4},
      .diamond_frame = 0.48,
      .tower_screens = {{{{{0.1363, 0.0291}, {0.2247, 0.145}, {0.1787, 0.587}, {0.0615, 0.5266}}},
                         {{{0.7754, 0.145}, {0.8614, 0.0288}, {0.9322, 0.5236}, {0.819, 0.5887}}}}},
      .arrows = {{{0.165, 0.19, Look::Colors.Magenta},
                  {0.14, 0.42, Look::Colors.Cyan},
                  {0.835, 0.18, Look::Colors.Cyan},
                  {0.86, 0.42, Look::Colors.Magenta}}},
      .arrow_size = 0.1,
      .pad = {{0.839, {0.386, 0.459, 0.537, 0.613}, 0.07},
              {0.899, {0.342, 0.449, 0.552, 0.656}, 0.1}},
      .pool_y = 0.87,
      .beam_width = 140,
      .beam_length = 900,
      .spots = {{{0.5, 0.733, 0.17, false, true},
                 {0.415, 0.728, 0.14, true, false},
                 {0.585, 0.728, 0.14, false, false}}},
  };
  return layout;
}

// Two rows of heads, five and four. AddHeadsAndSweepers tells them apart by index, so the order of
// the rows matters.
const MenuStageLayout& PortraitMenuStage() {
  static const MenuStageLayout layout{
      .heads = {{{0.135, 0.078}, {0.286, 0.08}, {0.5, 0.08}, {0.71, 0.08}, {0.865, 0.077}},
                {{0.125, 0.173}, {0.403, 0.179}, {0.596, 0.18}, {0.874, 0.173}}},
      .sweepers = {{{0.07, 0.205, -1}, {0.93, 0.205, 1}}},
      .uplights = {0.29, 0.37, 0.45, 0.55, 0.63, 0.71},
      .uplight_y = 0.63,
      .laser_origin = {0.5, 0.6},
      .diamond = {0.5, 0.405},
      .diamond_frame = 0.224,
      .tower_screens = {{{{{0.0218, 0.22}, {0.1433, 0.2704}, {0.1217, 0.5131}, {0, 0.4934}}},
                         {{{0.8554, 0.2695}, {0.9782, 0.2202}, {1, 0.491}, {0.8755, 0.5115}}}}},
      .arrows = {{{0.078, 0.31, Look::Colors.Magenta},
                  {0.066, 0.43, Look::Colors.Cyan},
                  {0.917, 0.31, Look::Colors.Cyan},
                  {0.937, 0.43, Look::Colors.Magenta}}},
      .arrow_size = 0.15,
      .pad = {{0.679, {0.356, 0.451, 0.552, 0.651}, 0.09},
              {0.708, {0.304, 0.434, 0.564, 0.7}, 0.12},
              {0.757, {0.217, 0.408, 0.59, 0.781}, 0.17}},
      .pool_y = 0.72,
      .beam_width = 130,
      .beam_length = 1180,
      .spots = {{{0.5, 0.601, 0.095, false, true},
                 {0.37, 0.598, 0.08, true, false},
                 {0.63, 0.598, 0.08, false, false}}},
  };
  return layout;
}

}  // namespace qlv::Stage
