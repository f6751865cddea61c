/*
 * Turns the picture a particle config refers to into a Texture, trying an image file first and the
 * bytes embedded in the plist second. Embedded data passes through base64, an optional gzip or
 * zlib layer, and then the PNG or TIFF decoder; a stage that fails ends the attempt with null. A
 * decoded embedded picture goes into TextureCache under a key built from the plist path, so a
 * later load finds it there before decoding. The loader returns null rather than the soft dot,
 * which is built separately on first request.
 */
#include "engine/particles/ParticleTexture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/Base64.hpp"
#include "engine/particles/Gzip.hpp"
#include "engine/particles/ParticleConfig.hpp"
#include "engine/particles/TiffDecoder.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"

namespace zv {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "fx/star.plist" gives "fx/",
// and "star.plist" gives an empty prefix.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isPng(const std::vector<uint8_t>& d) {
    return d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G';
}

}  // namespace

Texture* decodeEmbeddedTexture(const std::string& base64, const std::string& name) {
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(base64);
    if (!bytes || bytes->empty()) {
        log("PARTICLE: %s: textureImageData is not base64", name.c_str());
        return nullptr;
    }
    if (isGzip(*bytes) || isZlib(*bytes)) {
        // Noted before the bytes are replaced, because after a failed inflate there is nothing
        // left to tell the two formats apart for the log.
        const bool gzip = isGzip(*bytes);
        bytes = inflateGzip(*bytes);
        if (!bytes) {
            log("PARTICLE: %s: textureImageData is damaged %s", name.c_str(), gzip ? "gzip" : "zlib");
            return nullptr;
        }
    }
    std::optional<Image> image;
    // The leading bytes alone choose the decoder, since embedded data carries no reliable file
    // type.
    if (isPng(*bytes)) image = decodePng(*bytes, name);
    else if (isTiff(bytes->data(), bytes->size())) image = decodeTiff(bytes->data(), bytes->size(), name);
    else log("PARTICLE: %s: textureImageData is neither PNG nor TIFF", name.c_str());
    if (!image) return nullptr;
    return Texture::createWithPixels(image->width, image->height, std::move(image->pixels), name + "#embedded");
}

Texture* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath) {
    const FileUtils& files = FileUtils::instance();
    if (!config.textureFileName.empty()) {
        const std::string beside = directoryOf(plistPath) + config.textureFileName;
        for (const std::string& candidate : {beside, config.textureFileName}) {
            if (!files.isFileExist(candidate)) continue;
            // A file that exists but does not load falls through to the next candidate, and after
            // that to the embedded data.
            if (Texture* texture = TextureCache::instance().addImage(candidate)) return texture;
        }
    }
    if (!config.textureImageData.empty()) {
        // Shared by key so a celebration re-created many times decodes its picture once.
        const std::string key = plistPath + "#embedded";
        if (Texture* cached = TextureCache::instance().getTextureForKey(key)) return cached;
        if (Texture* texture = decodeEmbeddedTexture(config.textureImageData, plistPath)) {
            // Only a successful decode is stored, so a failed one is tried again on the next call.
            TextureCache::instance().addTexture(key, texture);
            return texture;
        }
    }
    log("PARTICLE: %s: no usable texture (\"%s\"); drawing soft dots", plistPath.c_str(),
        config.textureFileName.c_str());
    return nullptr;
}

Texture* defaultParticleTexture() {
    // The static Ref holds the dot between calls, so its pixels are computed once.
    static Ref<Texture> dot;
    if (!dot) {
        constexpr int kSize = 32;
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Maps pixel centres to -1..1, symmetric about the middle: x = 0 gives -0.96875
                // and x = 31 gives 0.96875.
                const float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f, dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
                // Falls from 1 at the centre to 0 at the rim; corners lie about 1.37 away, so the
                // clamp stops them going negative.
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Squaring softens the edge: halfway out, a = 0.5 gives 0.25 * 255, rounded to 64.
                const auto v = static_cast<uint8_t>(std::lround(a * a * 255.0f));
                std::fill_n(&pixels[(size_t(y) * kSize + x) * 4], 4, v);  // premultiplied white
            }
        }
        dot = Texture::createWithPixels(kSize, kSize, std::move(pixels), "particle:dot");
    }
    return dot.get();
}

}  // namespace zv
