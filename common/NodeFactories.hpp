#pragma once
// One-call builders of sprites, labels, skeletons and particle bursts. Each returns the new node
// already attached to `parent` (which must be a valid node); the scene graph owns it and the
// caller keeps a borrowed pointer.
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {
class Label;
class Node;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
class Texture;
namespace skeleton { class SkeletonData; }
}  // namespace zv

/// A sprite of the picture file at `position`, added with z-order `z`. On a layer it takes the
/// screen-fit scale (sx, sy); on any other parent it keeps scale 1.
zv::Sprite* createSprite(zv::Node* parent, const std::string& file, zv::Vec2 position);
zv::Sprite* createSprite(zv::Node* parent, const std::string& file, zv::Vec2 position, int z);
zv::Sprite* createSprite(zv::Node* parent, const std::string& file, float x, float y);
zv::Sprite* createSprite(zv::Node* parent, const std::string& file, float x, float y, int z);
/// The same from an already loaded texture (added with z 0, then given the local z-order `z`).
zv::Sprite* createSprite(zv::Node* parent, zv::Texture* texture, float x, float y, int z);

/// A TrueType label from `fontFile`: anchor (0.5, 0.7), screen-fit scale whatever the parent,
/// text colour `color`, the tag; added with z-order 1.
zv::Label* createLabel(zv::Node* parent, const std::string& text, const std::string& fontFile, float x, float y,
                       float fontSize, zv::Color3B color, int tag);
/// The same in a system font (the Hindi texts use "Arial Rounded MT Bold"); the colour is the
/// node's tint.
zv::Label* createLabelSystem(zv::Node* parent, const std::string& text, const std::string& fontName, float x,
                             float y, float fontSize, zv::Color3B color, int tag);

/// A skeleton from its JSON and atlas, through the skeleton-data cache, at load scale 1; node
/// scale `scale`, no animation set. Null (logged, nothing added) when the files cannot be loaded.
zv::SkeletonAnimation* createSkeletonAnimation(zv::Node* parent, const std::string& jsonFile,
                                               const std::string& atlasFile, float scale, zv::Vec2 position, int z);
/// A skeleton on loaded data (not owned): setup slots, "Idle" looping on track 0.
zv::SkeletonAnimation* createSkeletonAnimationWithData(zv::Node* parent, zv::skeleton::SkeletonData* data,
                                                       float scale, zv::Vec2 position, int z);

/// A full-screen picture at the window centre, z-order 0: `tallScreenFile` unscaled when given
/// and the wide-screen layout is on, otherwise `file` scaled by (sx, sy).
zv::Sprite* createBackground(zv::Node* parent, const std::string& file, const std::string& tallScreenFile = {});

/// A particle system from the property-list file, at `position`, added with z-order `z`;
/// removes itself when finished if `autoRemove`; emits nothing when `stopAtOnce`. Null (logged,
/// nothing added) when the file cannot be read.
zv::ParticleSystem* AddParticle(zv::Node* parent, const std::string& plistFile, zv::Vec2 position, bool stopAtOnce,
                                bool autoRemove, int z);
