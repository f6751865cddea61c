// skeleton-inspect info JSON ATLAS
//     Prints bones, slots, skins, events, animations (with durations) and atlas pages as JSON.
// skeleton-inspect render JSON ATLAS ANIMATION TIME OUT.png [--size WxH]
//     Renders the pose at TIME seconds of ANIMATION ("-" for the setup pose), fitted into the
//     picture (default 512x512), to a PNG with transparency.
// Exit status: 0 done, 1 the files do not load (the log line says why), 2 bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/SkeletonJson.hpp"

namespace {

using namespace zv;
using namespace zv::skeleton;

// Loads a skeleton with its atlas and either describes it as JSON on standard output or draws one
// pose of it into a PNG. main calls run, which checks the arguments and picks info or render; both
// get their data from load and turn an empty result into status 1. render poses the skeleton,
// measures the resulting draw commands, then draws them through a view fitted to those bounds.
// Each function's return value travels up unchanged as the exit status, after main has released
// pooled objects and textures.
int usage() {
    std::fprintf(stderr,
                 "usage: skeleton-inspect info JSON ATLAS\n"
                 "       skeleton-inspect render JSON ATLAS ANIMATION TIME OUT.png [--size WxH]\n");
    return 2;
}

// Normal leaves the switch and shares the final return, which also answers for a value outside the
// listed modes.
const char* blendName(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return "additive";
    case BlendMode::Multiply: return "multiply";
    case BlendMode::Screen: return "screen";
    case BlendMode::Normal: break;
    }
    return "normal";
}

// Gives eight hex digits in the order red, green, blue, alpha; the ninth char of the buffer is the
// terminator. For example (1, 0.5, 0, 1) becomes "ff8000ff", as 0.5 * 255 + 0.5 = 128 = 0x80.
std::string hexColor(const Color4F& c) {
    char buf[9];
    // Clamping comes first: a negative float has no defined conversion to unsigned, and a value
    // above 255 would need a third digit and push alpha out of the buffer.
    auto byte = [](float v) { return unsigned(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

Ref<SkeletonData> load(const std::string& json, const std::string& atlasFile) {
    // Absolute paths so that page pictures are found beside the atlas, whatever the search paths.
    const std::string atlasPath = std::filesystem::absolute(atlasFile).lexically_normal().string();
    const std::string jsonPath = std::filesystem::absolute(json).lexically_normal().string();
    // The atlas is loaded first because the reader is constructed on it. If it fails, the JSON is
    // not read and the caller gets an empty Ref.
    Ref<Atlas> atlas = Atlas::loadFile(atlasPath);
    if (!atlas) return {};
    SkeletonJson reader(atlas.get());
    return reader.readFile(jsonPath);
}

int info(const std::string& json, const std::string& atlasFile) {
    Ref<SkeletonData> data = load(json, atlasFile);
    if (!data) return 1;
    nlohmann::ordered_json out;
    out["skeleton"] = std::filesystem::path(json).filename().string();
    out["version"] = data->version;
    out["width"] = data->width;
    out["height"] = data->height;
    // ordered_json keeps its keys in a vector, so adding a key can move the values already there.
    // This reference, like those for slots, skins and the rest, must not be used once the next key
    // is added to out.
    auto& bones = out["bones"] = nlohmann::ordered_json::array();
    for (const BoneData& b : data->bones()) {
        // Parents are stored as indices into the same bone list; a negative one marks a root,
        // printed as null.
        bones.push_back({{"name", b.name},
                         {"parent", b.parent >= 0 ? nlohmann::ordered_json(data->bones()[size_t(b.parent)].name) : nullptr},
                         {"length", b.length}, {"x", b.x}, {"y", b.y}, {"rotation", b.rotation},
                         {"scaleX", b.scaleX}, {"scaleY", b.scaleY}});
    }
    auto& slots = out["slots"] = nlohmann::ordered_json::array();
    for (const SlotData& s : data->slots()) {
        slots.push_back({{"name", s.name}, {"bone", data->bones()[size_t(s.bone)].name},
                         {"attachment", s.attachmentName.empty() ? nullptr : nlohmann::ordered_json(s.attachmentName)},
                         {"color", hexColor(s.color)}, {"blend", blendName(s.blendMode)}});
    }
    auto& skins = out["skins"] = nlohmann::ordered_json::array();
    for (const auto& skin : data->skins()) {
        auto attachments = nlohmann::ordered_json::array();
        // The skin's slot numbers are the indices of data->slots(), which is how an entry gets its
        // slot name.
        for (size_t slot = 0; slot < skin->slotCount(); ++slot) {
            for (const Skin::Entry& e : skin->entriesOf(int(slot))) {
                // Any attachment that is not a mesh is reported as "region". The entry's key and
                // the attachment's path are printed separately, as they are held separately.
                attachments.push_back({{"slot", data->slots()[slot].name}, {"name", e.key},
                                       {"type", e.attachment->type() == AttachmentType::Mesh ? "mesh" : "region"},
                                       {"path", e.attachment->path}});
            }
        }
        skins.push_back({{"name", skin->name()}, {"attachments", attachments}});
    }
    auto& events = out["events"] = nlohmann::ordered_json::array();
    for (const auto& e : data->events()) events.push_back(e->name);
    auto& animations = out["animations"] = nlohmann::ordered_json::array();
    for (const Animation& a : data->animations()) animations.push_back({{"name", a.name()}, {"duration", a.duration()}});
    auto& pages = out["atlas"]["pages"] = nlohmann::ordered_json::array();
    for (const AtlasPage& p : data->atlas()->pages())
        pages.push_back({{"name", p.name}, {"width", p.width}, {"height", p.height}, {"loaded", bool(p.texture)}});
    out["atlas"]["regions"] = data->atlas()->regions().size();
    std::cout << out.dump(2) << "\n";
    return 0;
}

int render(const std::string& json, const std::string& atlasFile, const std::string& animation, float time,
           const std::string& outFile, int width, int height) {
    Ref<SkeletonData> data = load(json, atlasFile);
    if (!data) return 1;
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    if (animation != "-") {
        // Checked before playing, so a misspelt name ends with status 1 rather than a picture of
        // some other pose.
        if (!node->findAnimation(animation)) {
            log("SKELETON: %s: no animation \"%s\"", json.c_str(), animation.c_str());
            return 1;
        }
        node->setAnimation(0, animation, false);
    }
    node->update(time);  // a one-shot holds its last frame past its end

    std::vector<DrawCommand> commands;
    // With the identity as parent transform the vertices stay in the skeleton's own units, which
    // the bounds below need.
    node->buildDrawCommands(commands, Mat4::identity());
    // The limits start inverted, so the first vertex replaces all four.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const DrawCommand& c : commands)
        for (const Vertex& v : c.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    // With nothing to draw the inverted limits would remain; a 1 x 1 box keeps the arithmetic
    // finite.
    if (commands.empty()) minX = minY = 0, maxX = maxY = 1;
    // Fit the figure with a 5 % margin, y up in the skeleton, y down in the picture.
    const float margin = 0.05f;
    // The floor keeps a figure with no width or height from causing a division by zero.
    const float spanX = std::max(maxX - minX, 1e-3f), spanY = std::max(maxY - minY, 1e-3f);
    // The smaller ratio fits both directions without distortion. A 200 x 100 figure in 512 x 512
    // gets min(460.8 / 200, 460.8 / 100) = 2.304, with offX 25.6 and offY 140.8.
    const float s = std::min(float(width) * (1 - 2 * margin) / spanX, float(height) * (1 - 2 * margin) / spanY);
    const float offX = (float(width) - spanX * s) / 2, offY = (float(height) - spanY * s) / 2;
    // Applied right to left: the lower left corner moves to the origin, is scaled with y flipped,
    // then shifted into place. In the same example minY lands at 512 - 140.8 = 371.2 and maxY at
    // 140.8.
    const Mat4 view = Mat4::translation(offX, float(height) - offY, 0) * Mat4::scaling(s, -s, 1) *
                      Mat4::translation(-minX, -minY, 0);

    Renderer renderer;
    renderer.setViewProjection(view);
    renderer.beginFrame();
    // Moves the commands out, so the bounds had to be taken before this.
    for (DrawCommand& c : commands) renderer.submit(std::move(c));
    Framebuffer target(width, height);
    target.clear(Color4B(0, 0, 0, 0));
    renderer.render(target);
    const std::vector<uint8_t> png = encodePng(width, height, target.pixels.data(), true);
    std::ofstream file(outFile, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A stream that failed to open stays failed through the write, so this one check covers that
    // and an empty encoding.
    if (png.empty() || !file) {
        std::fprintf(stderr, "skeleton-inspect: cannot write %s\n", outFile.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

static int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "info" && argc == 4) return info(argv[2], argv[3]);
    if (command == "render" && (argc == 7 || argc == 9)) {
        char* end = nullptr;
        const float time = std::strtof(argv[5], &end);
        // *end rejects trailing text such as "1.5s". The negated comparison also rejects NaN,
        // which a plain time < 0 would let through, and the upper limit rejects infinity.
        if (!end || *end || !(time >= 0.0f) || time > 1e6f) return usage();
        int width = 512, height = 512;
        if (argc == 9) {
            // Both numbers must be read before they are compared; the limits hold each side to
            // 1..8192 before a framebuffer is made from them.
            if (std::string(argv[7]) != "--size" || std::sscanf(argv[8], "%dx%d", &width, &height) != 2 || width < 1 ||
                height < 1 || width > 8192 || height > 8192)
                return usage();
        }
        return render(argv[2], argv[3], argv[4], time, argv[6], width, height);
    }
    return usage();
}

int main(int argc, char** argv) {
    // Keeping the work in run means its local Refs are gone and every early return has come back
    // here before the cleanup starts.
    const int status = run(argc, argv);
    // Textures are released through the frame's autorelease pool, and this tool runs no frame.
    zv::AutoreleasePool::current().drain();
    zv::TextureCache::instance().removeAllTextures();
    return status;
}
