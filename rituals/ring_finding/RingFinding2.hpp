#pragma once
// Level 40, second scene: the ring-finding contest (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(RingFinding2, "RF2_bg.png");
