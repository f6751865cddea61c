#pragma once
// Level 41, first scene: decorating the reception stage (stand-in until its play is built).
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"

ZV_PLACEHOLDER_SCREEN(Reception_Decoration, "Reception_Background.png");
