#pragma once
// Level 39, the bride's entry into her new home (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(GruhPravesh, "GrahPraweshBG.png");
