// The level book's page turning: the per-frame layout of the sheets, finger dragging and the
// Next / Previous runs. Angles are each sheet's 3-D rotation about the vertical axis, from 0°
// (on the right pile) to −180° (on the left pile); rates are per frame.
#include <cmath>

#include "core/BuildSettings.hpp"
#include "core/TransitionRoundFade.hpp"
#include "common/DeveloperPageButton.hpp"
#include "popups/GrownUpGate.hpp"
#include "common/Effects.hpp"
#include "common/SoundCues.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"
#include "menus/LevelBookSpace.hpp"
#include "menus/LevelScreen3.hpp"
#include "core/Navigation.hpp"

using book_space::S;

namespace {
constexpr int N = LevelScreen3::kSheetCount;
// While a run is on, both steps hit the same sheet in one frame, so it turns 6° a frame and needs
// 30 frames for 180°. A sheet let go after a drag gets only kCompleteStep, up to 60 frames.
constexpr float kRunStep = 3.0f;       // a run adds this to the completing sheet's own step
constexpr float kCompleteStep = 3.0f;
constexpr float kTapSlop = 15.0f;
constexpr float kGrabTop = 570.0f;
constexpr float kLeftDragDivisor = 6.0f;
constexpr float kRightDragDivisor = 4.0f;
constexpr float kRunPause = 0.2f;
constexpr float kTouchBackAfterRun = 1.0f;
constexpr float kTouchBackAfterTurn = 0.1f;
constexpr float kButtonsBackAfterTurn = 0.2f;
constexpr int kActiveZ = N + 60;

float distance(zv::Vec2 a, zv::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// An index outside 0 to 4 reads as 0°, like a sheet on the right pile, so stepRuns can ask about
// run sheet −1.
float LevelScreen3::sheetAngle(int sheet) const {
    return validSheet(sheet) ? m_sheets[sheet]->getRotation3D().y : 0.0f;
}

void LevelScreen3::setAngle(int sheet, float degrees) {
    if (validSheet(sheet)) m_sheets[sheet]->setRotation3D({0.0f, degrees, 0.0f, 0.0f});
}

// The order matters. stepRuns moves its sheet before ChangePageTexture and showActiveSheet look at
// the angle, and completeActiveSheet comes last because settleTurn clears m_active, after which
// showActiveSheet would skip the sheet.
void LevelScreen3::update(float) {
    layOutPiles();
    showClosedBook();
    stepRuns();
    ChangePageTexture();
    showActiveSheet();
    completeActiveSheet();
}

// The piles stack in opposite order: on the right, sheet 3 sits at 365 and sheet 1 at 355; on the
// left, sheet 1 sits at 375 and sheet 3 at 365. A sheet changes pile as it passes −90°. The outer
// sheets 0 and 4 are then put at 380 on either side.
void LevelScreen3::layOutPiles() {
    for (int k = 0; k < N; ++k)
        m_sheets[k]->setPosition(sheetAngle(k) < -90.0f ? S(512, 380 - 5.0f * k) : S(512, 350 + 5.0f * k));
    m_sheets[0]->setPosition(S(512, 380));
    m_sheets[N - 1]->setPosition(S(512, 380));
}

// Sheet 0 is the last to go left, so past −90° it means the back cover is up. Sheet 4 goes first,
// and the book counts as closed until it has turned beyond −120°. With the book open only the
// shadow changes; the closed body keeps its last pose.
void LevelScreen3::showClosedBook() {
    const bool backUp = sheetAngle(0) <= -90.0f;
    const bool closed = backUp || sheetAngle(N - 1) >= -120.0f;
    m_shadow->setVisible(!closed);
    if (!closed) return;
    m_closedBody->setRotation(backUp ? 3.0f : -3.0f);
    m_closedBody->setPosition(backUp ? S(499, 379) : S(525, 379));
    m_closedBody->setFlippedX(backUp);
}

// Steps 3 and 4: a Next run turns sheets to the left one after another, a Previous run back
// to the right; each intermediate sheet hands over to the next after a short pause.
bool LevelScreen3::stepRuns() {
    if (m_forward) {
        // The clamp makes the end recognisable even when completeActiveSheet has already settled
        // this sheet at −180° in the frame before.
        const float angle = std::max(sheetAngle(m_runSheet) - kRunStep, -180.0f);
        setAngle(m_runSheet, angle);
        if (angle <= -180.0f) {
            m_forward = false;
            if (m_runTarget < m_runSheet) {
                DisableTouch();
                m_runSheet -= 1;
                m_active = m_runSheet;
                m_completing = true;
                m_towardsLeft = true;
                scheduleOnce([this](float) { reset_NextOn(); }, kRunPause, "reset_NextOn");
            } else {
                scheduleOnce([this](float) { EnableTouch(); }, kTouchBackAfterRun, "EnableTouch");
            }
        }
    }
    if (m_backward) {
        // A run from the last spread starts below sheet 0: nothing lies there, it is done at once.
        const bool reached = !validSheet(m_runSheet) || std::min(sheetAngle(m_runSheet) + kRunStep, 0.0f) >= 0.0f;
        setAngle(m_runSheet, std::min(sheetAngle(m_runSheet) + kRunStep, 0.0f));
        if (reached) {
            m_backward = false;
            // A Previous run passes here twice: first with the sheet that already lies at 0°,
            // which hands over to the target, then with the target itself, which ends the run.
            if (m_runTarget > m_runSheet && m_runSheet < N - 1) {
                DisableTouch();
                m_runSheet += 1;
                m_active = m_runSheet;
                m_completing = true;
                m_towardsLeft = false;
                scheduleOnce([this](float) { reset_PrevOn(); }, kRunPause, "reset_PrevOn");
            } else {
                scheduleOnce([this](float) { EnableTouch(); }, kTouchBackAfterRun, "EnableTouch");
            }
        }
    }
    return m_forward || m_backward;
}

void LevelScreen3::showActiveSheet() {
    if (!validSheet(m_active)) return;
    const bool frontUp = sheetAngle(m_active) >= -90.0f;
    if (m_active == N - 1)
        for (zv::Label* label : m_coverLabels) label->setVisible(frontUp);
    m_sheets[m_active]->setLocalZOrder(kActiveZ);
    for (zv::Sprite* object : m_faces[m_active].front.objects) object->setVisible(frontUp);
    for (zv::Sprite* object : m_faces[m_active].back.objects) object->setVisible(!frontUp);
}

// Acts on sheets that were released or belong to a run; during a drag m_completing is false and
// the finger alone sets the angle. The ends are set exactly, so −178° − 3° becomes −180° and not
// −181°.
void LevelScreen3::completeActiveSheet() {
    if (!validSheet(m_active) || !m_completing) return;
    const float angle = sheetAngle(m_active) + (m_towardsLeft ? -kCompleteStep : kCompleteStep);
    if (m_towardsLeft && angle <= -180.0f) {
        setAngle(m_active, -180.0f);
        settleTurn(m_active, true);
    } else if (!m_towardsLeft && angle >= 0.0f) {
        setAngle(m_active, 0.0f);
        settleTurn(m_active, false);
    } else {
        setAngle(m_active, angle);
    }
}

// Both candidates and the spread follow from the sheet that came to rest. Sheet 4 settling left
// gives left 4, right 3, spread 0; settling right it gives right 4, left 5 (an empty pile) and
// spread −1.
void LevelScreen3::settleTurn(int sheet, bool toLeft) {
    if (toLeft) {
        m_leftCandidate = sheet;
        m_rightCandidate = sheet - 1;
        m_spread = N - 1 - sheet;
    } else {
        m_rightCandidate = sheet;
        m_leftCandidate = sheet + 1;
        m_spread = N - 2 - sheet;
    }
    if (m_previousSpread != m_spread) m_previousSpread = m_spread;
    m_completing = false;
    m_active = -1;
    scheduleOnce([this](float) { EnableTouch(); }, kTouchBackAfterTurn, "EnableTouch");
    scheduleOnce([this](float) { Enable_Next(); }, kButtonsBackAfterTurn, "Enable_Next");
    scheduleOnce([this](float) { Enable_Prev(); }, kButtonsBackAfterTurn, "Enable_Prev");
}

void LevelScreen3::Enable_Next() { m_next->setOpacity(m_spread < N - 1 ? 255 : 0); }
void LevelScreen3::Enable_Prev() { m_prev->setOpacity(m_spread >= 0 ? 255 : 0); }
// Resumes the run on the sheet it handed over to, which has meanwhile been turning at 3° a frame
// through completeActiveSheet.
void LevelScreen3::reset_NextOn() { m_forward = true; }
void LevelScreen3::reset_PrevOn() { m_backward = true; }

bool LevelScreen3::onTouchesBegan(const zv::Touch& touch) {
    const zv::Vec2 at = convertToNodeSpace(touch.getLocation());
    if (m_developer->getBoundingBox().contains(at)) {
        GrownUpGate::ask([this] {
            tapDeveloperPageButton(this, m_developer, [this](bool on) { on ? EnableTouch() : DisableTouch(); });
        });
        return true;
    }
    if (m_home->getBoundingBox().contains(at)) {
        // Both listeners go off first, so a second tap within the 0.3 s cannot ask for another
        // scene change.
        setListenersEnabled(false);
        TapEffect(m_home);
        Tap_Sound();
        scheduleOnce([](float) { goToHome(SceneChange::roundFade(1.0f)); }, 0.3f, "GoHome");
        return true;
    }
    m_touchDown = m_previousTouch = at;
    m_grab = false;
    // A sheet is only noted here; onTouchesMoved makes it active after 15 units, so a short tap
    // still reaches the buttons and entries. Nothing is grabbed while another sheet is active or
    // when that side's pile is empty (−1 on the right, N on the left).
    if (!validSheet(m_active) && at.y < S(0, kGrabTop).y) {
        const bool rightHalf = touch.getLocation().x > zv::Director::getInstance()->getWinSize().width / 2;
        if (rightHalf && m_rightCandidate >= 0) {
            m_grabbed = m_rightCandidate;
            m_grab = true;
        } else if (!rightHalf && m_leftCandidate < N) {
            m_grabbed = m_leftCandidate;
            m_grab = true;
        }
    }
    return true;
}

void LevelScreen3::onTouchesMoved(const zv::Touch& touch) {
    const zv::Vec2 at = convertToNodeSpace(touch.getLocation());
    if (validSheet(m_grabbed) && m_grab && distance(at, m_touchDown) > kTapSlop) {
        m_active = m_grabbed;
        // The whole distance counts, not just its horizontal part: 60 units to the left turn the
        // sheet 10°, to the right 15°. A step may pass the end slightly; the next move or
        // completeActiveSheet brings the sheet back.
        const float d = distance(at, m_previousTouch);
        float angle = sheetAngle(m_active);
        if (at.x < m_previousTouch.x) {
            angle = angle <= -180.0f ? -180.0f : angle - d / kLeftDragDivisor;
        } else {
            angle = angle >= 0.0f ? 0.0f : angle + d / kRightDragDivisor;
        }
        setAngle(m_active, angle);
    }
    m_previousTouch = at;
}

void LevelScreen3::onTouchesEnded(const zv::Touch& touch) {
    const zv::Vec2 at = convertToNodeSpace(touch.getLocation());
    if (validSheet(m_active)) {
        // Released after a drag: the sheet falls to the nearer side.
        if (m_completing) return;
        m_grabbed = -1;
        m_grab = false;
        m_towardsLeft = sheetAngle(m_active) < -90.0f;
        m_completing = true;
        return;
    }
    m_grab = false;
    if (distance(at, m_touchDown) > kTapSlop) return;
    if (shownAndHit(m_next, at)) {
        startNext();
    } else if (shownAndHit(m_prev, at)) {
        startPrevious();
    } else if (!tapLevelEntry(touch.getLocation())) {
        tapLink(touch.getLocation());
    }
}

void LevelScreen3::startNext() {
    TapSound();
    // A re-enable still pending from the last turn would otherwise switch touch on in the middle
    // of this run.
    unschedule("EnableTouch");
    DisableTouch();
    zv::AudioEngine::instance().playEffect("page turn.mp3");
    // Needs a sheet on the right pile, so m_spread at most N − 2. At spread 1 sheet 2 turns; the
    // target 3 is not below it, so the run ends after this one sheet.
    m_runSheet = m_active = N - 2 - m_spread;
    m_runTarget = N - 1 - m_spread;
    m_forward = true;
    m_completing = true;
    m_towardsLeft = true;
}

void LevelScreen3::startPrevious() {
    TapSound();
    unschedule("EnableTouch");
    DisableTouch();
    zv::AudioEngine::instance().playEffect("page turn.mp3");
    // The run starts one sheet below the one that is to turn: at spread 2, sheet 1 already lies on
    // the right, and stepRuns hands over at once to the target, sheet 2.
    m_runSheet = N - 2 - m_spread;
    // From the last spread there is no sheet on the right pile; the turn starts with the one
    // on top of the left pile at once.
    m_active = validSheet(m_runSheet) ? m_runSheet : N - 1 - m_spread;
    m_runTarget = N - 1 - m_spread;
    m_backward = true;
    m_completing = true;
    m_towardsLeft = false;
}
