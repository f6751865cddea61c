#pragma once
// Everything loaded from a skeleton file: shared by every skeleton built on it, immutable.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/skeleton/Animation.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/BoneData.hpp"
#include "engine/skeleton/EventData.hpp"
#include "engine/skeleton/Skin.hpp"
#include "engine/skeleton/SlotData.hpp"

namespace zv::skeleton {

class SkeletonData : public RefCounted {
public:
    [[nodiscard]] const std::string& name() const { return m_name; }  ///< The file it came from.
    [[nodiscard]] const std::vector<BoneData>& bones() const { return m_bones; }
    [[nodiscard]] const std::vector<SlotData>& slots() const { return m_slots; }
    [[nodiscard]] const std::vector<std::unique_ptr<Skin>>& skins() const { return m_skins; }
    [[nodiscard]] const std::vector<Animation>& animations() const { return m_animations; }
    [[nodiscard]] const std::vector<std::unique_ptr<EventData>>& events() const { return m_events; }

    /// The skin named "default", or null.
    [[nodiscard]] const Skin* defaultSkin() const { return m_defaultSkin; }
    [[nodiscard]] const Skin* findSkin(std::string_view name) const;
    /// Case-sensitive lookups; null or -1 when absent.
    [[nodiscard]] const Animation* findAnimation(std::string_view name) const;
    [[nodiscard]] const EventData* findEvent(std::string_view name) const;
    [[nodiscard]] int findBoneIndex(std::string_view name) const;
    [[nodiscard]] int findSlotIndex(std::string_view name) const;

    /// The atlas the attachments' regions come from (retained).
    [[nodiscard]] Atlas* atlas() const { return m_atlas.get(); }
    /// Setup-pose bounds from the file's metadata (x, y = bottom-left), exporter version.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float fps = 30.0f;
    std::string version;

private:
    friend class SkeletonJson;
    SkeletonData() = default;
    void buildIndex();

    std::string m_name;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::unique_ptr<Skin>> m_skins;
    const Skin* m_defaultSkin = nullptr;
    std::vector<Animation> m_animations;
    std::vector<std::unique_ptr<EventData>> m_events;
    Ref<Atlas> m_atlas;
    std::unordered_map<std::string_view, int> m_animationIndex, m_boneIndex, m_slotIndex;
};

}  // namespace zv::skeleton
