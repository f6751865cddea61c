#pragma once
// Level 40, first scene: preparing the bowl of milk (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(RingFinding1, "RF_bg.png");
