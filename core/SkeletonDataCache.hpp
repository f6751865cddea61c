#pragma once
// The skeleton-data cache: every skeleton built from files goes through it, so each atlas is
// parsed once per run. Its index lives in the user-defaults store ("SpineDataFlag_<atlas>",
// "SpineDataIndexNumber_<atlas>", "SpineIndex", "SpineResetData", journal keys "1000"...).
#include <string>

#include "engine/skeleton/SkeletonAnimation.hpp"

/// A skeleton node whose loader looks in the cache first.
class CachedSkeletonAnimation : public zv::SkeletonAnimation {
public:
    /// Builds through the cache; null (logged) when the files cannot be loaded.
    static CachedSkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) override;
};

/// Slots of the in-memory table; slot 0 is never used, so 199 atlases can be cached in a run.
constexpr int kSkeletonCacheSlots = 200;

/// The data cached in `slot`, or null.
zv::skeleton::SkeletonData* cachedSkeletonData(int slot);
/// Empties the in-memory table (a new run; tests).
void resetSkeletonDataCache();

/// While on, every skeleton built through the cache is marked as kept for the run (the menus'
/// skeletons and those the level book preloads, which the player comes back to).
void setKeepingSkeletonData(bool on);
/// Lets go of the cached skeletons nothing but the cache uses and none marked kept, with the
/// atlas pictures only they held (dropped from the texture cache too, so their pixels are freed).
/// Their index entries stay: the next skeleton of such an atlas parses its files again into the
/// same slot. Returns how many were let go.
size_t releaseUnusedSkeletonData();
