#pragma once
// The screen-fit factors: how much a node drawn for 1024 × 768 must be scaled to fit the window.
// All three are 1.0 in the game's fixed design space; computed anyway so that they stay right for
// any design size.

/// W / 1024 in landscape (W ≥ H), else W / 768.
float screenFitX();
/// H / 768 in landscape (W > H), else H / 1024.
float screenFitY();
/// (sx + sy) / 2, the uniform factor of the tap pop and the hint indicators.
float screenFitU();

namespace zv { class Node; }
/// The wide-screen fit every scene makes when `isIphone5` is set: `layer` squeezed horizontally
/// by `viewScaleXValue` and `background` (when given) stretched by `bgScaleXValue`.
void squeezeForWideScreen(zv::Node* layer, zv::Node* background);
