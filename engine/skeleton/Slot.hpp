#pragma once
// A slot of a skeleton instance: its bone, tint and the attachment it shows now.
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"
#include "engine/skeleton/SlotData.hpp"

namespace zv::skeleton {

class Attachment;
class Bone;

class Slot {
public:
    Slot(const SlotData& data, Bone* bone) : m_data(&data), m_bone(bone), m_color(data.color) {}

    [[nodiscard]] const SlotData& data() const { return *m_data; }
    [[nodiscard]] const std::string& name() const { return m_data->name; }
    [[nodiscard]] Bone& bone() const { return *m_bone; }

    /// Tint, straight alpha; alpha 0 hides whatever the slot shows.
    [[nodiscard]] const Color4F& getColor() const { return m_color; }
    void setColor(Color4F color) { m_color = color; }
    [[nodiscard]] Color4F& color() { return m_color; }

    /// The attachment shown now, or null.
    [[nodiscard]] const Attachment* getAttachment() const { return m_attachment; }
    /// The key it was looked up by (empty when none).
    [[nodiscard]] const std::string& getAttachmentKey() const { return m_attachmentKey; }
    /// Shows `attachment` (null for none), remembering its key for skin changes.
    void setAttachment(const Attachment* attachment, std::string_view key) {
        m_attachment = attachment;
        if (m_attachmentKey != key) m_attachmentKey.assign(key);
    }

private:
    const SlotData* m_data;
    Bone* m_bone;
    Color4F m_color;
    const Attachment* m_attachment = nullptr;
    std::string m_attachmentKey;
};

}  // namespace zv::skeleton
