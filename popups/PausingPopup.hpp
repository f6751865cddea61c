#pragma once
// What the level-complete and exit popups share: the pause routine that freezes the scene they
// are added to, their two listeners, their dimmer and sprites, and their labels in either language.
#include <functional>
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Label;
class Sprite;
}  // namespace zv

/// Pauses (`pause` true) or resumes `node`'s callbacks, actions and listeners, then those of each
/// child in child order, depth first.
void pauseRecursive(zv::Node* node, bool pause);

class PausingPopup : public zv::Layer {
public:
    /// Freezes everything under the parent (this popup's own children too) and the parent, then
    /// resumes this popup node alone, so its listeners and its own actions keep working.
    virtual void PauseMethod();
    /// Resumes everything under the parent, the parent and this popup.
    void ResumeMethod();
    /// Only the recursive pause (resume) of the parent's subtree.
    void PauseAllActivity();
    void ResumeAllActivity();

    void EnableTouch();
    void DisableTouch();
    /// The back key does nothing while a popup is open; these only switch its listener.
    void EnabledKeyBack();
    void DisableKeyBack();
    /// "Other button.mp3".
    void Tap_Sound();

    /// Where the last touch came down, in the popup's space.
    [[nodiscard]] zv::Vec2 lastTouchLocation() const { return m_location; }

protected:
    /// Registers the key listener (disabled, enabled 1 s later) and a swallowing touch listener
    /// calling `onBegan` (and `onEnded` when given); switches the event dispatcher on.
    void registerListeners(std::function<bool(const zv::Touch&)> onBegan,
                           std::function<void(const zv::Touch&)> onEnded = {});
    /// The touch listener stops hiding its touches from the nodes below.
    void letTouchesThrough();
    /// The popup's last step before it goes: touches let through and on again, the scene resumed.
    void releaseAndResume();
    /// Records the touch in the popup's space.
    void recordTouch(const zv::Touch& touch);
    /// Whether the touch lies in the button's bounding box (in the button's parent space) while
    /// the button runs no action.
    static bool idleHit(const zv::Node* button, const zv::Touch& touch);
    /// A label in the popup's font: English in "arialbd_0.ttf", Hindi in the system font.
    static zv::Label* popupLabel(zv::Node* parent, const std::string& english, const std::string& hindi, float x,
                                 float y, float fontSize);
    /// The button's word, white with a black outline, centred on the pill's face and shrunk to
    /// stay clear of its rim.
    static zv::Label* buttonLabel(zv::Node* button, const std::string& english, const std::string& hindi);
    /// A popup label centred, with the panel's blue outline: the popup's heading.
    static zv::Label* titleLabel(zv::Node* parent, const std::string& english, const std::string& hindi, float x,
                                 float y, float fontSize);
    /// A sprite of the picture file on `parent`, drawn at the popups' global z-order.
    static zv::Sprite* popupSprite(zv::Node* parent, const std::string& file, zv::Vec2 at);
    /// The dark sheet over the whole window, behind the panel.
    zv::Sprite* addDimmer();

private:
    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
    zv::Vec2 m_location;
};
