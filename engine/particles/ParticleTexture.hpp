#pragma once
// Finding or decoding the picture a particle file names.
#include <string>

namespace zv {

class Texture;
struct ParticleConfig;

/// The file's texture: `textureFileName` beside the plist, then through the search paths;
/// else the embedded `textureImageData`; else null (logged). Cached textures are shared.
[[nodiscard]] Texture* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath);

/// Decodes embedded picture data: base64, then gzip when it starts 1F 8B, then PNG or
/// uncompressed TIFF. An autoreleased texture, or null with one log line naming `nameForLog`.
[[nodiscard]] Texture* decodeEmbeddedTexture(const std::string& base64, const std::string& nameForLog);

/// A soft white dot, for systems whose file names no usable picture.
[[nodiscard]] Texture* defaultParticleTexture();

}  // namespace zv
