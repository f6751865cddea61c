#pragma once
// The frame every ritual scene derives from: what each activity's init does alike (analytics name,
// promotion calls, the event dispatcher switched on, background with the wide-screen squeeze and
// stretch, the overlay at z 100 tag 8862 with the scene's own button places, the hint and particle
// layers, the single-touch and key listeners) and the two ways an activity ends (the level photo
// and the level-complete popup, or the hand-over to the level's second scene).
//
//   class GruhPravesh : public ActivityLayer {
//       bool init() override {
//           if (!initActivity({.screenName = "Zorvelle : gruh pravesh", .background = nullptr,
//                              .levelButton = {60, 698}, .skipButton = {944, 678}})) return false;
//           ... build the stage ...
//       }
//       bool onTouchesBegan(const zv::Touch& touch) override { ... }
//   };
//
// Button places are given as at 4:3 with no wide-screen inset: use leftEdgeX / rightEdgeX (which
// add `I5_Width` outwards) for controls near the edges.
#include <vector>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv { class Sprite; }
class CommonBotton;
class HintAnimation;
class ParticleSetup;
struct SceneChange;

class ActivityLayer : public zv::Layer {
public:
    /// Where an overlay button goes when a scene hides it (the last level's skip button).
    static constexpr zv::Vec2 kOutOfSight{100000.0f, 100000.0f};
    /// z and tag of the overlay, the hint and particle layers and the level-complete popup.
    static constexpr int kOverlayZ = 100;
    static constexpr int kOverlayTag = 8862;

    struct Setup {
        /// Reported to the analytics hook, e.g. "Zorvelle : VidayView".
        const char* screenName = "";
        /// The full-screen background picture, or null when the scene builds its own stage.
        const char* background = nullptr;
        /// The overlay's level and skip buttons (already with their edge insets).
        zv::Vec2 levelButton;
        zv::Vec2 skipButton;
        /// The scene's key listener is switched on this long after init (3.0 s in the ring scenes).
        float keyBackDelay = 1.0f;
        /// Squeeze the layer by `viewScaleXValue` (and stretch the background) on wide screens.
        bool squeeze = true;
        /// z of the hint and particle layers.
        int hintZ = kOverlayZ;
        int particlesZ = kOverlayZ;
    };

    [[nodiscard]] CommonBotton* overlay() const { return m_overlay; }
    [[nodiscard]] HintAnimation* hints() const { return m_hints; }
    [[nodiscard]] ParticleSetup* particles() const { return m_particles; }
    [[nodiscard]] zv::Sprite* background() const { return m_background; }

    /// The level photo: hides photoControls(), then the shared photo routine.
    virtual void CapturePhoto();

    // The scene's one single-touch listener hands every touch to these.
    virtual bool onTouchesBegan(const zv::Touch& touch) { return false; }
    virtual void onTouchesMoved(const zv::Touch& touch) {}
    virtual void onTouchesEnded(const zv::Touch& touch) {}
    /// Activities ignore every key; the listener only exists so the back key is swallowed here.
    virtual void onKeyReleased(int keyCode) {}

    /// Switches the scene's own touch listener (not the engine's whole dispatcher).
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const;
    void EnableKeyBack();
    void DisableKeyBack();

    /// x of a control `fromEdge` units from the left (right) design edge, moved outwards by
    /// `I5_Width` on wide screens.
    static float leftEdgeX(float fromEdge);
    static float rightEdgeX(float fromEdge);

protected:
    /// Call first in init(); false only when the layer base fails.
    bool initActivity(const Setup& setup);

    /// The controls the photo leaves out: by default the overlay and the Done button.
    virtual std::vector<zv::Node*> photoControls() const;

    /// "Done.png" at `at` (scale 0, z 100 unless given); grow it in with showDone().
    zv::Sprite* addDoneButton(zv::Vec2 at, int z = kOverlayZ);
    /// After `delay` s Done appears at full size and pulses (ScaleInOutEffect).
    void showDone(float delay);
    /// Whether the touch (screen point) hits Done while it is shown at its full size.
    [[nodiscard]] bool doneHit(const zv::Touch& touch) const;
    [[nodiscard]] zv::Sprite* doneButton() const { return m_done; }

    /// The usual finish: the scene's touch listener off, Done pops, then after `beforePhoto` s the
    /// photo, after `beforePopup` s more every scheduled callback is cancelled and the
    /// level-complete popup comes (z 100, tag 8862; `freezeBelow` for the prank game).
    void finishLevel(float beforePhoto = 0.4f, float beforePopup = 0.4f, bool freezeBelow = false);
    /// The photo, then the popup, without Done's pop (for scenes that end on their own).
    void photoThenCompletePopup(float beforePhoto, float beforePopup, bool freezeBelow = false);
    /// Leaves for the level's second scene (RunningLevel unchanged).
    void handOver(const char* nextSceneClass, const SceneChange& how);

    /// The point of a touch in this layer's space.
    [[nodiscard]] zv::Vec2 layerPoint(const zv::Touch& touch) const;

private:
    CommonBotton* m_overlay = nullptr;
    HintAnimation* m_hints = nullptr;
    ParticleSetup* m_particles = nullptr;
    zv::Sprite* m_background = nullptr;
    zv::Sprite* m_done = nullptr;
    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
};
