/*
 * Shares parsed skeleton data between nodes built from the same atlas. An in-memory table holds
 * the data by slot number, while the user-defaults store remembers which slot an atlas was given.
 * A load asks the store for the slot and the table for its data, and parses the files when that
 * finds nothing. Releasing empties slots but leaves the stored index alone, so a later load of
 * that atlas refills its old slot. Slots used while keeping is switched on are exempt from
 * release.
 */
#include "core/SkeletonDataCache.hpp"

#include <array>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
// `mydata`: the parsed skeletons of this run. The cache owns what it holds for the whole run.
std::array<zv::Ref<zv::skeleton::SkeletonData>, kSkeletonCacheSlots>& mydata() {
    static std::array<zv::Ref<zv::skeleton::SkeletonData>, kSkeletonCacheSlots> table;
    return table;
}

// The slots kept for the run whatever uses them.
std::array<bool, kSkeletonCacheSlots>& keptSlots() {
    static std::array<bool, kSkeletonCacheSlots> kept{};
    return kept;
}
bool keepingLoaded = false;

// Valid slots are 1 to 199. Slot 0 can therefore stand for "no slot", both as the store's default
// and in releasedSlot.
bool isTableSlot(int slot) { return slot > 0 && slot < kSkeletonCacheSlots; }

// Marks are only added here: switching keeping off later does not unmark a slot, only a reset
// does.
void noteUse(int slot) {
    if (keepingLoaded && isTableSlot(slot)) keptSlots()[slot] = true;
}
}  // namespace

zv::skeleton::SkeletonData* cachedSkeletonData(int slot) { return isTableSlot(slot) ? mydata()[slot].get() : nullptr; }

void resetSkeletonDataCache() {
    for (auto& data : mydata()) data.reset();
    keptSlots().fill(false);
}

void setKeepingSkeletonData(bool on) { keepingLoaded = on; }

size_t releaseUnusedSkeletonData() {
    size_t released = 0;
    std::vector<std::string> pictures;
    for (int slot = 1; slot < kSkeletonCacheSlots; ++slot) {
        zv::Ref<zv::skeleton::SkeletonData>& data = mydata()[slot];
        // A count of 1 is the table's own reference; 2 or more means something else still holds
        // the data.
        if (!data || keptSlots()[slot] || data->referenceCount() > 1) continue;
        // The names are copied before the reset, which may destroy the atlas. The textures are
        // checked only after the loop, so two released skeletons sharing a page do not keep its
        // picture alive for each other.
        if (const zv::skeleton::Atlas* atlas = data->atlas())
            for (const zv::skeleton::AtlasPage& page : atlas->pages())
                if (page.texture) pictures.push_back(page.texture->name());
        data.reset();
        ++released;
    }
    // A page picture another skeleton, a sprite or the menus' kept set still holds stays.
    zv::TextureCache& cache = zv::TextureCache::instance();
    for (const std::string& name : pictures)
        if (zv::Texture* texture = cache.getTextureForKey(name); texture && texture->referenceCount() == 1)
            cache.removeTextureForKey(name);
    return released;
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
    int releasedSlot = 0;  // a slot whose data was let go: filled again below
    if (cached) {
        zv::log("%s Created From Cache Animations ", atlasFile.c_str());
        const int slot = store.getIntegerForKey(slotKey, 0);
        // The lookup goes by atlas name alone, so on a hit jsonFile and scale play no part.
        if (zv::skeleton::SkeletonData* data = cachedSkeletonData(slot)) {
            noteUse(slot);
            setSkeletonData(data, false);
            initialize();
            return true;
        }
        // The store can outlive the table's contents, after a release or in a new run. The atlas
        // then goes back into its recorded slot and SpineIndex does not advance.
        if (isTableSlot(slot)) releasedSlot = slot;
    }

    // Loading comes before the store is written, so a failed parse leaves no new index entry.
    zv::Ref<zv::skeleton::SkeletonData> data = loadSkeletonData(jsonFile, atlasFile, scale);
    if (!data) return false;

    bool ownsData = true;
    if (releasedSlot != 0) {
        mydata()[releasedSlot] = data;
        noteUse(releasedSlot);
        ownsData = false;
    } else if (!cached) {
        // With SpineIndex at 7 the data goes into slot 7 and the counter becomes 8. After slot 199
        // it stands at 200, which fails the range check.
        const int slot = store.getIntegerForKey("SpineIndex", 0);
        if (isTableSlot(slot)) {
            store.setBoolForKey(flagKey, true);
            store.flush();
            mydata()[slot] = data;
            noteUse(slot);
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
