/*
 * Reads a JSON skeleton into SkeletonData, checking each value before it is stored. read() parses
 * the text and runs the Loader's stages in dependency order: bones, slots and events, then skins,
 * then animations, because later stages look up earlier ones by name. The helpers record the first
 * error and return a default or false, so a stage checks ok() before it stores a record. Any error
 * discards the whole result, and read() logs it and returns null. Timelines keep times, values and
 * curves in parallel arrays that must stay the same length and order.
 */
#include "engine/skeleton/SkeletonJson.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <simdjson.h>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"

namespace zv::skeleton {
namespace {

namespace dom = simdjson::dom;

// Bounds well above any real rig; beyond them a file is corrupt, not big.
constexpr size_t kMaxBones = 10000;
constexpr size_t kMaxSlots = 10000;
// Applies to each timeline on its own, not to the animation as a whole.
constexpr size_t kMaxKeys = 100000;
constexpr size_t kMaxMeshVertices = 65535;  // triangle indices are 16-bit
// Limits how many bones may move one mesh vertex; readMesh() checks it before it uses the count.
constexpr int kMaxInfluences = 64;
// Also keeps conversions to int in range: 1e9 is below the largest 32-bit int, 2147483647, so a
// number that passed this limit can be cast.
constexpr double kMaxMagnitude = 1e9;
// In seconds. A timeline key beyond it is an error, while maxKeyTime() merely ignores such a time.
constexpr double kMaxTime = 1e6;

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Takes RRGGBB or RRGGBBAA in either letter case, and alpha stays 1 when only six digits are
// given. "ff8000" gives 1, 128 / 255, 0 and 1: the pair "80" is read as 8 * 16 + 0 = 128. Any
// other length or character gives nullopt.
std::optional<Color4F> parseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            value = value * 16 + digit;
        }
        channels[i / 2] = float(value) / 255.0f;
    }
    return Color4F{channels[0], channels[1], channels[2], channels[3]};
}

// The stable order of keys by time; empty when they already are in order.
std::vector<size_t> timeOrder(const std::vector<float>& times) {
    if (std::is_sorted(times.begin(), times.end())) return {};
    std::vector<size_t> order(times.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The result lists old positions in their new order: times {2, 0, 1} give {1, 2, 0}. The sort
    // is stable, so keys with equal times keep their order in the file.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    return order;
}

// Rearranges `stride` values per key into the given key order.
template <class T>
void permute(std::vector<T>& values, const std::vector<size_t>& order, size_t stride = 1) {
    // An empty order is timeOrder()'s sign that nothing has to move. An array whose size does not
    // match is left as it is, because indexing it by key would run past its end.
    if (order.empty() || values.size() != order.size() * stride) return;
    std::vector<T> sorted;
    sorted.reserve(values.size());
    // With order {1, 2, 0} and stride 2, the pairs A B C come out as B C A, each pair kept
    // together.
    for (const size_t key : order)
        for (size_t k = 0; k < stride; ++k) sorted.push_back(std::move(values[key * stride + k]));
    values = std::move(sorted);
}

}  // namespace

// The state of one read() call: the data being filled and the first error met. read() initializes
// the leading fields by position, so their order must match the braces there.
struct SkeletonJson::Loader {
    SkeletonData& data;
    // May be null; attachments are then read without region or texture.
    Atlas* atlas;
    float scale;
    std::string error;

    // A linked mesh whose geometry is still to be copied from its parent. The raw pointer holds
    // because the mesh is a heap object that its skin owns, and handing over the owning pointer
    // does not move it.
    struct PendingLink {
        MeshAttachment* mesh;
        int slot;
        std::string parentKey;
        std::string parentSkin;
    };
    std::vector<PendingLink> links;

    // Keeps the first message only, since later ones often follow from it. Returning false lets
    // callers write `return fail(...)`.
    bool fail(std::string reason) {
        if (error.empty()) error = std::move(reason);
        return false;
    }
    [[nodiscard]] bool ok() const { return error.empty(); }

    // Typed field access: absent gives the default; present with the wrong type or an absurd
    // value records an error.
    double number(dom::object o, std::string_view key, double fallback, const std::string& where) {
        dom::element e;
        if (o[key].get(e) != simdjson::SUCCESS) return fallback;
        double d = 0;
        if (e.get_double().get(d) != simdjson::SUCCESS) {
            fail(where + ": " + quote(key) + " is not a number");
            return fallback;
        }
        // JSON integers arrive here as doubles too. Checking the range before any narrowing means
        // later casts to float or int start from a bounded value.
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) {
            fail(where + ": " + quote(key) + " is out of range");
            return fallback;
        }
        return d;
    }
    float f(dom::object o, std::string_view key, float fallback, const std::string& where) {
        return float(number(o, key, fallback, where));
    }
    // A JSON null counts as absent. The returned view points into the parser's memory, which lasts
    // only as long as read(), so whatever is kept must be copied into a std::string.
    std::optional<std::string_view> string(dom::object o, std::string_view key, const std::string& where) {
        dom::element e;
        if (o[key].get(e) != simdjson::SUCCESS || e.is_null()) return std::nullopt;
        std::string_view s;
        if (e.get_string().get(s) != simdjson::SUCCESS) {
            fail(where + ": " + quote(key) + " is not a string");
            return std::nullopt;
        }
        return s;
    }
    std::optional<dom::object> object(dom::element e, const std::string& what) {
        dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            fail(what + " is not an object");
            return std::nullopt;
        }
        return o;
    }
    std::optional<dom::array> array(dom::element e, const std::string& what) {
        dom::array a;
        if (e.get_array().get(a) != simdjson::SUCCESS) {
            fail(what + " is not an array");
            return std::nullopt;
        }
        return a;
    }
    // nullopt means either absent or malformed; only the latter records an error, so callers tell
    // them apart with ok().
    std::optional<Color4F> color(dom::object o, std::string_view key, const std::string& where) {
        const auto s = string(o, key, where);
        if (!s) return std::nullopt;
        const auto c = parseHexColor(*s);
        if (!c) fail(where + ": bad colour " + quote(*s));
        return c;
    }
    // Reads an array of numbers; false (with an error) when anything is not a finite number.
    bool numbers(dom::object o, std::string_view key, std::vector<float>& out, const std::string& where) {
        // An absent field leaves `out` empty and still counts as success; callers check the sizes
        // themselves.
        out.clear();
        dom::element e;
        if (o[key].get(e) != simdjson::SUCCESS) return true;
        const auto a = array(e, where + ": " + quote(key));
        if (!a) return false;
        // Caps the memory set aside up front at 65535 * 8 = 524280 floats. A longer list is still
        // read and grows the vector as it goes.
        out.reserve(std::min<size_t>(a->size(), kMaxMeshVertices * 8));
        for (dom::element v : *a) {
            double d = 0;
            if (v.get_double().get(d) != simdjson::SUCCESS || !std::isfinite(d) || std::fabs(d) > kMaxMagnitude)
                return fail(where + ": " + quote(key) + " holds a bad number");
            out.push_back(float(d));
        }
        return true;
    }

    bool readSkeleton(dom::object root);
    bool readBones(dom::object root);
    bool readSlots(dom::object root);
    bool readEvents(dom::object root);
    bool readSkins(dom::object root);
    bool readSkin(std::string_view name, const dom::object* attachments);  // null: an empty skin
    std::unique_ptr<Attachment> readAttachment(dom::object o, std::string_view key, int slot, const std::string& where);
    bool readMesh(MeshAttachment& mesh, dom::object o, const std::string& where);
    bool resolveLinks();
    bool readAnimations(dom::object root);
    bool readAnimation(Animation& animation, dom::object o, const std::string& where);
    bool readKeyTimes(dom::array keys, std::vector<float>& times, const std::string& where);
    // Tools that export keys out of order still play them by time: such a timeline is sorted
    // (with a log line) rather than rejecting the whole skeleton.
    std::vector<size_t> sortedKeys(std::vector<float>& times, const std::string& where) {
        // `times` is sorted in place and the order is returned. The caller must apply that same
        // order to its values and curves, or they would pair with the wrong times. Call it once
        // per timeline: a second call finds sorted times and returns an empty order.
        std::vector<size_t> order = timeOrder(times);
        if (!order.empty()) {
            log("SKELETON: %s: %s: keys out of order; sorted by time", data.name().c_str(), where.c_str());
            permute(times, order);
        }
        return order;
    }
    bool readCurves(dom::array keys, std::vector<Curve>& curves, const std::string& where);
    bool readBoneTimeline(Animation& animation, int bone, std::string_view channel, dom::element keys,
                          const std::string& where);
    bool readDrawOrder(Animation& animation, dom::element keys, const std::string& where);
    bool readEventKeys(Animation& animation, dom::element keys, const std::string& where);
    float maxKeyTime(dom::element e, int depth);
};

// The whole block is optional, and without it the defaults in SkeletonData stand. Lengths are
// multiplied by the load scale; the frame rate is not.
bool SkeletonJson::Loader::readSkeleton(dom::object root) {
    dom::element e;
    if (root["skeleton"].get(e) != simdjson::SUCCESS) return true;
    const auto o = object(e, "\"skeleton\"");
    if (!o) return false;
    const std::string where = "skeleton";
    data.x = f(*o, "x", 0, where) * scale;
    data.y = f(*o, "y", 0, where) * scale;
    data.width = f(*o, "width", 0, where) * scale;
    data.height = f(*o, "height", 0, where) * scale;
    data.fps = f(*o, "fps", 30, where);
    if (const auto v = string(*o, "spine", where)) data.version = std::string(*v);
    return ok();
}

bool SkeletonJson::Loader::readBones(dom::object root) {
    dom::element e;
    if (root["bones"].get(e) != simdjson::SUCCESS) return fail("no bones");
    const auto bones = array(e, "\"bones\"");
    if (!bones) return false;
    if (bones->size() == 0) return fail("no bones");
    if (bones->size() > kMaxBones) return fail("too many bones");
    // One allocation for the whole list; the size was checked against kMaxBones first, so a huge
    // count is refused before memory is set aside.
    data.m_bones.reserve(bones->size());
    std::unordered_map<std::string_view, int> byName;  // views into the parsed document
    for (dom::element item : *bones) {
        // Errors name the bone by position until its name has been read.
        const std::string where = "bone " + std::to_string(data.m_bones.size());
        const auto o = object(item, where);
        if (!o) return false;
        BoneData bone;
        const auto name = string(*o, "name", where);
        if (!name || name->empty()) return fail(where + " has no name");
        bone.name = std::string(*name);
        const std::string named = "bone " + quote(bone.name);
        bone.index = int(data.m_bones.size());
        // The bone is entered before its parent is looked up, so a bone naming itself is found
        // under its own index and refused below.
        if (!byName.emplace(*name, bone.index).second) return fail(named + " is listed twice");
        // Only bones listed so far are in the map, so a parent must come before its children. This
        // gives each parent a smaller index than its child, which Skeleton relies on when it links
        // bones and updates them in one pass.
        if (const auto parent = string(*o, "parent", named)) {
            const auto it = byName.find(*parent);
            if (it == byName.end() || it->second == bone.index)
                return fail(named + " names unknown parent " + quote(*parent));
            bone.parent = it->second;
        }
        // Only lengths and positions take the load scale. Angles, shear and the scale factors are
        // independent of the unit.
        bone.length = f(*o, "length", 0, named) * scale;
        bone.x = f(*o, "x", 0, named) * scale;
        bone.y = f(*o, "y", 0, named) * scale;
        bone.rotation = f(*o, "rotation", 0, named);
        bone.scaleX = f(*o, "scaleX", 1, named);
        bone.scaleY = f(*o, "scaleY", 1, named);
        bone.shearX = f(*o, "shearX", 0, named);
        bone.shearY = f(*o, "shearY", 0, named);
        // The mode is accepted under either key, with "transform" winning when both are there.
        // Without one the bone keeps its default mode.
        auto mode = string(*o, "transform", named);
        if (!mode) mode = string(*o, "inherit", named);
        if (mode) {
            if (*mode == "normal") bone.transformMode = TransformMode::Normal;
            else if (*mode == "onlyTranslation") bone.transformMode = TransformMode::OnlyTranslation;
            else if (*mode == "noRotationOrReflection") bone.transformMode = TransformMode::NoRotationOrReflection;
            else if (*mode == "noScale") bone.transformMode = TransformMode::NoScale;
            else if (*mode == "noScaleOrReflection") bone.transformMode = TransformMode::NoScaleOrReflection;
            else return fail(named + ": unknown transform mode " + quote(*mode));
        }
        // The field helpers above only note an error and return a default, so this check stops a
        // half-read bone from being stored.
        if (!ok()) return false;
        data.m_bones.push_back(std::move(bone));
    }
    // Slots find their bones by name, so the index has to exist before readSlots() runs.
    data.buildIndex();
    return true;
}

// A skeleton without slots is valid. The order of the list is the setup draw order, and the index
// given here is the one that skins, timelines and draw order keys refer to.
bool SkeletonJson::Loader::readSlots(dom::object root) {
    dom::element e;
    if (root["slots"].get(e) != simdjson::SUCCESS) return true;
    const auto slots = array(e, "\"slots\"");
    if (!slots) return false;
    if (slots->size() > kMaxSlots) return fail("too many slots");
    std::unordered_map<std::string_view, int> byName;
    for (dom::element item : *slots) {
        const std::string where = "slot " + std::to_string(data.m_slots.size());
        const auto o = object(item, where);
        if (!o) return false;
        SlotData slot;
        const auto name = string(*o, "name", where);
        if (!name || name->empty()) return fail(where + " has no name");
        slot.name = std::string(*name);
        const std::string named = "slot " + quote(slot.name);
        slot.index = int(data.m_slots.size());
        // Names must be unique because skins and animations refer to a slot by name alone.
        if (!byName.emplace(*name, slot.index).second) return fail(named + " is listed twice");
        const auto bone = string(*o, "bone", named);
        if (!bone) return fail(named + " names no bone");
        slot.bone = data.findBoneIndex(*bone);
        if (slot.bone < 0) return fail(named + " names unknown bone " + quote(*bone));
        if (const auto c = color(*o, "color", named)) slot.color = *c;
        // The key is stored unchecked, since skins are read later. Skeleton looks it up when it
        // sets the setup pose and passes the slot null if there is no such attachment.
        if (const auto a = string(*o, "attachment", named)) slot.attachmentName = std::string(*a);
        if (const auto blend = string(*o, "blend", named)) {
            if (*blend == "normal") slot.blendMode = BlendMode::Normal;
            else if (*blend == "additive") slot.blendMode = BlendMode::Additive;
            else if (*blend == "multiply") slot.blendMode = BlendMode::Multiply;
            else if (*blend == "screen") slot.blendMode = BlendMode::Screen;
            else return fail(named + ": unknown blend mode " + quote(*blend));
        }
        if (!ok()) return false;
        data.m_slots.push_back(std::move(slot));
    }
    return true;
}

bool SkeletonJson::Loader::readEvents(dom::object root) {
    dom::element e;
    if (root["events"].get(e) != simdjson::SUCCESS) return true;
    const auto events = object(e, "\"events\"");
    if (!events) return false;
    for (dom::key_value_pair field : *events) {
        const std::string where = "event " + quote(field.key);
        const auto o = object(field.value, where);
        if (!o) return false;
        // Each event is a separate heap object, so the pointers that animation keys keep to it
        // hold while m_events grows.
        auto event = std::make_unique<EventData>();
        event->name = std::string(field.key);
        // The fraction is dropped toward zero, so 2.7 becomes 2.
        event->intValue = int(number(*o, "int", 0, where));
        event->floatValue = f(*o, "float", 0, where);
        if (const auto s = string(*o, "string", where)) event->stringValue = std::string(*s);
        if (const auto s = string(*o, "audio", where)) event->audioPath = std::string(*s);
        event->volume = f(*o, "volume", 1, where);
        event->balance = f(*o, "balance", 0, where);
        if (!ok()) return false;
        data.m_events.push_back(std::move(event));
    }
    return true;
}

// Accepts two layouts, told apart by whether "skins" is an array. Both end in readSkin() and then
// in resolveLinks().
bool SkeletonJson::Loader::readSkins(dom::object root) {
    dom::element e;
    if (root["skins"].get(e) != simdjson::SUCCESS) return true;
    dom::array skins;
    if (e.get_array().get(skins) == simdjson::SUCCESS) {
        for (dom::element item : skins) {
            const auto o = object(item, "skin");
            if (!o) return false;
            const auto name = string(*o, "name", "skin");
            if (!name || name->empty()) return fail("a skin has no name");
            dom::element attachments;
            // A skin without "attachments" is still created, only empty, so that it can be
            // selected by name.
            std::optional<dom::object> slots;
            if ((*o)["attachments"].get(attachments) == simdjson::SUCCESS) {
                slots = object(attachments, "skin " + quote(*name) + ": attachments");
                if (!slots) return false;
            }
            if (!readSkin(*name, slots ? &*slots : nullptr)) return false;
        }
        // Links wait until all skins are read, because a mesh may name a parent in a skin listed
        // further down.
        return resolveLinks();
    }
    // Older exports: an object keyed by skin name, slots directly inside.
    const auto byName = object(e, "\"skins\"");
    if (!byName) return false;
    for (dom::key_value_pair field : *byName) {
        const auto slots = object(field.value, "skin " + quote(field.key));
        if (!slots || !readSkin(field.key, &*slots)) return false;
    }
    return resolveLinks();
}

bool SkeletonJson::Loader::readSkin(std::string_view name, const dom::object* slots) {
    if (data.findSkin(name)) return fail("skin " + quote(name) + " is listed twice");
    auto skin = std::make_unique<Skin>(std::string(name));
    Skin& target = *skin;
    // The skin is stored first and filled through `target`, which stays valid because the vector
    // holds pointers. A failure halfway leaves a partial skin, but read() then drops the whole
    // data.
    data.m_skins.push_back(std::move(skin));
    if (!slots) return true;
    for (dom::key_value_pair slotField : *slots) {
        const std::string where = "skin " + quote(name) + ", slot " + quote(slotField.key);
        // Needs the slot index that read() builds just before the skins.
        const int slot = data.findSlotIndex(slotField.key);
        if (slot < 0) return fail("skin " + quote(name) + " names unknown slot " + quote(slotField.key));
        const auto entries = object(slotField.value, where);
        if (!entries) return false;
        for (dom::key_value_pair entry : *entries) {
            const std::string at = where + ", attachment " + quote(entry.key);
            // A second entry of the same name would replace the first while a linked mesh may
            // still point at it.
            if (target.getAttachment(slot, entry.key)) return fail(at + " is listed twice");
            const auto o = object(entry.value, at);
            if (!o) return false;
            auto attachment = readAttachment(*o, entry.key, slot, at);
            // A null attachment has two meanings: with an error recorded the load stops here, and
            // without one the type is simply not supported and the entry is skipped.
            if (!ok()) return false;
            if (attachment) target.addAttachment(slot, std::string(entry.key), std::move(attachment));
        }
    }
    return true;
}

std::unique_ptr<Attachment> SkeletonJson::Loader::readAttachment(dom::object o, std::string_view key, int slot,
                                                                 const std::string& where) {
    // Files may leave the type out, which means a plain region.
    const std::string_view type = string(o, "type", where).value_or("region");
    const bool linked = type == "linkedmesh";
    // These kinds are ignored without an error, so files that contain them still load. They get no
    // entry in the skin, and looking up their key gives null.
    if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping") return nullptr;
    if (type != "region" && type != "mesh" && !linked) {
        fail(where + ": unknown type " + quote(type));
        return nullptr;
    }
    std::unique_ptr<Attachment> result;
    if (type == "region") result = std::make_unique<RegionAttachment>();
    else result = std::make_unique<MeshAttachment>();
    Attachment& a = *result;
    // The name falls back to the skin key and the path to the name. An entry "arm" with neither
    // uses atlas region "arm"; with the name "arm-left" and no path it uses "arm-left".
    a.name = std::string(string(o, "name", where).value_or(key));
    a.path = std::string(string(o, "path", where).value_or(a.name));
    if (const auto c = color(o, "color", where)) a.color = *c;
    if (!ok()) return nullptr;
    // With an atlas, a missing region fails the load; without one, the lookup is skipped and the
    // attachment has no texture, so it is not drawn.
    if (atlas) {
        a.region = atlas->findRegion(a.path);
        if (!a.region) {
            fail(where + ": atlas has no region " + quote(a.path));
            return nullptr;
        }
        a.texture = atlas->textureOf(*a.region);
    }

    if (type == "region") {
        auto& r = static_cast<RegionAttachment&>(a);
        r.x = f(o, "x", 0, where) * scale;
        r.y = f(o, "y", 0, where) * scale;
        r.rotation = f(o, "rotation", 0, where);
        r.scaleX = f(o, "scaleX", 1, where);
        r.scaleY = f(o, "scaleY", 1, where);
        // Without a size the image's own original size stands in.
        const float fallbackW = a.region ? float(a.region->originalWidth) : 0.0f;
        const float fallbackH = a.region ? float(a.region->originalHeight) : 0.0f;
        // The scale applies to the fallback too: an image 64 wide with no stated width, loaded at
        // scale 0.5, becomes 32.
        r.width = f(o, "width", fallbackW, where) * scale;
        r.height = f(o, "height", fallbackH, where) * scale;
        if (!ok()) return nullptr;
        // Runs after the position, rotation, scale and size have all been set and checked.
        r.updateGeometry();
        return result;
    }
    auto& mesh = static_cast<MeshAttachment&>(a);
    if (linked) {
        const auto parent = string(o, "parent", where);
        if (!parent) {
            fail(where + ": linked mesh names no parent");
            return nullptr;
        }
        // The parent is looked for in the skin "default" unless another is named, not in the skin
        // that holds the link.
        const std::string skin(string(o, "skin", where).value_or("default"));
        // The mesh goes back to the skin without geometry; resolveLinks() fills it in. The link
        // records this mesh's own slot, so the parent must sit in the same slot.
        links.push_back({&mesh, slot, std::string(*parent), skin});
        return ok() ? std::move(result) : nullptr;
    }
    if (!readMesh(mesh, o, where)) return nullptr;
    return result;
}

bool SkeletonJson::Loader::readMesh(MeshAttachment& mesh, dom::object o, const std::string& where) {
    std::vector<float> raw, triangles;
    if (!numbers(o, "uvs", mesh.regionUVs, where) || !numbers(o, "vertices", raw, where) ||
        !numbers(o, "triangles", triangles, where))
        return false;
    if (mesh.regionUVs.size() % 2 != 0) return fail(where + ": odd number of uvs");
    if (mesh.regionUVs.size() / 2 > kMaxMeshVertices) return fail(where + ": too many vertices");
    // The uvs alone fix the vertex count, two numbers per vertex, and the other arrays are checked
    // against it.
    mesh.vertexCount = int(mesh.regionUVs.size() / 2);
    const int boneCount = int(data.m_bones.size());

    // The length tells the layouts apart. Four vertices have 8 uv numbers: 8 vertex numbers are
    // plain x, y pairs, while one influence per vertex takes 4 * 5 = 20 and is read as weighted.
    if (raw.size() == mesh.regionUVs.size()) {
        for (float& v : raw) v *= scale;
        mesh.vertices = std::move(raw);
    } else if (raw.size() > mesh.regionUVs.size()) {
        // Weighted: per vertex a count, then (bone, bindX, bindY, weight) per influence.
        size_t i = 0;
        for (int v = 0; v < mesh.vertexCount; ++v) {
            if (i >= raw.size()) return fail(where + ": weighted vertices end early");
            // Counts and bone indices share one float list with the coordinates, so each is cast
            // to int and compared with the original. A value such as 2.5 fails that test.
            const float countValue = raw[i++];
            const int count = int(countValue);
            if (float(count) != countValue || count < 0 || count > kMaxInfluences)
                return fail(where + ": bad influence count");
            // Checks for the four numbers of each influence before the loop reads them, so raw[i +
            // 3] stays inside the list.
            if (raw.size() - i < size_t(count) * 4) return fail(where + ": weighted vertices end early");
            mesh.bones.push_back(count);
            for (int k = 0; k < count; ++k) {
                const float boneValue = raw[i];
                const int bone = int(boneValue);
                if (float(bone) != boneValue || bone < 0 || bone >= boneCount)
                    return fail(where + ": weighted vertex names bone " + std::to_string(boneValue));
                // Bones and coordinates go to separate arrays. At scale 0.5, {2, 0, 10, 0, 0.75,
                // 1, -5, 0, 0.25} gives bones {2, 0, 1} and vertices {5, 0, 0.75, -2.5, 0, 0.25}:
                // the count leads in the one, and x, y, weight triples fill the other.
                mesh.bones.push_back(bone);
                mesh.vertices.push_back(raw[i + 1] * scale);
                mesh.vertices.push_back(raw[i + 2] * scale);
                // The weight is a share, not a length, so it is not scaled.
                mesh.vertices.push_back(raw[i + 3]);
                i += 4;
            }
        }
        // Leftover numbers mean that a count was wrong somewhere, so the vertices already read
        // cannot be relied on.
        if (i != raw.size()) return fail(where + ": weighted vertices have trailing numbers");
        // A weighted mesh with no influences at all is still weighted: keep one marker.
        if (mesh.bones.empty()) mesh.bones.push_back(0);
    } else {
        return fail(where + ": fewer vertices than uvs");
    }
    if (triangles.size() % 3 != 0) return fail(where + ": triangles is not a list of triples");
    mesh.triangles.reserve(triangles.size());
    for (float t : triangles) {
        // With at most 65535 vertices, the largest index allowed is 65534, which fits the 16-bit
        // list. Checking here means drawing can index the vertices without testing again.
        const int index = int(t);
        if (float(index) != t || index < 0 || index >= mesh.vertexCount)
            return fail(where + ": triangle index out of range");
        mesh.triangles.push_back(uint16_t(index));
    }
    // Out-of-range hull lengths are pulled into [0, vertexCount] and do not fail the load: with 4
    // vertices, 9 becomes 4.
    mesh.hullLength = std::clamp(int(number(o, "hull", 0, where)), 0, mesh.vertexCount);
    if (!ok()) return false;
    mesh.updateUVs();
    return true;
}

// Copies the parent's geometry into each waiting mesh. The mesh keeps its own name, path, colour
// and atlas region, so it can show another picture on the same shape.
bool SkeletonJson::Loader::resolveLinks() {
    for (const PendingLink& link : links) {
        const Skin* skin = data.findSkin(link.parentSkin);
        // An unknown skin and an unknown key both end as a null parent and give the same error.
        // The type test must come before the cast below.
        const Attachment* parent = skin ? skin->getAttachment(link.slot, link.parentKey) : nullptr;
        if (!parent || parent->type() != AttachmentType::Mesh)
            return fail("linked mesh " + quote(link.mesh->name) + " names unknown parent mesh " + quote(link.parentKey));
        const auto& p = static_cast<const MeshAttachment&>(*parent);
        if (p.regionUVs.empty() && p.vertexCount == 0 && !p.vertices.empty())
            return fail("linked mesh " + quote(link.mesh->name) + " links to another linked mesh");
        link.mesh->vertices = p.vertices;
        link.mesh->bones = p.bones;
        link.mesh->regionUVs = p.regionUVs;
        link.mesh->triangles = p.triangles;
        link.mesh->hullLength = p.hullLength;
        link.mesh->vertexCount = p.vertexCount;
        // The final uvs are worked out for this mesh and not copied, because its atlas region may
        // differ from the parent's.
        link.mesh->updateUVs();
    }
    // Empties the list so that the raw mesh pointers are not kept past their use.
    links.clear();
    return true;
}

// Checks that each key is an object and adds exactly one time for it. The timeline readers call
// this first, so their later passes over the same keys can count on finding objects.
bool SkeletonJson::Loader::readKeyTimes(dom::array keys, std::vector<float>& times, const std::string& where) {
    if (keys.size() > kMaxKeys) return fail(where + ": too many keys");
    times.reserve(keys.size());
    // Context strings are built only on failure: files hold many thousands of keys.
    auto at = [&] { return where + " key " + std::to_string(times.size()); };
    for (dom::element item : keys) {
        dom::object o;
        if (item.get_object().get(o) != simdjson::SUCCESS) return fail(at() + " is not an object");
        // A key without "time" is at 0.
        double t = 0;
        dom::element te;
        if (o["time"].get(te) == simdjson::SUCCESS && te.get_double().get(t) != simdjson::SUCCESS)
            return fail(at() + ": \"time\" is not a number");
        // Written as a negated range so that NaN, for which each comparison is false, is refused
        // as well.
        if (!(t >= 0 && t <= kMaxTime)) return fail(at() + ": time out of range");
        times.push_back(float(t));
    }
    return true;
}

// Adds one curve per key, linear when the key has none, so curves and times stay the same length.
bool SkeletonJson::Loader::readCurves(dom::array keys, std::vector<Curve>& curves, const std::string& where) {
    curves.reserve(keys.size());
    auto at = [&] { return where + " key " + std::to_string(curves.size()); };
    for (dom::element item : keys) {
        dom::object o;
        if (item.get_object().get(o) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
        Curve curve;
        dom::element c;
        if (o["curve"].get(c) == simdjson::SUCCESS) {
            std::string_view s;
            double cx1 = 0;
            dom::array list;
            // A curve may be a name, a list of four numbers, or a single number with the rest in
            // "c2", "c3" and "c4". The type of the value decides which.
            if (c.get_string().get(s) == simdjson::SUCCESS) {
                if (s == "stepped") curve.type = Curve::Type::Stepped;
                else if (s != "linear") return fail(at() + ": unknown curve " + quote(s));
            } else if (c.get_double().get(cx1) == simdjson::SUCCESS) {
                if (!std::isfinite(cx1)) return fail(at() + ": bad curve");
                // Parts left out default to 0, 1 and 1: "curve" 0.25 with only "c3" 0.75 gives the
                // control points (0.25, 0) and (0.75, 1).
                curve = Curve::bezier(float(cx1), f(o, "c2", 0, where), f(o, "c3", 1, where), f(o, "c4", 1, where));
            } else if (c.get_array().get(list) == simdjson::SUCCESS && list.size() == 4) {
                float v[4];
                size_t n = 0;
                for (dom::element x : list) {
                    double d = 0;
                    if (x.get_double().get(d) != simdjson::SUCCESS || !std::isfinite(d) || std::fabs(d) > kMaxMagnitude)
                        return fail(at() + ": bad curve");
                    v[n++] = float(d);
                }
                curve = Curve::bezier(v[0], v[1], v[2], v[3]);
            } else {
                // Lists of any length other than four end here as well, so the loop above fills v
                // exactly.
                return fail(at() + ": unsupported curve");
            }
        }
        if (!ok()) return false;
        curves.push_back(curve);
    }
    return true;
}

bool SkeletonJson::Loader::readBoneTimeline(Animation& animation, int bone, std::string_view channel,
                                            dom::element keysElement, const std::string& where) {
    BoneTimeline tl;
    tl.bone = bone;
    // Only translations are lengths and take the load scale. An axis left out means no change:
    // {"x": 2} reads as (2, 1) for scale, but as (1, 0) for translate at a load scale of 0.5.
    float fallback = 0, valueScale = 1;
    if (channel == "rotate") tl.channel = BoneChannel::Rotate;
    else if (channel == "translate") { tl.channel = BoneChannel::Translate; valueScale = scale; }
    else if (channel == "scale") { tl.channel = BoneChannel::Scale; fallback = 1; }
    else if (channel == "shear") tl.channel = BoneChannel::Shear;
    else return fail(where + ": unknown timeline " + quote(channel));
    const auto keys = array(keysElement, where);
    if (!keys || !readKeyTimes(*keys, tl.times, where) || !readCurves(*keys, tl.curves, where)) return false;
    // An empty key list is accepted but adds no timeline.
    if (tl.times.empty()) return true;
    for (dom::element item : *keys) {
        dom::object o;
        if (item.get_object().get(o) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
        if (tl.channel == BoneChannel::Rotate) {
            // 4.x exports name the angle "value".
            dom::element probe;
            const bool hasAngle = o["angle"].get(probe) == simdjson::SUCCESS;
            tl.values.push_back(f(o, hasAngle ? "angle" : "value", 0, where));
        } else {
            tl.values.push_back(f(o, "x", fallback, where) * valueScale);
            tl.values.push_back(f(o, "y", fallback, where) * valueScale);
        }
    }
    if (!ok()) return false;
    // One order serves both arrays. Rotation has one value per key and the other channels have
    // two, hence the stride.
    const std::vector<size_t> order = sortedKeys(tl.times, where);
    permute(tl.values, order, tl.channel == BoneChannel::Rotate ? 1 : 2);
    permute(tl.curves, order);
    animation.boneTimelines.push_back(std::move(tl));
    return true;
}

// Turns each key's list of moved slots into a full order, where order[i] is the setup index of the
// slot drawn at place i. With four slots and slot 0 moved by 2, place 2 gets slot 0 and the others
// close up in sequence: {1, 2, 0, 3}.
bool SkeletonJson::Loader::readDrawOrder(Animation& animation, dom::element keysElement, const std::string& where) {
    const auto keys = array(keysElement, where);
    if (!keys) return false;
    DrawOrderTimeline tl;
    if (!readKeyTimes(*keys, tl.times, where)) return false;
    const int slotCount = int(data.m_slots.size());
    for (dom::element item : *keys) {
        dom::object o;
        if (item.get_object().get(o) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
        const std::string at = where + " key " + std::to_string(tl.orders.size());
        std::vector<int> order;
        dom::element offsetsElement;
        // A key without "offsets" stores an empty order, so `orders` still has one entry per key.
        if (o["offsets"].get(offsetsElement) == simdjson::SUCCESS) {
            const auto offsets = array(offsetsElement, at + ": offsets");
            if (!offsets) return false;
            // -1 marks a place that no moved slot has taken yet.
            order.assign(size_t(slotCount), -1);
            std::vector<int> unchanged;
            int original = 0;
            for (dom::element offsetItem : *offsets) {
                const auto entry = object(offsetItem, at + ": offset");
                if (!entry) return false;
                const auto slotName = string(*entry, "slot", at);
                const int slot = slotName ? data.findSlotIndex(*slotName) : -1;
                if (slot < 0) return fail(at + ": unknown slot " + quote(slotName.value_or("")));
                // Offsets come in setup slot order; anything else would walk past the end.
                if (slot < original) return fail(at + ": offsets out of slot order");
                while (original != slot) unchanged.push_back(original++);
                const double offset = number(*entry, "offset", 0, at);
                if (!ok()) return false;
                // Added as doubles so that a large offset is compared with the limits before it
                // becomes an index.
                const double target = double(original) + offset;
                // Two slots moved to the same place are refused too. This also keeps the number of
                // free places equal to the number of unmoved slots, which the filling loop below
                // depends on.
                if (target < 0 || target >= slotCount || order[size_t(target)] != -1)
                    return fail(at + ": offset moves slot " + quote(*slotName) + " out of the order");
                order[size_t(target)] = original++;
            }
            while (original < slotCount) unchanged.push_back(original++);
            // Runs from the last place down because the unmoved slots are taken from the back of
            // their list, which keeps them in setup order.
            for (int i = slotCount - 1; i >= 0; --i)
                if (order[size_t(i)] == -1) {
                    order[size_t(i)] = unchanged.back();
                    unchanged.pop_back();
                }
        }
        tl.orders.push_back(std::move(order));
    }
    permute(tl.orders, sortedKeys(tl.times, where));
    if (!tl.times.empty()) animation.drawOrderTimeline = std::move(tl);
    return true;
}

bool SkeletonJson::Loader::readEventKeys(Animation& animation, dom::element keysElement, const std::string& where) {
    const auto keys = array(keysElement, where);
    if (!keys) return false;
    std::vector<float> times;
    if (!readKeyTimes(*keys, times, where)) return false;
    std::vector<float> ordered = times;  // the events themselves are sorted with the animation's
    (void)sortedKeys(ordered, where);
    size_t i = 0;
    for (dom::element item : *keys) {
        dom::object o;
        if (item.get_object().get(o) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
        const std::string at = where + " key " + std::to_string(i);
        const auto name = string(o, "name", at);
        // Points into the data's own event list, which is complete before animations are read.
        const EventData* ed = name ? data.findEvent(*name) : nullptr;
        if (!ed) return fail(at + ": unknown event " + quote(name.value_or("")));
        Event e;
        e.data = ed;
        // Uses the times in file order, since the loop walks the keys that way; the sorted copy
        // above would pair events with the wrong times.
        e.time = times[i++];
        // A field left out of the key takes the value declared for the event: with a declared int
        // of 5, a key without "int" fires with 5.
        e.intValue = int(number(o, "int", ed->intValue, at));
        e.floatValue = f(o, "float", ed->floatValue, at);
        e.stringValue = std::string(string(o, "string", at).value_or(ed->stringValue));
        e.volume = f(o, "volume", ed->volume, at);
        e.balance = f(o, "balance", ed->balance, at);
        if (!ok()) return false;
        animation.events.push_back(std::move(e));
    }
    return true;
}

// Finds the largest valid "time" anywhere in a section without knowing its layout: {"a": [{"time":
// 1.5}, {"time": 2}]} gives 2. Malformed or out-of-range times are passed over without an error.
float SkeletonJson::Loader::maxKeyTime(dom::element e, int depth) {
    // Timelines this runtime does not apply still count towards the duration.
    float best = 0;
    // Limits the recursion: values nested more than six levels below the section add nothing.
    if (depth > 6) return best;
    dom::array a;
    dom::object o;
    if (e.get_array().get(a) == simdjson::SUCCESS) {
        for (dom::element item : a) best = std::max(best, maxKeyTime(item, depth + 1));
    } else if (e.get_object().get(o) == simdjson::SUCCESS) {
        double t = 0;
        dom::element te;
        if (o["time"].get(te) == simdjson::SUCCESS && te.get_double().get(t) == simdjson::SUCCESS &&
            std::isfinite(t) && t >= 0 && t <= kMaxTime)
            best = float(t);
        for (dom::key_value_pair field : o) best = std::max(best, maxKeyTime(field.value, depth + 1));
    }
    return best;
}

bool SkeletonJson::Loader::readAnimation(Animation& animation, dom::object o, const std::string& where) {
    // The latest key among sections that are not applied, handed to computeDuration() so that they
    // can still lengthen the animation.
    float skippedEnd = 0;
    for (dom::key_value_pair section : o) {
        const std::string_view kind = section.key;
        if (kind == "bones") {
            const auto bones = object(section.value, where + ": bones");
            if (!bones) return false;
            for (dom::key_value_pair boneField : *bones) {
                // Timelines store the bone's index, so the name is looked up once here and an
                // unknown one fails the load.
                const int bone = data.findBoneIndex(boneField.key);
                if (bone < 0) return fail(where + " names unknown bone " + quote(boneField.key));
                const auto channels = object(boneField.value, where + ", bone " + quote(boneField.key));
                if (!channels) return false;
                for (dom::key_value_pair channel : *channels)
                    if (!readBoneTimeline(animation, bone, channel.key, channel.value,
                                          where + ", bone " + quote(boneField.key) + " " + std::string(channel.key)))
                        return false;
            }
        } else if (kind == "slots") {
            const auto slots = object(section.value, where + ": slots");
            if (!slots) return false;
            for (dom::key_value_pair slotField : *slots) {
                const int slot = data.findSlotIndex(slotField.key);
                if (slot < 0) return fail(where + " names unknown slot " + quote(slotField.key));
                const auto timelines = object(slotField.value, where + ", slot " + quote(slotField.key));
                if (!timelines) return false;
                for (dom::key_value_pair timeline : *timelines) {
                    const std::string at = where + ", slot " + quote(slotField.key) + " " + std::string(timeline.key);
                    const auto keys = array(timeline.value, at);
                    if (!keys) return false;
                    if (timeline.key == "attachment") {
                        AttachmentTimeline tl;
                        tl.slot = slot;
                        if (!readKeyTimes(*keys, tl.times, at)) return false;
                        for (dom::element item : *keys) {
                            dom::object key;
                            if (item.get_object().get(key) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
                            const auto name = string(key, "name", at);
                            // An absent or null name is kept as nullopt, which stays distinct from
                            // an empty string and keeps one entry per key.
                            tl.names.push_back(name ? std::optional<std::string>(std::string(*name)) : std::nullopt);
                        }
                        if (!ok()) return false;
                        permute(tl.names, sortedKeys(tl.times, at));
                        if (!tl.times.empty()) animation.attachmentTimelines.push_back(std::move(tl));
                    } else if (timeline.key == "color" || timeline.key == "twoColor") {
                        ColorTimeline tl;
                        tl.slot = slot;
                        if (!readKeyTimes(*keys, tl.times, at) || !readCurves(*keys, tl.curves, at)) return false;
                        // For "twoColor" only the light colour is read; the timeline is then
                        // treated like a plain colour one.
                        const std::string_view field = timeline.key == "color" ? "color" : "light";
                        for (dom::element item : *keys) {
                            dom::object key;
                            if (item.get_object().get(key) != simdjson::SUCCESS) continue;  // checked by readKeyTimes
                            const auto c = color(key, field, at);
                            if (!ok()) return false;
                            // Unlike most fields, the colour has no default here: a key without
                            // one fails the load.
                            if (!c) return fail(at + ": key without " + std::string(field));
                            tl.colors.push_back(*c);
                        }
                        // Kept in a variable because two arrays need it; sortedKeys() gives the
                        // order only on its first call.
                        const std::vector<size_t> order = sortedKeys(tl.times, at);
                        permute(tl.colors, order);
                        permute(tl.curves, order);
                        if (!tl.times.empty()) animation.colorTimelines.push_back(std::move(tl));
                    } else {
                        return fail(at + ": unknown slot timeline");
                    }
                }
            }
        } else if (kind == "drawOrder" || kind == "draworder") {
            if (!readDrawOrder(animation, section.value, where + " draw order")) return false;
        } else if (kind == "events") {
            if (!readEventKeys(animation, section.value, where + " events")) return false;
        } else {
            // deform, ik, transform, path: not applied, but their keys set the duration.
            skippedEnd = std::max(skippedEnd, maxKeyTime(section.value, 0));
        }
    }
    // Sorted after all sections are read. Events with equal times keep their file order.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Comes last, when the timelines and events are all in place.
    animation.computeDuration(skippedEnd);
    return true;
}

bool SkeletonJson::Loader::readAnimations(dom::object root) {
    dom::element e;
    if (root["animations"].get(e) != simdjson::SUCCESS) return true;
    const auto animations = object(e, "\"animations\"");
    if (!animations) return false;
    for (dom::key_value_pair field : *animations) {
        const std::string where = "animation " + quote(field.key);
        const auto o = object(field.value, where);
        if (!o) return false;
        Animation animation{std::string(field.key)};
        if (!readAnimation(animation, *o, where)) return false;
        // Appending can move animations already stored, so read() builds the name index only after
        // the last one.
        data.m_animations.push_back(std::move(animation));
    }
    return true;
}

Ref<SkeletonData> SkeletonJson::read(std::string_view json, const std::string& fileName) {
    m_error.clear();
    // The new object's first reference is taken over without adding one, so an early return frees
    // the data.
    Ref<SkeletonData> data = Ref<SkeletonData>::adopt(new SkeletonData());
    data->m_name = fileName;
    // The data holds the atlas because its attachments point at regions inside it.
    data->m_atlas = m_atlas;
    Loader loader{*data, m_atlas.get(), m_scale, {}, {}};

    // Elements and string views used by the loader refer to the parser's memory, so it has to
    // outlive every stage.
    simdjson::dom::parser parser;
    dom::element doc;
    dom::object root;
    // simdjson may read a little past the end of its input, so the text is copied into a buffer
    // with the padding it requires.
    const simdjson::padded_string padded(json);
    if (const auto err = parser.parse(padded).get(doc); err != simdjson::SUCCESS) {
        loader.fail(std::string("malformed JSON (") + simdjson::error_message(err) + ")");
    } else if (doc.get_object().get(root) != simdjson::SUCCESS) {
        loader.fail("top level is not an object");
    } else if (!std::isfinite(m_scale) || m_scale == 0.0f) {
        loader.fail("bad scale");
    } else {
        // Each stage relies on the ones before it, and && stops at the first that fails. The
        // reason is already in loader.error, so the stages' results need no further handling.
        if (loader.readSkeleton(root) && loader.readBones(root) && loader.readSlots(root) && loader.readEvents(root)) {
            data->buildIndex();  // skins and animations look bones and slots up by name
            (void)(loader.readSkins(root) && loader.readAnimations(root));
        }
    }
    if (!loader.ok()) {
        m_error = loader.error;
        log("SKELETON: %s: %s", fileName.c_str(), m_error.c_str());
        return {};
    }
    // Adds the animations and the default skin, which were not there at the earlier calls.
    data->buildIndex();
    return data;
}

// A file that cannot be read sets m_error and returns null just as a parse failure does, so
// callers need only one check.
Ref<SkeletonData> SkeletonJson::readFile(const std::string& fileName) {
    const auto text = FileUtils::instance().getString(fileName);
    if (!text) {
        m_error = "file not found";
        log("SKELETON: %s: %s", fileName.c_str(), m_error.c_str());
        return {};
    }
    return read(*text, fileName);
}

}  // namespace zv::skeleton
