#pragma once
// The toolkit in one include: factories, effects, sound cues, screen-fit factors and helpers.
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
