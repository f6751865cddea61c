#pragma once
// Level 41, first scene: decorating the reception stage (stand-in until its play is built). Done
// leads to the prank stage with a 1.0-s round fade.
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"
#include "app/TransitionRoundFade.hpp"
#include "engine/scene/Director.hpp"
#include "rituals/reception/Prank_view.hpp"

ZV_PLACEHOLDER_FIRST_SCENE(Reception_Decoration, "Reception_Background.png",
                           TransitionRoundFade::create(1.0f, Prank_view::createScene()));
