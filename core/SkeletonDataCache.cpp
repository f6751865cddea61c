#include "core/SkeletonDataCache.hpp"

#include <array>

#include "engine/base/Log.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
// `mydata`: the parsed skeletons of this run. The cache owns what it holds for the whole run.
std::array<zv::Ref<zv::skeleton::SkeletonData>, kSkeletonCacheSlots>& mydata() {
    static std::array<zv::Ref<zv::skeleton::SkeletonData>, kSkeletonCacheSlots> table;
    return table;
}

bool isTableSlot(int slot) { return slot > 0 && slot < kSkeletonCacheSlots; }
}  // namespace

zv::skeleton::SkeletonData* cachedSkeletonData(int slot) { return isTableSlot(slot) ? mydata()[slot].get() : nullptr; }

void resetSkeletonDataCache() {
    for (auto& data : mydata()) data.reset();
}

CachedSkeletonAnimation* CachedSkeletonAnimation::create(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = new CachedSkeletonAnimation();
    if (!node->initWithJsonFile(jsonFile, atlasFile, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CachedSkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto& store = zv::UserDefault::instance();
    initialize();

    const std::string flagKey = "SpineDataFlag_" + atlasFile;
    const std::string slotKey = "SpineDataIndexNumber_" + atlasFile;
    const bool cached = store.getBoolForKey(flagKey, false);
    if (cached) {
        zv::log("%s Created From Cache Animations ", atlasFile.c_str());
        if (zv::skeleton::SkeletonData* data = cachedSkeletonData(store.getIntegerForKey(slotKey, 0))) {
            setSkeletonData(data, false);
            initialize();
            return true;
        }
    }

    zv::Ref<zv::skeleton::SkeletonData> data = loadSkeletonData(jsonFile, atlasFile, scale);
    if (!data) return false;

    bool ownsData = true;
    if (!cached) {
        const int slot = store.getIntegerForKey("SpineIndex", 0);
        if (isTableSlot(slot)) {
            store.setBoolForKey(flagKey, true);
            store.flush();
            mydata()[slot] = data;
            store.setIntegerForKey(slotKey, slot);
            store.flush();
            zv::log("%d Created From File index", store.getIntegerForKey(slotKey, 0));
            store.setIntegerForKey("SpineIndex", slot + 1);
            store.flush();
            const int journal = store.getIntegerForKey("SpineResetData", 0);
            store.setStringForKey(std::to_string(journal), atlasFile);
            store.flush();
            store.setIntegerForKey("SpineResetData", journal + 1);
            store.flush();
            ownsData = false;
        } else {
            // The table is full (199 atlases this run): this skeleton keeps its own data and the
            // atlas stays unflagged, so the next skeleton of it parses its files again.
            zv::log("SKELETON: cache full, %s not cached", atlasFile.c_str());
        }
    }
    setSkeletonData(data.get(), ownsData);
    return true;
}
