// Every popup's words, in English and in Hindi and on a tablet and a wide phone: each text lies
// inside its panel's gold inner line (or inside its button's rim), and the texts written on the
// cream panel itself are dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "bridge/NativeCallbacks.hpp"
#include "common/CommonBotton.hpp"
#include "core/Navigation.hpp"
#include "engine/render/FrameCapture.hpp"
#include "popups/CompletePopup.hpp"
#include "popups/ExitPopup.hpp"
#include "popups/RateUsPopup.hpp"
#include "popups/UpdateAppPopup.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/TestActivity.hpp"

using namespace zv;

namespace {
struct Box {
    float minX, minY, maxX, maxY;
};

Box windowBox(const Node* node) {
    const Size size = node->getContentSize();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
        const Vec2 p = node->convertToWorldSpace(corner);
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    }
    return box;
}

// The ornate panels' gold dotted line lies 34 units inside the picture's frame edge on the
// sides and at the bottom (the frame starts 8-10 units in, then 16 of border and 8 more).
constexpr float kPanelInset = 34.0f;
// A word on a pill stays this far from the pill's outer edge.
constexpr float kButtonInset = 8.0f;

struct Popup {
    const char* name;
    bool hindi;
    float screenWidth;  // on a 720-unit-high screen: 960 is 4:3, 1600 is 20:9
};

void PrintTo(const Popup& popup, std::ostream* out) {
    *out << popup.name << (popup.hindi ? " in Hindi" : " in English") << " at " << popup.screenWidth << " x 720";
}

std::string caseName(const ::testing::TestParamInfo<Popup>& info) {
    char width[16];
    std::snprintf(width, sizeof width, "%d", static_cast<int>(info.param.screenWidth));
    return std::string(info.param.name) + (info.param.hindi ? "_hi_" : "_en_") + width;
}
}  // namespace

class PopupTexts : public GameFixture, public ::testing::WithParamInterface<Popup> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
        char squeeze[32];
        std::snprintf(squeeze, sizeof squeeze, "%g", (4.0 / 3.0) / (GetParam().screenWidth / 720.0));
        hostcb::ScreenResolution(squeeze, "1.0");
        isHindi = GetParam().hindi;
        RunningLevel = 39;
    }

    /// The label reading `english` (or `hindi` in a Hindi run) lies inside `host` inset by
    /// `inset`; when `dark`, its letters are dark.
    void expectText(const std::string& english, const std::string& hindi, const Node* host, float inset, bool dark) {
        const std::string& text = GetParam().hindi ? hindi : english;
        SCOPED_TRACE(text);
        const Label* label = findLabel(text);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(host, nullptr);
        const Box b = windowBox(label);
        const Box h = windowBox(host);
        const float sx = (h.maxX - h.minX) / host->getContentSize().width;  // the squeeze of a wide screen
        EXPECT_GE(b.minX, h.minX + inset * sx) << "touches the left side";
        EXPECT_LE(b.maxX, h.maxX - inset * sx) << "touches the right side";
        EXPECT_GE(b.minY, h.minY + inset) << "touches the bottom";
        if (dark) {
            const Color4B ink = label->getTextColor();
            const Color3B tint = label->getDisplayedColor();
            const float luma = (0.299f * ink.r * tint.r + 0.587f * ink.g * tint.g + 0.114f * ink.b * tint.b) / 255.0f;
            EXPECT_LT(luma, 110.0f) << "light letters on the light panel";
        }
    }
};

TEST_P(PopupTexts, StayInsideTheirFramesDarkOnLight) {
    const std::string popup = GetParam().name;
    if (popup == "rate") {
        RateUsPopup* rate = runLayer<RateUsPopup>();
        advance(3.0);
        const Sprite* panel = findSprite("RateUs_Popup.png");
        expectText("Then Please Rate Us & Give Your Precious Review!", "तो कृपया हमें रेटिंग दें और अपनी अनमोल राय लिखें!",
                   panel, kPanelInset, true);
        expectText("Later", "बाद में", rate->laterButton(), kButtonInset, true);
        expectText("5 Star", "5 स्टार", rate->rateButton(), kButtonInset, true);
        expectText("Like The Game?", "खेल पसंद आया?", panel, kPanelInset, false);
    } else if (popup == "update") {
        UpdateAppPopup* update = runLayer<UpdateAppPopup>();
        advance(2.5);
        const Sprite* panel = findSprite("Update_Popup.png");
        expectText("Please Download New Version Available From Play Store.",
                   "कृपया प्ले स्टोर से नया संस्करण डाउनलोड करें।", panel, kPanelInset, true);
        expectText("Yes", "हाँ", update->yesButton(), kButtonInset, true);
        expectText("No", "नहीं", update->noButton(), kButtonInset, true);
        expectText("UPDATE", "अपडेट", panel, kPanelInset, false);
    } else {
        TestActivity* activity = runLayer<TestActivity>();
        advance(1.0);
        if (popup == "exit") {
            openExitPopup(activity);
            advance(0.5);
            ExitPopup* exit = findOf<ExitPopup>();
            ASSERT_NE(exit, nullptr);
            const Sprite* panel = findSprite("Exit_Popup.png");
            expectText("Are You Sure You Want To Exit?", "क्या आप सच में बाहर जाना चाहते हैं?", panel, kPanelInset, true);
            expectText("Yes", "हाँ", exit->yesButton(), kButtonInset, false);
            expectText("No", "नहीं", exit->noButton(), kButtonInset, false);
            expectText("Exit!", "बाहर जाएं!", panel, kPanelInset, false);
        } else {
            openCompletePopup(activity);
            advance(0.5);
            CompletePopup* complete = findOf<CompletePopup>();
            ASSERT_NE(complete, nullptr);
            const Sprite* panel = findSprite("Complete_Popup.png");
            expectText("Replay", "फिर से खेलें", complete->replayButton(), kButtonInset, false);
            expectText("Next Level", "अगला स्तर", complete->nextButton(), kButtonInset, false);
            expectText("Level Completed", "स्तर पूर्ण", panel, kPanelInset, false);
        }
    }
    // For a look at the screen it was measured on.
    std::filesystem::create_directories(shotsDir());
    const Framebuffer frame = renderRunningScene(static_cast<int>(GetParam().screenWidth), 720);
    savePng(frame, (shotsDir() / ("texts-" + caseName({GetParam(), 0}) + ".png")).string());
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTexts,
                         ::testing::Values(Popup{"rate", false, 960}, Popup{"rate", true, 1600},
                                           Popup{"update", false, 1600}, Popup{"update", true, 960},
                                           Popup{"exit", false, 960}, Popup{"exit", true, 1600},
                                           Popup{"complete", false, 1600}, Popup{"complete", true, 960}),
                         caseName);
