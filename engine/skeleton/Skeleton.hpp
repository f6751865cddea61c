#pragma once
// One posable instance of skeleton data: bones, slots, draw order and the active skin.
#include <string_view>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/math/Color.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/Slot.hpp"

namespace zv::skeleton {

class Skeleton {
public:
    /// Builds the setup pose on `data` (retained for the skeleton's lifetime); skin "default".
    explicit Skeleton(SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    [[nodiscard]] SkeletonData& data() const { return *m_data; }
    [[nodiscard]] std::vector<Bone>& bones() { return m_bones; }
    [[nodiscard]] const std::vector<Bone>& bones() const { return m_bones; }
    [[nodiscard]] std::vector<Slot>& slots() { return m_slots; }
    [[nodiscard]] const std::vector<Slot>& slots() const { return m_slots; }
    /// Slots in drawing order (first drawn first).
    [[nodiscard]] std::vector<Slot*>& drawOrder() { return m_drawOrder; }
    [[nodiscard]] const std::vector<Slot*>& drawOrder() const { return m_drawOrder; }

    /// Case-sensitive lookups; null when absent.
    [[nodiscard]] Bone* findBone(std::string_view name);
    [[nodiscard]] Slot* findSlot(std::string_view name);

    /// Switches to the named skin (empty name: only the default skin); slots showing an
    /// attachment re-resolve it in the new skin. False (nothing changes) for an unknown name.
    bool setSkin(std::string_view name);
    [[nodiscard]] const Skin* skin() const { return m_skin; }
    /// The attachment under `key` for the slot: the active skin first, then the default skin.
    [[nodiscard]] const Attachment* getAttachment(int slotIndex, std::string_view key) const;
    /// Shows the attachment `key` in the named slot (empty key: nothing). False when either is unknown.
    bool setAttachment(std::string_view slotName, std::string_view key);

    void setToSetupPose();
    void setBonesToSetupPose();
    /// Setup colours, attachments and draw order.
    void setSlotsToSetupPose();
    /// Recomputes every bone's world transform, parents first.
    void updateWorldTransform();

    /// Tint of the whole figure, straight alpha.
    Color4F color;
    /// The roots' parent transform: position and scale (negative flips).
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;

private:
    Ref<SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<Slot*> m_drawOrder;
    const Skin* m_skin = nullptr;
};

}  // namespace zv::skeleton
