/*
 * Reads animation lengths and names, changes slot alpha and logs listings for a skeleton node.
 * Slot and bone helpers work on the node's current pose, while animation listings and tap picks
 * walk its skeleton data. A missing pose or missing data makes a helper do nothing or return its
 * fallback. The node pointer itself is dereferenced unchecked throughout, so callers must pass a
 * live node.
 */
#include "common/SkeletonUtils.hpp"

#include <cctype>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {
// Only the alpha is written, so the slot's red, green and blue survive a hide and show. A slot
// that was half transparent before HideSlot comes back from ShowSlot at full alpha, since the
// earlier value is not kept.
void setSlotAlpha(zv::SkeletonAnimation* skeleton, const std::string& slotName, float alpha) {
    zv::skeleton::Slot* slot = skeleton->findSlot(slotName);
    if (!slot) {
        zv::log("SkeletonUtils: no slot \"%s\"", slotName.c_str());
        return;
    }
    slot->color().a = alpha;
}

// Points into the pose's own list, so writes reach the skeleton directly; don't keep the pointer
// longer than the pose. Null means the node has no pose.
std::vector<zv::skeleton::Slot>* slotsOf(zv::SkeletonAnimation* skeleton) {
    zv::skeleton::Skeleton* pose = skeleton->getSkeleton();
    return pose ? &pose->slots() : nullptr;
}

std::string lowerCase(std::string text) {
    // The unsigned char cast is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII names can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

float GetAnimationDuration(zv::SkeletonAnimation* skeleton, const std::string& name) {
    const zv::skeleton::Animation* animation = skeleton->findAnimation(name);
    return animation ? animation->duration() : 0.0f;
}

void HideSlot(zv::SkeletonAnimation* skeleton, const std::string& slotName) { setSlotAlpha(skeleton, slotName, 0.0f); }
void ShowSlot(zv::SkeletonAnimation* skeleton, const std::string& slotName) { setSlotAlpha(skeleton, slotName, 1.0f); }

// An empty part is found in every name, so it hides all slots. The name and part are logged for
// each slot, matched or not, and the index only for those hidden.
void HideSlotSubStr(zv::SkeletonAnimation* skeleton, const std::string& part) {
    auto* slots = slotsOf(skeleton);
    if (!slots) return;
    for (size_t i = 0; i < slots->size(); ++i) {
        zv::skeleton::Slot& slot = (*slots)[i];
        zv::log("Slot %s", slot.name().c_str());
        zv::log("Str %s", part.c_str());
        if (slot.name().find(part) == std::string::npos) continue;
        slot.color().a = 0.0f;
        zv::log("Hidden %d", static_cast<int>(i));
    }
}

void ShowSlotSubStr(zv::SkeletonAnimation* skeleton, const std::string& part) {
    auto* slots = slotsOf(skeleton);
    if (!slots) return;
    for (size_t i = 0; i < slots->size(); ++i) {
        zv::skeleton::Slot& slot = (*slots)[i];
        if (slot.name().find(part) == std::string::npos) continue;
        slot.color().a = 1.0f;
        zv::log("show %d", static_cast<int>(i));
    }
}

bool CompareRunningAnimation(zv::SkeletonAnimation* skeleton, const std::string& name) {
    const zv::skeleton::TrackEntry* entry = skeleton->getCurrent(0);
    // An empty track 0 gives no entry, which counts as not running.
    return entry && entry->getAnimationName() == name;
}

// Lower-casing serves the match only; the name is returned as written because animation lookups
// elsewhere compare exactly. "NOTFOUND" is an ordinary string, so callers must check for it before
// using the result as a name.
std::string GetRandomTapAnimation(zv::SkeletonAnimation* skeleton) {
    std::vector<std::string> taps;
    if (zv::skeleton::SkeletonData* data = skeleton->getSkeletonData())
        for (const zv::skeleton::Animation& animation : data->animations())
            if (lowerCase(animation.name()).find("tap") != std::string::npos) taps.push_back(animation.name());
    // Must come before the modulo, which would divide by zero on an empty list. With three taps, a
    // random 7 gives 7 % 3 = 1, the second one.
    if (taps.empty()) return "NOTFOUND";
    return taps[zv::Random::next32() % taps.size()];
}

void PrintAllAnimation(zv::SkeletonAnimation* skeleton) {
    if (zv::skeleton::SkeletonData* data = skeleton->getSkeletonData())
        for (const zv::skeleton::Animation& animation : data->animations())
            zv::log("%s,%f", animation.name().c_str(), animation.duration());
}

void PrintAllSlots(zv::SkeletonAnimation* skeleton) {
    if (auto* slots = slotsOf(skeleton))
        for (const zv::skeleton::Slot& slot : *slots) zv::log("%s", slot.name().c_str());
}

void PrintAllBones(zv::SkeletonAnimation* skeleton) {
    if (zv::skeleton::Skeleton* pose = skeleton->getSkeleton())
        for (const zv::skeleton::Bone& bone : pose->bones()) zv::log("%s", bone.name().c_str());
}

void PrintAllBonesPosition(zv::SkeletonAnimation* skeleton) {
    if (zv::skeleton::Skeleton* pose = skeleton->getSkeleton())
        for (const zv::skeleton::Bone& bone : pose->bones()) zv::log("X:%f,Y:%f", bone.getWorldX(), bone.getWorldY());
}
