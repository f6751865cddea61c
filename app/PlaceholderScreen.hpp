#pragma once
// A stand-in for an activity whose play is not built yet. It is a real activity all the same: the
// level's background and name, the overlay (level and skip buttons) and a pulsing Done button
// whose tap does what a finished activity does — the level photo, then the level-complete popup —
// or, for the first scene of a two-scene level, leads on to the second scene. So every way
// through the game can be played.
#include <initializer_list>
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv { class Sprite; }
class CommonBotton;
class ParticleSetup;

class PlaceholderScreen : public zv::Layer {
public:
    /// Builds the stand-in for the activity layer class `layerName` on `backgroundFile`.
    bool initWithBackground(const std::string& backgroundFile, const std::string& layerName);
    /// The level photo without the controls.
    void CapturePhoto();
    [[nodiscard]] zv::Sprite* doneButton() const { return m_done; }
    [[nodiscard]] CommonBotton* overlay() const { return m_overlay; }

protected:
    /// What the Done tap leads to once its tap effect has played: by default the celebration,
    /// the level photo and the level-complete popup.
    virtual void finishPlay();

private:
    bool onTouchesBegan(const zv::Touch& touch);

    zv::Sprite* m_done = nullptr;
    CommonBotton* m_overlay = nullptr;
    ParticleSetup* m_particles = nullptr;
    zv::ListenerId m_touchListener;
};

/// Declares a stand-in activity class `Name` showing `background`.
#define ZV_PLACEHOLDER_SCREEN(Name, background)                                   \
    class Name : public PlaceholderScreen {                                      \
    public:                                                                      \
        static zv::Scene* createScene() { return createSceneWithLayer<Name>(); } \
        bool init() override { return initWithBackground(background, #Name); }  \
        const char* typeName() const override { return #Name; }                  \
    }

/// Declares a stand-in first scene `Name` whose Done leads to `nextScene()` (an expression
/// that makes the replacing scene, with its transition).
#define ZV_PLACEHOLDER_FIRST_SCENE(Name, background, nextScene)                  \
    class Name : public PlaceholderScreen {                                      \
    public:                                                                      \
        static zv::Scene* createScene() { return createSceneWithLayer<Name>(); } \
        bool init() override { return initWithBackground(background, #Name); }  \
        const char* typeName() const override { return #Name; }                  \
                                                                                 \
    protected:                                                                   \
        void finishPlay() override { zv::Director::getInstance()->replaceScene(nextScene); } \
    }
