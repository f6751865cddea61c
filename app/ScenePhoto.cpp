/*
 * Draws the running scene into an off-screen target and saves that as a picture, with the scene's
 * vertical scale set to 1 only while it is drawn.
 */
#include "app/ScenePhoto.hpp"

#include "engine/render/RenderTexture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

bool saveScenePhoto() {
    zv::Director* director = zv::Director::getInstance();
    zv::Scene* scene = director->getRunningScene();
    if (!scene) return false;
    const zv::Size win = director->getWinSize();
    const bool landscape = win.width > win.height;
    zv::RenderTexture* target = landscape ? zv::RenderTexture::create(1024, 768) : zv::RenderTexture::create(768, 1024);
    if (!target) return false;
    // Half the target's size in either orientation; a square window takes the 768 × 1024 branch.
    target->setPosition(landscape ? zv::Vec2{512.0f, 384.0f} : zv::Vec2{384.0f, 512.0f});

    const float scaleY = scene->getScaleY();
    scene->setScaleY(1.0f);
    target->begin();
    target->visit(scene);
    target->end();
    // Restored before the save, so a failed write still leaves the scene as it was.
    scene->setScaleY(scaleY);
    return target->saveToFile("Image_Save.png", false);
}
