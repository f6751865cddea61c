#pragma once
// Level 41, second scene: the prank stage with the guests (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(Prank_view, "Reception_Background.png");
