#include "core/Navigation.hpp"

#include <algorithm>
#include <map>

#include "bridge/demoClass.hpp"
#include "core/Globals.hpp"
#include "core/SkeletonDataCache.hpp"
#include "core/TransitionRoundFade.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/transitions/TransitionFade.hpp"

namespace {
constexpr LevelEntry kLevels[] = {
    {38, "Vidaai", "विदाई", "VidayView"},
    {39, "Griha Lakshmi", "गृह लक्ष्मी", "GruhPravesh"},
    {40, "Fishing the ring", "अंगूठी ढूंढ रहा है", "RingFinding1"},
    {41, "Reception", "रिसेप्शन", "Reception_Decoration"},
};

std::map<std::string, SceneMaker, std::less<>>& scenes() {
    static std::map<std::string, SceneMaker, std::less<>> table;
    return table;
}
std::map<std::string, PopupOpener, std::less<>>& popups() {
    static std::map<std::string, PopupOpener, std::less<>> table;
    return table;
}

void replaceWith(zv::Scene* scene, SceneChange how) {
    if (!scene) return;
    zv::Scene* shown = scene;
    switch (how.kind) {
        case SceneChange::Kind::Cut: break;
        case SceneChange::Kind::Fade: shown = zv::TransitionFade::create(how.seconds, scene); break;
        case SceneChange::Kind::RoundFade: shown = TransitionRoundFade::create(how.seconds, scene); break;
    }
    zv::Director::getInstance()->replaceScene(shown);
}

// Pictures and cached skeletons nothing holds any more are let go at every change of scene: once
// before the next scene is built (the scene being left still holds its own, so they stay, and the
// new scene finds those it shares with it), and again once the old scene is gone (after the
// change's transition and the frame that releases it). So a level's scenes, the previous level's
// characters and an earlier scene's backgrounds are not all alive together. At the book and home
// what is in use then is kept for the run, with the skeletons they build or preload, since the
// player keeps coming back to them.
void dropUnusedNow() {
    releaseUnusedSkeletonData();
    zv::TextureCache::instance().removeUnusedTextures();
}

void dropUnusedPicturesAfter(SceneChange how, bool atAMenu) {
    static int dropTimer;
    constexpr float kAfterTheOldSceneIsGone = 0.25f;
    zv::Director::getInstance()->getScheduler().scheduleOnce(
        [atAMenu](float) {
            if (atAMenu) zv::TextureCache::instance().keepTexturesInUse();
            dropUnusedNow();
        },
        &dropTimer, (how.kind == SceneChange::Kind::Cut ? 0.0f : how.seconds) + kAfterTheOldSceneIsGone, false,
        "drop-unused-pictures");
}

// The introduction's pictures, held while its level plays: the level's later scenes show some of
// them again (a rules panel), and they are let go when the level is over.
std::vector<zv::Ref<zv::Texture>>& heldForTheLevel() {
    static std::vector<zv::Ref<zv::Texture>> held;
    return held;
}

enum class Into { Menu, Introduction, LevelStart, Scene };

bool changeScene(std::string_view className, SceneChange how, Into into) {
    const bool atAMenu = into == Into::Menu;
    if (into != Into::Scene) heldForTheLevel().clear();
    if (into == Into::LevelStart)
        zv::TextureCache::instance().forEach([](const std::string&, const zv::Texture& texture, bool kept) {
            if (!kept && texture.referenceCount() > 1)
                heldForTheLevel().emplace_back(const_cast<zv::Texture*>(&texture));
        });
    dropUnusedNow();
    setKeepingSkeletonData(atAMenu);
    zv::Scene* scene = createSceneNamed(className);
    setKeepingSkeletonData(false);
    if (!scene) {
        zv::log("navigation: no scene named %.*s", static_cast<int>(className.size()), className.data());
        return false;
    }
    replaceWith(scene, how);
    dropUnusedPicturesAfter(how, atAMenu);
    return true;
}

void openPopup(std::string_view name, zv::Node* over, PopupPlace place) {
    const auto found = popups().find(name);
    if (found == popups().end() || !over) {
        zv::log("navigation: no popup %.*s to open", static_cast<int>(name.size()), name.data());
        return;
    }
    found->second(over, place);
}

// The introduction of the level after RunningLevel; past the last level the book, so that no way
// through the game sets an id that has no level.
void nextLevel(SceneChange how) {
    if (!findLevel(RunningLevel + 1)) {
        zv::log("navigation: no level after %d, back to the level book", RunningLevel);
        goToLevelBook(how);
        return;
    }
    RunningLevel += 1;
    goToIntroduction(how);
}
}  // namespace

std::span<const LevelEntry> levelTable() { return kLevels; }

const LevelEntry* findLevel(int levelId) {
    for (const LevelEntry& level : kLevels)
        if (level.id == levelId) return &level;
    return nullptr;
}

void registerScene(const std::string& className, SceneMaker make) { scenes()[className] = make; }
void registerPopup(const std::string& className, PopupOpener open) { popups()[className] = open; }

zv::Scene* createSceneNamed(std::string_view className) {
    const auto found = scenes().find(className);
    return found == scenes().end() ? nullptr : found->second();
}

std::vector<std::string> registeredSceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : scenes()) names.push_back(name);
    return names;  // the map keeps them sorted
}

bool goToScene(std::string_view className, SceneChange how) { return changeScene(className, how, Into::Scene); }

void goToIntroduction(SceneChange how) { changeScene("IntroductionScreen", how, Into::Introduction); }
void goToLevelBook(SceneChange how) { changeScene("LevelScreen3", how, Into::Menu); }
void goToHome(SceneChange how) { changeScene("MainScreenPostWed", how, Into::Menu); }

bool goToFirstSceneOfLevel(int levelId, SceneChange how) {
    const LevelEntry* level = findLevel(levelId);
    return level && changeScene(level->firstScene, how, Into::LevelStart);
}

void GlobalNext() { nextLevel(SceneChange::roundFade(1.0f)); }
void GlobleNext() { nextLevel(SceneChange::cut()); }

void gotoLevelScreen() {
    demoClass::ShowFullScreenAd();
    goToLevelBook(SceneChange::fade(0.1f));
}

void openExitPopup(zv::Node* layer, PopupPlace place) { openPopup("ExitPopup", layer, place); }
void openCompletePopup(zv::Node* activityLayer, PopupPlace place) { openPopup("CompletePopup", activityLayer, place); }

std::string unlockKey(int levelId) { return "Level_" + std::to_string(levelId) + "_Unlocked"; }

void LevelUnlocked() {
    auto& store = zv::UserDefault::instance();
    store.setBoolForKey(unlockKey(RunningLevel + 1), true);
    store.flush();
}

std::string levelDisplayName(int levelId, bool hindi) {
    const LevelEntry* level = findLevel(levelId);
    if (!level) return {};
    return hindi ? level->hindi : level->english;
}

std::string ViewName() { return levelDisplayName(RunningLevel, isHindi); }
