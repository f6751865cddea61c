#pragma once
// Level 40, first scene: preparing the bowl of milk (stand-in until its play is built). The
// prepared bowl leads to the contest with a 0.5-s fade.
#include "app/PlaceholderScreen.hpp"
#include "app/SceneFactory.hpp"
#include "engine/scene/Director.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "rituals/ring_finding/RingFinding2.hpp"

ZV_PLACEHOLDER_FIRST_SCENE(RingFinding1, "RF_bg.png", zv::TransitionFade::create(0.5f, RingFinding2::createScene()));
