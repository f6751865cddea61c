#pragma once
// A stand-in for an activity whose play is not built yet: the activity frame with the level's
// background and name and a pulsing Done button whose tap does what a finished activity does (the
// level photo, then the level-complete popup) or, for the first scene of a two-scene level, leads
// on to the second scene. So every way through the game can be played.
#include "common/ActivityLayer.hpp"
#include "core/Navigation.hpp"
#include "core/SceneFactory.hpp"

class StandInActivity : public ActivityLayer {
public:
    struct Play {
        const char* screenName;
        const char* background;
        /// The scene Done leads to, or null when Done ends the level.
        const char* nextScene = nullptr;
        SceneChange nextChange = {};
        /// The last level keeps the skip button out of sight.
        bool skipHidden = false;
    };

    bool onTouchesBegan(const zv::Touch& touch) override;
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }

protected:
    bool initStandIn(const Play& play);

private:
    Play m_play{};
};

/// Declares a stand-in activity class `Name`.
#define ZV_STAND_IN_ACTIVITY(Name, ...)                                          \
    class Name : public StandInActivity {                                        \
    public:                                                                      \
        static zv::Scene* createScene() { return createSceneWithLayer<Name>(); } \
        bool init() override { return initStandIn(__VA_ARGS__); }                \
        const char* typeName() const override { return #Name; }                  \
    }
