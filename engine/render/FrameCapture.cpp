/*
 * Draws a node tree into a new framebuffer, using a renderer that lives for that one call, and
 * writes framebuffers out as PNG files. Capturing the running scene is the same path with the
 * director's scene as the root.
 */
#include "engine/render/FrameCapture.hpp"

#include <fstream>

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace zv {

namespace {
constexpr float kDesignW = 1024.0f, kDesignH = 768.0f;
}

Framebuffer renderSceneToFramebuffer(Node* scene, int width, int height) {
    Framebuffer fb(width, height);
    fb.clear({0, 0, 0, 255});
    // A null scene leaves the cleared black picture, which is what renderRunningScene relies on
    // when nothing runs.
    if (!scene) return fb;
    Renderer renderer;
    renderer.setViewProjection(Renderer::defaultProjection(kDesignW, kDesignH, width, height));
    renderer.beginFrame();
    // The visit hands the nodes' draw commands to the renderer, so it must come between beginFrame
    // and render.
    scene->visit(renderer, Mat4::identity(), true);
    renderer.render(fb);
    return fb;
}

Framebuffer renderRunningScene(int width, int height) {
    return renderSceneToFramebuffer(Director::getInstance()->getRunningScene(), width, height);
}

bool savePng(const Framebuffer& fb, const std::string& path, bool withAlpha) {
    const std::vector<uint8_t> bytes = encodePng(fb.width, fb.height, fb.pixels.data(), withAlpha);
    // A plain write: screenshots are the observer's files, not the game's, so they stay out of the trace.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        log("RENDER: could not write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace zv
