#pragma once
// What the GPU backend's tests share: one headless context for the whole test program (skipping,
// with the reason, where EGL gives none) and a picture-for-picture comparison.
#include <gtest/gtest.h>

#include <algorithm>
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
    int atX = -1, atY = -1;   ///< Where it is.
    size_t pixelsOver = 0;    ///< Pixels with a channel further apart than the tolerance.
    /// Pixels of either picture whose channels lie outside the range the other picture spans
    /// within one pixel (widened by the tolerance): what an edge moved by part of a pixel does
    /// not explain.
    size_t unmatched = 0;
    double mean = 0;          ///< Mean channel difference.
};

inline int channelDistance(const uint8_t* a, const uint8_t* b) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
    return worst;
}

inline Difference compare(const Framebuffer& a, const Framebuffer& b, int tolerance) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.largest = 256;
        d.unmatched = static_cast<size_t>(a.width) * a.height;
        return d;
    }
    const int w = a.width, h = a.height;
    auto px = [w](const Framebuffer& f, int x, int y) { return &f.pixels[(static_cast<size_t>(y) * w + x) * 4]; };
    // Whether `self`'s pixel at (x, y) lies, channel by channel, within what `other` spans around it.
    auto matchedNear = [&](const Framebuffer& self, const Framebuffer& other, int x, int y) {
        const uint8_t* p = px(self, x, y);
        for (int c = 0; c < 4; ++c) {
            int lo = 255, hi = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    lo = std::min<int>(lo, px(other, nx, ny)[c]);
                    hi = std::max<int>(hi, px(other, nx, ny)[c]);
                }
            if (p[c] < lo - tolerance || p[c] > hi + tolerance) return false;
        }
        return true;
    };
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px(a, x, y);
            const uint8_t* q = px(b, x, y);
            for (int c = 0; c < 4; ++c) sum += std::abs(int(p[c]) - int(q[c]));
            const int worst = channelDistance(p, q);
            if (worst > d.largest) { d.largest = worst; d.atX = x; d.atY = y; }
            if (worst <= tolerance) continue;
            ++d.pixelsOver;
            if (!matchedNear(a, b, x, y) || !matchedNear(b, a, x, y)) ++d.unmatched;
        }
    d.mean = sum / static_cast<double>(a.pixels.size());
    return d;
}

}  // namespace zv::gltest
