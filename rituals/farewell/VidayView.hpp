#pragma once
// Level 38, the bride's farewell (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(VidayView, "Viday_BG.png");
