/*
 * Answers name lookups on loaded skeleton data. Bones, slots and animations go through hash maps
 * from name to vector position, while skins and events are searched in order. The maps hold views
 * of the names, so buildIndex() must run again whenever those vectors have changed.
 */
#include "engine/skeleton/SkeletonData.hpp"

namespace zv::skeleton {

// Starts from empty maps, so the loader can call it after each stage. emplace() keeps the first of
// two equal names, so of two animations with one name the earlier is found.
void SkeletonData::buildIndex() {
    m_animationIndex.clear();
    m_boneIndex.clear();
    m_slotIndex.clear();
    // Views point into the owned names, which never move after loading.
    for (size_t i = 0; i < m_animations.size(); ++i) m_animationIndex.emplace(m_animations[i].name(), int(i));
    for (size_t i = 0; i < m_bones.size(); ++i) m_boneIndex.emplace(m_bones[i].name, int(i));
    for (size_t i = 0; i < m_slots.size(); ++i) m_slotIndex.emplace(m_slots[i].name, int(i));
    m_defaultSkin = findSkin("default");
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& skin : m_skins)
        if (skin->name() == name) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    const auto it = m_animationIndex.find(name);
    return it == m_animationIndex.end() ? nullptr : &m_animations[size_t(it->second)];
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const auto& e : m_events)
        if (e->name == name) return e.get();
    return nullptr;
}

int SkeletonData::findBoneIndex(std::string_view name) const {
    const auto it = m_boneIndex.find(name);
    return it == m_boneIndex.end() ? -1 : it->second;
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    const auto it = m_slotIndex.find(name);
    return it == m_slotIndex.end() ? -1 : it->second;
}

}  // namespace zv::skeleton
