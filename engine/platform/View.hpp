#pragma once
// The surface the game draws on: a desktop window, a headless frame, or the device's screen.
#include <memory>
#include <string>

#include "engine/math/Size.hpp"

namespace zv {

class View {
public:
    explicit View(std::string name, Size framePixels = {1024, 768}) : m_name(std::move(name)), m_frame(framePixels) {}
    virtual ~View() = default;

    /// The installed view, or null when the platform has made none yet.
    static View* current();
    /// Installs `view` (the director's frame size follows it); null removes the current one.
    static void install(std::unique_ptr<View> view);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] Size frameSize() const { return m_frame; }

private:
    std::string m_name;
    Size m_frame;
};

}  // namespace zv
