#pragma once
// Easing curves: progress in [0, 1] to eased progress (0 -> 0, 1 -> 1; back curves overshoot).
namespace zv {

float easeIn(float t, float rate);     ///< t^rate.
float easeOut(float t, float rate);    ///< t^(1/rate).
float easeInOut(float t, float rate);  ///< easeIn on the first half, its mirror on the second.
float easeSineIn(float t);
float easeSineOut(float t);
float easeSineInOut(float t);
float easeBackIn(float t);     ///< Pulls back (to about -0.1) before going.
float easeBackOut(float t);    ///< Overshoots (to about 1.1) before settling.
float easeBackInOut(float t);
float easeBounceIn(float t);
float easeBounceOut(float t);  ///< Lands and bounces three times, smaller each time.
float easeBounceInOut(float t);

}  // namespace zv
