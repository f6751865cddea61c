#pragma once
// A picture in memory: 8-bit RGBA, premultiplied alpha, rows top to bottom.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/math/Size.hpp"

namespace zv {

class Texture : public RefCounted {
public:
    /// A texture over premultiplied RGBA pixels (width * height * 4 bytes, top row first).
    /// Returns an autoreleased texture, or null when the sizes do not match.
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba,
                                     std::string name = {});

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /// Size in design units (one texel per unit).
    [[nodiscard]] Size getContentSize() const { return {float(m_width), float(m_height)}; }
    [[nodiscard]] const uint8_t* pixels() const { return m_pixels.data(); }
    [[nodiscard]] const std::vector<uint8_t>& pixelData() const { return m_pixels; }
    /// The file name it was loaded from (cache key), or a label.
    [[nodiscard]] const std::string& name() const { return m_name; }
    /// True when every texel is fully opaque (the rasterizer's opaque fast path).
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    /// The texels [x0, x1) × [y0, y1) outside which every texel is zero (transparent black); empty
    /// (x1 <= x0) when all are. Pictures drawn "over" need not visit the rest.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    [[nodiscard]] const Box& contentBox() const { return m_content; }
    /// A number no other texture of this run has had (a pointer may be reused after a free).
    [[nodiscard]] uint64_t serial() const { return m_serial; }

    ~Texture() override;

    /// The pixel bytes of every texture alive now, cached or not (memory accounting).
    static std::atomic<size_t>& liveTextureBytes();

private:
    Texture(int width, int height, std::vector<uint8_t> pixels, std::string name);
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_name;
    bool m_opaque = false;
    Box m_content;
    uint64_t m_serial = 0;
};

}  // namespace zv
