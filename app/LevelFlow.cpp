/*
 * Turns a level id into its name, unlock key and first scene, and moves the game on by handing new
 * scenes to the Director. RunningLevel is the shared state: ViewName reads it, the two next
 * functions raise it, and LevelUnlocked looks one past it. LevelUnlocked therefore has to run
 * before the step to the next level; after it, the key written would belong to the level beyond.
 */
#include "app/LevelFlow.hpp"

#include "app/Globals.hpp"
#include "app/TransitionRoundFade.hpp"
#include "bridge/demoClass.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/LevelScreen3.hpp"
#include "rituals/farewell/VidayView.hpp"
#include "rituals/house_entry/GruhPravesh.hpp"
#include "rituals/reception/Reception_Decoration.hpp"
#include "rituals/ring_finding/RingFinding1.hpp"

namespace {
struct LevelInfo {
    int id;
    const char* english;
    const char* hindi;
};
constexpr LevelInfo kLevels[] = {
    {38, "Vidaai", "विदाई"},
    {39, "Griha Lakshmi", "गृह लक्ष्मी"},
    {40, "Fishing the ring", "अंगूठी ढूंढ रहा है"},
    {41, "Reception", "रिसेप्शन"},
};

void replaceWith(zv::Scene* scene) { zv::Director::getInstance()->replaceScene(scene); }
}  // namespace

std::string unlockKey(int levelId) { return "Level_" + std::to_string(levelId) + "_Unlocked"; }

std::string levelDisplayName(int levelId, bool hindi) {
    for (const LevelInfo& level : kLevels)
        if (level.id == levelId) return hindi ? level.hindi : level.english;
    return {};
}

std::string ViewName() { return levelDisplayName(RunningLevel, isHindi); }

zv::Scene* createFirstSceneOfLevel(int levelId) {
    switch (levelId) {
        case 38: return VidayView::createScene();
        case 39: return GruhPravesh::createScene();
        case 40: return RingFinding1::createScene();
        case 41: return Reception_Decoration::createScene();
        default: return nullptr;
    }
}

// RunningLevel goes up before the introduction scene is made, so code that reads it during that
// construction sees the new level.
void GlobalNext() {
    RunningLevel += 1;
    replaceWith(TransitionRoundFade::create(1.0f, IntroductionScreen::createScene()));
}

void GlobleNext() {
    RunningLevel += 1;
    replaceWith(IntroductionScreen::createScene());
}

void gotoLevelScreen() {
    demoClass::ShowFullScreenAd();
    replaceWith(zv::TransitionFade::create(0.1f, LevelScreen3::createScene()));
}

// With RunningLevel at 38 this stores Level_39_Unlocked.
void LevelUnlocked() {
    auto& store = zv::UserDefault::instance();
    store.setBoolForKey(unlockKey(RunningLevel + 1), true);
    store.flush();
}
