/*
 * Turns shared skeleton data into one posable figure: a bone and a slot per data record, a draw
 * order of pointers to the slots, and the skin in which attachment keys are resolved. The
 * constructor builds these in dependency order and ends in the setup pose. Name lookups go through
 * the data's indices, which match positions in m_bones and m_slots. After bones change,
 * updateWorldTransform() has to run before world positions are read.
 */
#include "engine/skeleton/Skeleton.hpp"

namespace zv::skeleton {

Skeleton::Skeleton(SkeletonData& data) : m_data(&data) {
    // Bones keep pointers to their parents, so the vector is sized once and never grows.
    m_bones.reserve(data.bones().size());
    for (const BoneData& b : data.bones())
        m_bones.emplace_back(b, b.parent >= 0 ? &m_bones[size_t(b.parent)] : nullptr);
    m_slots.reserve(data.slots().size());
    for (const SlotData& s : data.slots()) m_slots.emplace_back(s, &m_bones[size_t(s.bone)]);
    m_drawOrder.reserve(m_slots.size());
    // The draw order points into m_slots, so that vector must not grow afterwards. Filling it here
    // also gives m_drawOrder the size that setSlotsToSetupPose() indexes into.
    for (Slot& s : m_slots) m_drawOrder.push_back(&s);
    m_skin = data.defaultSkin();
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    const int i = m_data->findBoneIndex(name);
    return i < 0 ? nullptr : &m_bones[size_t(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int i = m_data->findSlotIndex(name);
    return i < 0 ? nullptr : &m_slots[size_t(i)];
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = name.empty() ? m_data->defaultSkin() : m_data->findSkin(name);
    // An empty name succeeds even when the data has no default skin; m_skin is then null.
    if (!skin && !name.empty()) return false;
    m_skin = skin;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        const std::string key = slot.getAttachmentKey();
        if (!key.empty()) slot.setAttachment(getAttachment(int(i), key), key);
    }
    return true;
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view key) const {
    if (key.empty()) return nullptr;
    if (m_skin) {
        if (const Attachment* a = m_skin->getAttachment(slotIndex, key)) return a;
    }
    const Skin* fallback = m_data->defaultSkin();
    // The default skin is asked only when it is not the active one, which has already missed.
    return fallback && fallback != m_skin ? fallback->getAttachment(slotIndex, key) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    const int i = m_data->findSlotIndex(slotName);
    if (i < 0) return false;
    if (key.empty()) {
        m_slots[size_t(i)].setAttachment(nullptr, {});
        return true;
    }
    const Attachment* a = getAttachment(i, key);
    // An unknown key leaves the slot showing what it showed before.
    if (!a) return false;
    m_slots[size_t(i)].setAttachment(a, key);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : m_bones) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.setColor(slot.data().color);
        const std::string& key = slot.data().attachmentName;
        slot.setAttachment(getAttachment(int(i), key), key);
        m_drawOrder[i] = &slot;
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : m_bones) b.updateWorldTransform(*this);
}

}  // namespace zv::skeleton
