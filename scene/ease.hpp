#pragma once
// The eases a tween segment follows: each maps the segment's elapsed fraction t (0 to 1) to the
// fraction of the way from its start state to its target. Every ease gives 0 at t = 0 and
// exactly 1 at t = 1.
//   linear      t
//   accelerate  t^2                     (slow start)
//   decelerate  1 - (1 - t)^2           (fast start)
//   smooth      3t^2 - 2t^3             (slow start and end)
//   spring      1 - cos(4.5 pi t) e^(-6t), overshooting and settling (exactly 1 at the end)
//   bounce      falls to 1 and bounces three times, each bounce lower (the usual "out bounce")
//   sleep       0 until the end, then 1: the state holds, then jumps to the target

namespace qlv::scene {

enum class Ease { Linear, Accelerate, Decelerate, Smooth, Spring, Bounce, Sleep };

double ApplyEase(Ease ease, double t);

}  // namespace qlv::scene
