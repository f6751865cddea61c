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
