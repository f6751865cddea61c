#pragma once
// The order of the game: level ids, their names, and the ways between scenes.
#include <string>

namespace zv { class Scene; }

constexpr int kFirstLevel = 38;   ///< Vidaai
constexpr int kLastLevel = 41;    ///< Reception

/// "Level_%d_Unlocked" for `levelId`.
std::string unlockKey(int levelId);
/// The display name of level `RunningLevel` in the current language; empty for any other id.
std::string ViewName();
/// The display name of `levelId` in the given language; empty for an unknown id.
std::string levelDisplayName(int levelId, bool hindi);
/// A new scene holding the first activity of `levelId`, or null for an unknown id.
zv::Scene* createFirstSceneOfLevel(int levelId);

/// RunningLevel + 1, then its introduction with a 1.0-s round fade.
void GlobalNext();
/// RunningLevel + 1, then its introduction without a transition.
void GlobleNext();
/// Asks for a full-screen ad, then the level book with a 0.1-s fade.
void gotoLevelScreen();
/// Stores the unlock key of RunningLevel + 1 as true and flushes.
void LevelUnlocked();
