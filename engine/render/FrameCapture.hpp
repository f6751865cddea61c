#pragma once
// Rendering a scene into pixels on request (tests, tours, screenshots) and saving them.
#include <string>

#include "engine/render/Framebuffer.hpp"

namespace zv {

class Node;

/// Draws `scene` (any root node, drawn from the identity) into a new framebuffer cleared to
/// opaque black, through the default projection of the 1024 × 768 design space.
[[nodiscard]] Framebuffer renderSceneToFramebuffer(Node* scene, int width = 1024, int height = 768);
/// Draws the director's running scene the same way (black when none runs).
[[nodiscard]] Framebuffer renderRunningScene(int width = 1024, int height = 768);
/// Writes `framebuffer` to `path` as a PNG (RGB unless `withAlpha`); false with a log line on failure.
bool savePng(const Framebuffer& framebuffer, const std::string& path, bool withAlpha = false);

}  // namespace zv
