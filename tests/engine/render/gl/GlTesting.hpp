#pragma once
// What the GPU backend's tests share: one headless context for the whole test program (skipping,
// with the reason, where EGL gives none) and a picture-for-picture comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Framebuffer.hpp"
#include "engine/render/gl/GlContext.hpp"
#include "engine/render/gl/GlRenderer.hpp"

namespace zv::gltest {

/// The process's context, made once; null (with `why`) where none can be had.
inline gl::GlContext* context(std::string* why = nullptr) {
    static std::string reason;
    static std::unique_ptr<gl::GlContext> made = gl::GlContext::createHeadless(&reason);
    if (why) *why = reason;
    return made.get();
}

/// Skips the calling test when there is no context; yields the context otherwise.
#define ZV_REQUIRE_GL()                                                                        \
    do {                                                                                       \
        std::string zvWhy;                                                                     \
        if (!::zv::gltest::context(&zvWhy)) GTEST_SKIP() << "no OpenGL ES 2 context: " << zvWhy; \
    } while (0)

/// How far two pictures of one size are apart.
struct Difference {
    int largest = 0;          ///< Largest channel difference (0..255).
    size_t pixelsOver = 0;    ///< Pixels with a channel further apart than the tolerance asked.
    int atX = -1, atY = -1;   ///< Where the largest difference is.
    double mean = 0;          ///< Mean channel difference.
};

inline Difference compare(const Framebuffer& a, const Framebuffer& b, int tolerance) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.largest = 256;
        return d;
    }
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int diff = std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
                sum += diff;
                worst = std::max(worst, diff);
            }
            if (worst > tolerance) ++d.pixelsOver;
            if (worst > d.largest) { d.largest = worst; d.atX = x; d.atY = y; }
        }
    d.mean = sum / static_cast<double>(a.pixels.size());
    return d;
}

}  // namespace zv::gltest
