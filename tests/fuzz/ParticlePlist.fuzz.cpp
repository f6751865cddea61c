// Particle property lists with embedded pictures (base64, gzip or zlib, PNG or TIFF): a file
// loads or is refused, and what loads runs for a second of frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Random.hpp"
#include "engine/particles/ParticleConfig.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTexture.hpp"
#include "engine/particles/PropertyList.hpp"
#include "engine/render/Texture.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    zv::fuzz::OneInput input;
    zv::Random::seed(1);
    const std::string xml(reinterpret_cast<const char*>(bytes), size);
    const std::optional<zv::PropertyList> plist = zv::PropertyList::parse(xml, "fuzz.plist");
    if (!plist) return 0;
    const zv::ParticleConfig config = zv::ParticleConfig::fromPropertyList(*plist, "fuzz.plist");
    zv::Ref<zv::Texture> texture =
        config.textureImageData.empty() ? nullptr : zv::decodeEmbeddedTexture(config.textureImageData, "fuzz.plist");
    zv::Ref<zv::ParticleSystem> system = zv::ParticleSystem::createWithConfig(config, texture.get());
    for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60.0f);
    return 0;
}
