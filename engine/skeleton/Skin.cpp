/*
 * Keeps attachments in one list per slot, indexed by slot number and searched linearly by key;
 * both lookups accept a slot out of range and find nothing there.
 */
#include "engine/skeleton/Skin.hpp"

namespace zv::skeleton {

void Skin::addAttachment(int slot, std::string key, std::unique_ptr<Attachment> attachment) {
    if (slot < 0) return;
    // Grows only as needed, leaving empty lists for skipped slots: slot 5 on a new skin makes six.
    if (size_t(slot) >= m_bySlot.size()) m_bySlot.resize(size_t(slot) + 1);
    for (Entry& e : m_bySlot[size_t(slot)]) {
        if (e.key == key) {
            e.attachment = std::move(attachment);
            return;
        }
    }
    m_bySlot[size_t(slot)].push_back({std::move(key), std::move(attachment)});
}

const Attachment* Skin::getAttachment(int slot, std::string_view key) const {
    if (slot < 0 || size_t(slot) >= m_bySlot.size()) return nullptr;
    for (const Entry& e : m_bySlot[size_t(slot)])
        if (e.key == key) return e.attachment.get();
    return nullptr;
}

const std::vector<Skin::Entry>& Skin::entriesOf(int slot) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<Entry> kNone;
    if (slot < 0 || size_t(slot) >= m_bySlot.size()) return kNone;
    return m_bySlot[size_t(slot)];
}

}  // namespace zv::skeleton
