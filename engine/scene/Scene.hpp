#pragma once
// The root of a node tree that the director runs.
#include "engine/scene/Node.hpp"

namespace zv {

/// A scene: window-sized (content size = the design size), anchor (0.5, 0.5), positioned by its
/// lower-left corner, so it scales about the window centre.
class Scene : public Node {
public:
    /// A new autoreleased empty scene.
    static Scene* create();
    [[nodiscard]] const char* typeName() const override { return "Scene"; }

    /// True for transition scenes, which show an outgoing and an incoming scene for a while and
    /// then replace themselves with the incoming one.
    [[nodiscard]] virtual bool isTransition() const { return false; }
    /// A transition's incoming scene; null for plain scenes.
    [[nodiscard]] virtual Scene* getInScene() const { return nullptr; }
    /// The kind of way in the trace reports for this scene ("none" for plain scenes; a
    /// transition names its kind, such as "fade").
    [[nodiscard]] virtual const char* transitionName() const { return "none"; }
    /// A transition's length in seconds; 0 for plain scenes.
    [[nodiscard]] virtual float transitionDuration() const { return 0.0f; }

protected:
    Scene();
};

}  // namespace zv
