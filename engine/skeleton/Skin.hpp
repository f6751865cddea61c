#pragma once
// A named set of attachments, keyed by (slot index, attachment key).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/Attachment.hpp"

namespace zv::skeleton {

class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}
    [[nodiscard]] const std::string& name() const { return m_name; }

    /// Stores an attachment; a second one under the same key replaces the first.
    void addAttachment(int slot, std::string key, std::unique_ptr<Attachment> attachment);
    /// The attachment under that key for the slot, or null.
    [[nodiscard]] const Attachment* getAttachment(int slot, std::string_view key) const;

    struct Entry {
        std::string key;
        std::unique_ptr<Attachment> attachment;
    };
    /// Entries of one slot (empty for a slot the skin does not mention).
    [[nodiscard]] const std::vector<Entry>& entriesOf(int slot) const;
    [[nodiscard]] size_t slotCount() const { return m_bySlot.size(); }

private:
    std::string m_name;
    std::vector<std::vector<Entry>> m_bySlot;
};

}  // namespace zv::skeleton
