// Every scene of the game drawn by both backends from the same draw list and compared picture for
// picture: the menus, the popups and each ritual scene at its busiest, at 4:3 and 20:9. Prints
// each moment's largest difference. ZV_GL_SHOTS=DIR writes both pictures of every moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/FrameCapture.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/engine/render/gl/GlTesting.hpp"
#include "tests/engine/render/gl/SceneMoments.hpp"

namespace zv {
namespace {

// Within rounding of each other, but for pixels an edge moved by a fraction of a pixel explains
// (the rasterizer maps perspective spans exactly only every 16 pixels, and the two take the odd
// pixel centre on a shared edge differently); of those that nothing explains, at most this share
// of the frame. A wrong texture, blend or clip, or a picture without its soft edge, is far more.
constexpr int kTolerance = 8;
constexpr double kUnmatchedShare = 0.0005;

TEST(GlScenes, EverySceneLooksTheSameOnBothBackends) {
    ZV_REQUIRE_GL();
    if (!std::filesystem::exists(std::filesystem::path(ZV_PACKAGE_DIR) / "Ombrel"))
        GTEST_SKIP() << "the asset package is not built (the assets target)";
    gl::GlRenderer gpu;
    ASSERT_TRUE(gpu.valid()) << gpu.error();
    const char* shots = std::getenv("ZV_GL_SHOTS");
    int worst = 0;
    std::string worstAt;
    std::printf("%-28s %9s %8s %6s %9s %8s\n", "moment", "size", "largest", "over", "unmatched", "mean");
    for (const auto& size : {std::pair{1024, 768}, std::pair{1600, 720}}) {
        for (const bench::Moment& moment : gltest::sceneMoments()) {
            bench::CapturedFrame frame;
            {
                bench::Session session(size.first, size.second);
                moment.drive(session);
                frame = session.capture(moment.name, 1);
            }
            ASSERT_TRUE(frame.error.empty()) << moment.name << ": " << frame.error;
            Renderer commands;
            commands.setViewProjection(frame.viewProjection);
            commands.beginFrame();
            for (const DrawCommand& c : frame.commands) commands.submit(c);
            Framebuffer cpu(frame.width, frame.height);
            cpu.clear({0, 0, 0, 255});
            Framebuffer gpuPicture = cpu;
            commands.render(cpu);
            ASSERT_TRUE(gpu.render(commands, gpuPicture));
            const gltest::Difference d = gltest::compare(cpu, gpuPicture, kTolerance);
            const std::string where = std::string(moment.name) + " " + std::to_string(size.first) + "x" +
                                      std::to_string(size.second);
            std::printf("%-28s %4dx%-4d %8d %6zu %9zu %8.3f\n", moment.name, size.first, size.second, d.largest,
                        d.pixelsOver, d.unmatched, d.mean);
            if (d.largest > worst) {
                worst = d.largest;
                worstAt = where;
            }
            EXPECT_LE(static_cast<double>(d.unmatched), kUnmatchedShare * frame.width * frame.height)
                << where << ": largest " << d.largest << " at (" << d.atX << ", " << d.atY << ")";
            EXPECT_LT(d.mean, 0.25) << where;
            if (shots && *shots) {
                std::filesystem::create_directories(shots);
                std::string base = where;
                for (char& ch : base)
                    if (ch == '/' || ch == ' ') ch = '_';
                savePng(cpu, std::string(shots) + "/" + base + "-cpu.png");
                savePng(gpuPicture, std::string(shots) + "/" + base + "-gl.png");
                // Where they differ beyond the tolerance, white over a dimmed picture.
                Framebuffer diff = cpu;
                for (size_t i = 0; i < diff.pixels.size(); i += 4) {
                    int worstHere = 0;
                    for (int c = 0; c < 3; ++c)
                        worstHere = std::max(worstHere, std::abs(int(cpu.pixels[i + c]) - int(gpuPicture.pixels[i + c])));
                    for (int c = 0; c < 3; ++c)
                        diff.pixels[i + c] = worstHere > kTolerance ? 255 : static_cast<uint8_t>(cpu.pixels[i + c] / 4);
                }
                savePng(diff, std::string(shots) + "/" + base + "-diff.png");
            }
        }
    }
    std::printf("largest difference of any scene: %d (%s) on %s\n", worst, worstAt.c_str(),
                gltest::context()->description().c_str());
}

}  // namespace
}  // namespace zv
