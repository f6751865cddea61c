#pragma once
// Decoding the pictures of the scene that comes next while the player waits in the scene before
// it (the introduction's story before its level, the home screen before the book), a little each
// frame, so that the switch finds them decoded in the texture cache instead of decoding them all
// in its first frame.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.hpp"

namespace zv {
class PngDecoding;
}

/// The pictures the scene of class `className` asks the texture cache for while it is built and
/// draws its first frame (atlas pages of its characters included; not the particles' pictures,
/// which are small and named by their full path), in the language given, in no particular order;
/// empty for a scene that has no list here. Kept in step with the scenes by a test that builds
/// each one.
std::span<const char* const> picturesOfScene(std::string_view className, bool hindi);

/// An invisible node that, from `delay` seconds after it enters, reads and decodes the pictures
/// it was given for about `budgetMs` of each frame (one band of rows at least), each into the
/// texture cache's decoded-ahead set once whole. Pictures already cached are skipped. When it
/// leaves the stage (its scene replaced: the next scene has been built by then) it lets go of
/// what no scene took.
class PicturePreload : public zv::Node {
public:
    static constexpr float kDefaultBudgetMs = 1.5f;

    static PicturePreload* create(std::vector<std::string> pictures, float delay, float budgetMs = kDefaultBudgetMs);
    ~PicturePreload() override;
    [[nodiscard]] const char* typeName() const override { return "PicturePreload"; }

    void onEnter() override;
    void onExit() override;

    /// One frame's share of the work.
    void step();
    /// Every picture is decoded ahead or was in the cache already.
    [[nodiscard]] bool done() const { return m_next == m_pictures.size() && !m_current; }
    /// The pictures this node decoded itself.
    [[nodiscard]] const std::vector<std::string>& decoded() const { return m_decoded; }

private:
    PicturePreload() = default;
    void startNext();
    void finishCurrent();

    std::vector<std::string> m_pictures;
    size_t m_next = 0;
    float m_delay = 0.0f;
    float m_budgetMs = kDefaultBudgetMs;
    std::unique_ptr<zv::PngDecoding> m_current;
    std::string m_currentName;
    size_t m_currentBytes = 0;  // decoded
    bool m_currentBegun = false;
    bool m_currentDone = false;
    int m_rowsABand = 1;
    std::vector<std::string> m_decoded;
};
