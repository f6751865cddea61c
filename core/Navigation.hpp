#pragma once
// The one way to change scene or open a popup over one. Scenes and popups ask for each other here
// by class name or level id and never include one another's headers: the app flow registers what
// every name makes (app/SceneRegistry), so this header sits low in the game's layers.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
class Node;
class Scene;
}  // namespace zv

constexpr int kFirstLevel = 38;  ///< Vidaai
constexpr int kLastLevel = 41;   ///< Reception

/// One level: its id, its display names and the class name of its first scene.
struct LevelEntry {
    int id;
    const char* english;
    const char* hindi;
    const char* firstScene;
};
/// The four levels in their order.
std::span<const LevelEntry> levelTable();
/// The level with `levelId`, or null.
const LevelEntry* findLevel(int levelId);

/// How a replacement is shown.
struct SceneChange {
    enum class Kind { Cut, Fade, RoundFade };
    Kind kind = Kind::Cut;
    float seconds = 0.0f;

    static constexpr SceneChange cut() { return {}; }
    static constexpr SceneChange fade(float s) { return {Kind::Fade, s}; }
    static constexpr SceneChange roundFade(float s) { return {Kind::RoundFade, s}; }
};

// ---- the registry of scenes and popups, filled once by the app flow ----

using SceneMaker = zv::Scene* (*)();
/// Where a popup goes over a layer, and whether it freezes that layer (the shared pause routine).
struct PopupPlace {
    int z;
    int tag;
    bool freezeBelow;
};
/// Adds a new popup to `over` at `place`.
using PopupOpener = void (*)(zv::Node* over, PopupPlace place);

void registerScene(const std::string& className, SceneMaker make);
void registerPopup(const std::string& className, PopupOpener open);
/// A new scene of the registered class, or null for a name nobody registered.
zv::Scene* createSceneNamed(std::string_view className);
/// Every registered scene class name, sorted.
std::vector<std::string> registeredSceneNames();

// ---- moves ----

/// Replaces the running scene by a new scene of `className` (nothing, and a log line, when the
/// name is unknown). Returns whether a scene was made.
bool goToScene(std::string_view className, SceneChange how = {});
/// The introduction of `RunningLevel`.
void goToIntroduction(SceneChange how = {});
/// The level book, with no ad.
void goToLevelBook(SceneChange how = {});
/// The home screen.
void goToHome(SceneChange how = {});
/// The first scene of `levelId`; nothing for an id without a level.
bool goToFirstSceneOfLevel(int levelId, SceneChange how = {});

/// RunningLevel + 1, then its introduction with a 1.0-s round fade. Past the last level: the
/// level book (no id outside the levels is ever set).
void GlobalNext();
/// RunningLevel + 1, then its introduction without a transition (the same guard as GlobalNext).
void GlobleNext();
/// Asks for a full-screen ad, then the level book with a 0.1-s fade.
void gotoLevelScreen();

/// The exit popup over `layer` (an activity's: z 10000, tag 555), the layer frozen beneath it.
void openExitPopup(zv::Node* layer, PopupPlace place = {10000, 555, true});
/// The level-complete popup over `activityLayer` (z 100, tag 8862); it stores the next unlock.
/// Only the prank game freezes the scene beneath it.
void openCompletePopup(zv::Node* activityLayer, PopupPlace place = {100, 8862, false});

// ---- progress and names ----

/// "Level_%d_Unlocked" for `levelId`.
std::string unlockKey(int levelId);
/// Stores the unlock key of RunningLevel + 1 as true and flushes.
void LevelUnlocked();
/// The display name of level `RunningLevel` in the current language; empty for any other id.
std::string ViewName();
/// The display name of `levelId` in the given language; empty for an unknown id.
std::string levelDisplayName(int levelId, bool hindi);
