/*
 * Poses a skeleton from keyed timelines at a given time and collects the events passed since the
 * last time. Each timeline looks up the key at or before that time; bones and colours ease towards
 * the next key, while attachments and draw order switch in steps. Properties are numbered so that
 * tracks can share one byte array: markKeyed() sets the bytes, and apply() and resetToSetup() read
 * them to avoid putting back to setup what a lower track has posed. The duration used for wrapping
 * events comes from computeDuration(), which has to run after the timelines are filled.
 */
#include "engine/skeleton/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.hpp"

namespace zv::skeleton {
namespace {

// Index of the last key at or before t; -1 before the first key.
int keyBefore(const std::vector<float>& times, float t) {
    // With keys at 0, 1 and 2, time 1 gives index 1 and time 0.5 gives 0. Of several keys at the
    // same time the last one is found.
    return int(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

// Ids run through all bones, then the slots in pairs, then the draw order. With 3 bones and 2
// slots, shear of bone 2 is 11, slot 1 has 14 for its attachment and 15 for its colour, and the
// draw order is 16. The layout must agree with propertyCount(), here 17, and the factor 4 with the
// number of BoneChannel values.
int boneProperty(int bone, BoneChannel channel) { return bone * 4 + int(channel); }
int attachmentProperty(const Skeleton& s, int slot) { return int(s.bones().size()) * 4 + slot * 2; }
int colorProperty(const Skeleton& s, int slot) { return attachmentProperty(s, slot) + 1; }
int drawOrderProperty(const Skeleton& s) { return int(s.bones().size()) * 4 + int(s.slots().size()) * 2; }

// A null array means that no lower track has keyed anything, so setup values apply throughout.
bool keyedBelow(const uint8_t* lowerKeyed, int property) { return lowerKeyed && lowerKeyed[property]; }

void setBoneChannelToSetup(Bone& bone, BoneChannel channel) {
    const BoneData& setup = bone.data();
    switch (channel) {
    case BoneChannel::Rotate: bone.rotation = setup.rotation; break;
    case BoneChannel::Translate: bone.x = setup.x; bone.y = setup.y; break;
    case BoneChannel::Scale: bone.scaleX = setup.scaleX; bone.scaleY = setup.scaleY; break;
    case BoneChannel::Shear: bone.shearX = setup.shearX; bone.shearY = setup.shearY; break;
    }
}

// A null key is treated as the empty name, so a slot whose key is already empty returns early as
// well.
void setSlotAttachment(Skeleton& skeleton, int slotIndex, const std::string* key) {
    Slot& slot = skeleton.slots()[size_t(slotIndex)];
    const std::string_view name = key ? std::string_view(*key) : std::string_view();
    // Keys rarely change between frames; skip the skin lookup when this one is already shown.
    if (slot.getAttachmentKey() == name) return;
    slot.setAttachment(skeleton.getAttachment(slotIndex, name), name);
}

void setDrawOrderToSetup(Skeleton& skeleton) {
    auto& order = skeleton.drawOrder();
    for (size_t i = 0; i < order.size(); ++i) order[i] = &skeleton.slots()[i];
}

// Writes setup plus or times the keyed value, not an offset to the current pose, so it overrides
// what a lower track put in this channel and gives the same result when applied twice. Past the
// last key the last value holds.
void applyBoneTimeline(const BoneTimeline& tl, Skeleton& skeleton, float time, const uint8_t* lowerKeyed) {
    Bone& bone = skeleton.bones()[size_t(tl.bone)];
    const int i = keyBefore(tl.times, time);
    if (i < 0) {
        if (!keyedBelow(lowerKeyed, boneProperty(tl.bone, tl.channel))) setBoneChannelToSetup(bone, tl.channel);
        return;
    }
    // Values per key, and so the stride into tl.values: key 3 of a translate timeline is at 6 and
    // 7.
    const size_t n = tl.channel == BoneChannel::Rotate ? 1 : 2;
    const size_t k = size_t(i);
    float v[2] = {tl.values[k * n], n == 2 ? tl.values[k * n + 1] : 0.0f};
    if (k + 1 < tl.times.size()) {
        // The divisor is above 0 even when keys share a time, because keyBefore() puts time at or
        // after key k and before key k + 1.
        const float p = (time - tl.times[k]) / (tl.times[k + 1] - tl.times[k]);
        const float q = tl.curves[k].apply(p);
        for (size_t c = 0; c < n; ++c) {
            // For rotation the difference is brought into -180 to below 180: from 10 to 350
            // degrees, 340 / 360 + 0.5 floors to 1, and 340 becomes -20.
            float delta = tl.values[(k + 1) * n + c] - v[c];
            // Rotation keys join the short way round.
            if (tl.channel == BoneChannel::Rotate) delta -= 360.0f * std::floor(delta / 360.0f + 0.5f);
            v[c] += delta * q;
        }
    }
    const BoneData& setup = bone.data();
    switch (tl.channel) {
    case BoneChannel::Rotate: bone.rotation = setup.rotation + v[0]; break;
    case BoneChannel::Translate: bone.x = setup.x + v[0]; bone.y = setup.y + v[1]; break;
    case BoneChannel::Scale: bone.scaleX = setup.scaleX * v[0]; bone.scaleY = setup.scaleY * v[1]; break;
    case BoneChannel::Shear: bone.shearX = setup.shearX + v[0]; bone.shearY = setup.shearY + v[1]; break;
    }
}

// Colours are absolute, so unlike bone values they are set without reference to the setup colour,
// which is used just before the first key.
void applyColorTimeline(const ColorTimeline& tl, Skeleton& skeleton, float time, const uint8_t* lowerKeyed) {
    Slot& slot = skeleton.slots()[size_t(tl.slot)];
    const int i = keyBefore(tl.times, time);
    if (i < 0) {
        if (!keyedBelow(lowerKeyed, colorProperty(skeleton, tl.slot))) slot.setColor(slot.data().color);
        return;
    }
    const size_t k = size_t(i);
    Color4F c = tl.colors[k];
    if (k + 1 < tl.times.size()) {
        const float q = tl.curves[k].apply((time - tl.times[k]) / (tl.times[k + 1] - tl.times[k]));
        const Color4F& n = tl.colors[k + 1];
        c = {c.r + (n.r - c.r) * q, c.g + (n.g - c.g) * q, c.b + (n.b - c.b) * q, c.a + (n.a - c.a) * q};
    }
    slot.setColor(c);
}

// Appends pointers into the animation's own event list, so that list must not change while they
// are in use.
void fireEvents(const std::vector<Event>& events, float lastTime, float time, bool loop, float duration,
                std::vector<const Event*>& out) {
    auto range = [&](float from, float to, bool includeFrom) {
        for (const Event& e : events)
            if ((e.time > from || (includeFrom && e.time >= from)) && e.time <= to) out.push_back(&e);
    };
    // A negative lastTime marks the first apply, where an event at exactly 0 must fire too.
    if (lastTime < 0.0f) {
        range(0.0f, time, true);
    } else if (loop && time < lastTime) {
        // A time that went backwards in a loop means a wrap: from 0.9 to 0.1 with duration 1 this
        // takes events after 0.9 up to 1, then those from 0 to 0.1. The start is left out because
        // an event at 0.9 already fired.
        range(lastTime, duration, false);
        range(0.0f, time, true);
    } else {
        range(lastTime, time, false);
    }
}

}  // namespace

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      const uint8_t* lowerKeyed) const {
    for (const BoneTimeline& tl : boneTimelines) applyBoneTimeline(tl, skeleton, time, lowerKeyed);
    for (const ColorTimeline& tl : colorTimelines) applyColorTimeline(tl, skeleton, time, lowerKeyed);
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        const int i = keyBefore(tl.times, time);
        if (i < 0) {
            if (!keyedBelow(lowerKeyed, attachmentProperty(skeleton, tl.slot))) {
                const std::string& key = skeleton.slots()[size_t(tl.slot)].data().attachmentName;
                setSlotAttachment(skeleton, tl.slot, key.empty() ? nullptr : &key);
            }
            continue;
        }
        const auto& name = tl.names[size_t(i)];
        setSlotAttachment(skeleton, tl.slot, name ? &*name : nullptr);
    }
    if (drawOrderTimeline) {
        const int i = keyBefore(drawOrderTimeline->times, time);
        if (i < 0) {
            if (!keyedBelow(lowerKeyed, drawOrderProperty(skeleton))) setDrawOrderToSetup(skeleton);
        } else {
            const std::vector<int>& order = drawOrderTimeline->orders[size_t(i)];
            if (order.empty()) {
                setDrawOrderToSetup(skeleton);
            } else {
                // Each key lists slot indices by position, so 2, 0, 1 puts slot 2 at position 0.
                auto& drawOrder = skeleton.drawOrder();
                for (size_t k = 0; k < order.size() && k < drawOrder.size(); ++k)
                    drawOrder[k] = &skeleton.slots()[size_t(order[k])];
            }
        }
    }
    // this-> is needed because the parameter hides the member of the same name.
    if (events && !this->events.empty()) fireEvents(this->events, lastTime, time, loop, m_duration, *events);
}

// Undoes an animation that has stopped showing. It has to run before its successor is applied, or
// it would wipe the new pose on the properties both of them key.
void Animation::resetToSetup(Skeleton& skeleton, const uint8_t* lowerKeyed) const {
    for (const BoneTimeline& tl : boneTimelines)
        if (!keyedBelow(lowerKeyed, boneProperty(tl.bone, tl.channel)))
            setBoneChannelToSetup(skeleton.bones()[size_t(tl.bone)], tl.channel);
    for (const ColorTimeline& tl : colorTimelines) {
        Slot& slot = skeleton.slots()[size_t(tl.slot)];
        if (!keyedBelow(lowerKeyed, colorProperty(skeleton, tl.slot))) slot.setColor(slot.data().color);
    }
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        if (keyedBelow(lowerKeyed, attachmentProperty(skeleton, tl.slot))) continue;
        const std::string& key = skeleton.slots()[size_t(tl.slot)].data().attachmentName;
        setSlotAttachment(skeleton, tl.slot, key.empty() ? nullptr : &key);
    }
    if (drawOrderTimeline && !keyedBelow(lowerKeyed, drawOrderProperty(skeleton))) setDrawOrderToSetup(skeleton);
}

// Sets marks but clears none, so calls for successive tracks add up in one array. A timeline is
// marked even while time is before its first key.
void Animation::markKeyed(const Skeleton& skeleton, uint8_t* keyed) const {
    for (const BoneTimeline& tl : boneTimelines) keyed[boneProperty(tl.bone, tl.channel)] = 1;
    for (const ColorTimeline& tl : colorTimelines) keyed[colorProperty(skeleton, tl.slot)] = 1;
    for (const AttachmentTimeline& tl : attachmentTimelines) keyed[attachmentProperty(skeleton, tl.slot)] = 1;
    if (drawOrderTimeline) keyed[drawOrderProperty(skeleton)] = 1;
}

// Starts afresh from atLeast, so the duration can also shrink. The last time of a timeline stands
// for its latest, which relies on keys sorted by time; events are all compared.
void Animation::computeDuration(float atLeast) {
    float d = atLeast;
    for (const auto& tl : boneTimelines) if (!tl.times.empty()) d = std::max(d, tl.times.back());
    for (const auto& tl : colorTimelines) if (!tl.times.empty()) d = std::max(d, tl.times.back());
    for (const auto& tl : attachmentTimelines) if (!tl.times.empty()) d = std::max(d, tl.times.back());
    if (drawOrderTimeline && !drawOrderTimeline->times.empty()) d = std::max(d, drawOrderTimeline->times.back());
    for (const Event& e : events) d = std::max(d, e.time);
    m_duration = d;
}

}  // namespace zv::skeleton
