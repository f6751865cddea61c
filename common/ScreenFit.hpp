#pragma once
// The screen-fit factors: how much a node drawn for 1024 × 768 must be scaled to fit the window.
// All three are 1.0 in the game's fixed design space; computed anyway so that they stay right for
// any design size. Also the window size, proportional positions and the wide-screen fit.
#include "engine/math/Size.hpp"
#include "engine/math/Vec2.hpp"

/// W / 1024 in landscape (W ≥ H), else W / 768.
float screenFitX();
/// H / 768 in landscape (W > H), else H / 1024.
float screenFitY();
/// (sx + sy) / 2, the uniform factor of the tap pop and the hint indicators.
float screenFitU();

namespace zv { class Node; }

// In a namespace of their own: scenes still carry private helpers of these names.
namespace screen {
/// The window in design units (1024 × 768).
zv::Size winSize();
/// S(x, y) = (x · W / a, y · H / b) with a = 768 if W < H else 1024 and b = 768 if W > H else
/// 1024: a design point carried to the window (the identity in the game's design space).
zv::Vec2 S(float x, float y);
/// (W / a, H / b), the factors S scales by.
zv::Vec2 proportionalScale();
/// How much further out than on the reference shape (`viewScaleXValue` 0.8, `I5_Width` 120) the
/// visible edges of a squeezed layer lie: `I5_Width` − 120. For a control whose place is written
/// for that shape: add it near the right edge, subtract it near the left one.
float edgeShift();
}  // namespace screen

/// The wide-screen fit every scene makes when `isIphone5` is set: `layer` squeezed horizontally
/// by `viewScaleXValue` and `background` (when given) stretched by `bgScaleXValue`.
void squeezeForWideScreen(zv::Node* layer, zv::Node* background);
/// The same with a squeeze of the scene's own (the introduction's constant 0.8).
void squeezeForWideScreen(zv::Node* layer, zv::Node* background, float squeeze);
/// Only the stretch, for a full-window sheet added later (a popup's dimmer) to a squeezed layer.
void stretchForWideScreen(zv::Node* background);
