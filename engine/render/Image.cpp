#include "engine/render/Image.hpp"

#include <png.h>

#include <cstring>

#include "engine/base/Log.hpp"

namespace zv {

void premultiplyAlpha(uint8_t* p, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& nameForLog) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        log("IMAGE: %s: not a readable PNG (%s)", nameForLog.c_str(),
            data == nullptr || size == 0 ? "empty" : image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // Guards against absurd headers before allocating.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        log("IMAGE: %s: unsupported size %ux%u", nameForLog.c_str(), image.width, image.height);
        png_image_free(&image);
        return std::nullopt;
    }
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        log("IMAGE: %s: damaged PNG (%s)", nameForLog.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    premultiplyAlpha(out.pixels.data(), static_cast<size_t>(out.width) * out.height);
    return out;
}

std::optional<Image> decodePng(const std::vector<uint8_t>& data, const std::string& nameForLog) {
    return decodePng(data.data(), data.size(), nameForLog);
}

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba, bool withAlpha) {
    if (width <= 0 || height <= 0 || rgba == nullptr) return {};
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> rows(count * (withAlpha ? 4 : 3));
    uint8_t* o = rows.data();
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        if (withAlpha) {
            const unsigned a = rgba[3];
            for (int c = 0; c < 3; ++c)
                *o++ = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
            *o++ = static_cast<uint8_t>(a);
        } else {
            *o++ = rgba[0]; *o++ = rgba[1]; *o++ = rgba[2];
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rows.data(), 0, nullptr)) {
        log("IMAGE: encoding a %dx%d PNG failed (%s)", width, height, image.message);
        return {};
    }
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows.data(), 0, nullptr)) {
        log("IMAGE: encoding a %dx%d PNG failed (%s)", width, height, image.message);
        return {};
    }
    out.resize(bytes);
    return out;
}

}  // namespace zv
