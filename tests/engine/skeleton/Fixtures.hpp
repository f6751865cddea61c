#pragma once
// Small hand-written rigs shared by the skeleton tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Texture.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonJson.hpp"

namespace zv::skeleton::testing {

// One 64x32 page: a plain region, a rotated one and a whitespace-stripped one; a second page.
inline constexpr const char* kArmAtlas = R"(
arm.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
upper
  rotate: false
  xy: 0, 0
  size: 32, 16
  orig: 32, 16
  offset: 0, 0
  index: -1
lower
  rotate: true
  xy: 32, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
hand
  rotate: false
  xy: 0, 16
  size: 10, 10
  orig: 20, 16
  offset: 4, 2
  index: -1

extra.png
size: 16,16
dot
  xy: 0, 0
  size: 16, 16
)";

// Root at the origin; "upper" points up (90°) with length 50; "lower" sits at its tip and turns
// back to point right. Animations cover every timeline kind the runtime applies.
inline constexpr const char* kArmJson = R"({
"skeleton": { "spine": "3.8.99", "width": 60, "height": 70 },
"bones": [
  { "name": "root" },
  { "name": "upper", "parent": "root", "length": 50, "rotation": 90 },
  { "name": "lower", "parent": "upper", "length": 40, "x": 50, "rotation": -90 }
],
"slots": [
  { "name": "upper_slot", "bone": "upper", "attachment": "upper" },
  { "name": "lower_slot", "bone": "lower", "attachment": "lower", "color": "ff8000ff" },
  { "name": "hand_slot", "bone": "lower", "attachment": "hand", "blend": "additive" }
],
"skins": [
  { "name": "default", "attachments": {
    "upper_slot": { "upper": { "x": 25, "width": 32, "height": 16, "rotation": -90 } },
    "lower_slot": { "lower": { "x": 20, "width": 16, "height": 8 },
                    "lower_alt": { "path": "dot", "width": 16, "height": 16 } },
    "hand_slot": { "hand": { "x": 40, "width": 20, "height": 16 } }
  } },
  { "name": "gloves", "attachments": {
    "hand_slot": { "hand": { "path": "dot", "x": 40, "width": 16, "height": 16 } }
  } }
],
"events": { "step": { "int": 3 }, "clap": {} },
"animations": {
  "wave": {
    "bones": {
      "lower": { "rotate": [
        { "angle": 0, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1 },
        { "time": 1, "angle": 90, "curve": "stepped" },
        { "time": 2, "angle": 45 }
      ] }
    },
    "events": [ { "time": 0.5, "name": "step" }, { "time": 1.5, "name": "clap", "int": 7 } ]
  },
  "reach": {
    "bones": {
      "upper": { "translate": [ { "x": 0 }, { "time": 0.5, "x": 10, "y": -4 } ],
                 "scale": [ { "x": 1 }, { "time": 0.5, "x": 2, "y": 0.5 } ] }
    }
  },
  "blink": {
    "slots": {
      "lower_slot": {
        "attachment": [ { "name": "lower" }, { "time": 0.25, "name": null }, { "time": 0.5, "name": "lower_alt" } ],
        "color": [ { "color": "ffffffff" }, { "time": 0.5, "color": "00000000" } ]
      }
    }
  },
  "shuffle": {
    "drawOrder": [ { "time": 0.2, "offsets": [ { "slot": "upper_slot", "offset": 2 } ] }, { "time": 0.4 } ]
  },
  "spin": {
    "bones": { "upper": { "rotate": [ { "angle": 170 }, { "time": 1, "angle": -170 } ] } }
  }
}
})";

/// A loader that makes a blank texture of the named page's size (tests need no picture files).
inline AtlasTextureLoader blankTextures() {
    return [](const std::string& path) -> Texture* {
        const int side = path.find("extra") != std::string::npos ? 16 : 64;
        const int height = side == 64 ? 32 : 16;
        return Texture::createWithPixels(side, height, std::vector<uint8_t>(size_t(side) * height * 4, 255), path);
    };
}

inline Ref<Atlas> armAtlas() { return Atlas::parse(kArmAtlas, "", "arm.atlas", blankTextures()); }

inline Ref<SkeletonData> armData(float scale = 1.0f) {
    Ref<Atlas> atlas = armAtlas();
    SkeletonJson reader(atlas.get(), scale);
    return reader.read(kArmJson, "arm.json");
}

inline bool near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

}  // namespace zv::skeleton::testing
