// The custom actions, the bone-following sprite and the skeleton utilities.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "common/AnimationActions.hpp"
#include "common/NodeChangeActions.hpp"
#include "common/NodeFactories.hpp"
#include "common/SkeletonSprite.hpp"
#include "common/SkeletonUtils.hpp"
#include "common/SoundAction.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

namespace {
// Written out under two names, rig.atlas and plain.atlas, which both point at the page rig.png.
// Its one region, "dot", covers the whole 16x16 page and is the attachment name that the slots of
// kRigJson refer to, so renaming it means changing both texts.
constexpr const char* kRigAtlas = R"(
rig.png
size: 16,16
format: RGBA8888
filter: Linear,Linear
repeat: none
dot
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)";

// Three animations, two of them "tap" ones in mixed case; "walk" lasts 1 s.
constexpr const char* kRigJson = R"({
"skeleton": { "spine": "3.8.99" },
"bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "length": 40, "x": 10, "y": 20, "rotation": 30 } ],
"slots": [ { "name": "arm_slot", "bone": "arm", "attachment": "dot" },
           { "name": "Flower_1", "bone": "root", "attachment": "dot" },
           { "name": "Flower_2", "bone": "root", "attachment": "dot" } ],
"skins": [ { "name": "default", "attachments": {
  "arm_slot": { "dot": { "width": 16, "height": 16 } },
  "Flower_1": { "dot": { "width": 16, "height": 16 } },
  "Flower_2": { "dot": { "width": 16, "height": 16 } } } } ],
"animations": {
  "walk": { "bones": { "arm": { "rotate": [ { "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
  "TapHead": { "bones": { "arm": { "rotate": [ { "angle": 0 }, { "time": 0.5, "angle": 10 } ] } } },
  "happy_tAp": { "bones": { "arm": { "translate": [ { "x": 0 }, { "time": 0.25, "x": 5 } ] } } }
}
})";

// The same bones without any tap animation (with an atlas of its own: skeletons of one atlas
// share their data through the cache).
constexpr const char* kPlainJson = R"({
"skeleton": { "spine": "3.8.99" },
"bones": [ { "name": "root" } ],
"animations": { "Idle": { "bones": { "root": { "rotate": [ { "angle": 0 }, { "time": 1, "angle": 5 } ] } } } }
})";

// The temporary stream closes at the end of the statement, so the file is complete when the next
// step loads it.
void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

// Puts the rig files into the writable directory before each test and runs a scene with one empty
// layer, which the tests use as the parent of their nodes and the runner of their actions.
class ActionsTest : public GameFixture {
protected:
    Layer* layer = nullptr;
    void SetUp() override {
        // The base fixture goes first, because the steps below already use its writable directory
        // and run a scene.
        GameFixture::SetUp();
        const auto dir = writableDir();
        writeFile(dir / "rig.atlas", kRigAtlas);
        writeFile(dir / "plain.atlas", kRigAtlas);
        writeFile(dir / "rig.json", kRigJson);
        writeFile(dir / "plain.json", kPlainJson);
        // An opaque white 16x16 RGBA image, 1024 bytes, matching the page size given in the atlas.
        // Binary mode below keeps the PNG bytes from being altered by newline translation.
        const std::vector<uint8_t> white(16 * 16 * 4, 255);
        const auto png = encodePng(16, 16, white.data(), true);
        std::ofstream(dir / "rig.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        runScene(scene);
    }
    // Loads one of the written skeletons at scale 1 onto the layer. ASSERT_NE can't be used in a
    // function that returns a value, so a failed load is only recorded here, and each test must
    // check for null itself before using the pointer.
    SkeletonAnimation* rig(const char* json = "rig.json", const char* atlas = "rig.atlas") {
        SkeletonAnimation* skeleton = createSkeletonAnimation(layer, (writableDir() / json).string(),
                                                              (writableDir() / atlas).string(), 1.0f,
                                                              {400, 300}, 2);
        EXPECT_NE(skeleton, nullptr);
        return skeleton;
    }
};

TEST_F(ActionsTest, SkeletonFactoryAddsTheNodeWithoutAnAnimation) {
    SkeletonAnimation* skeleton = createSkeletonAnimation(layer, (writableDir() / "rig.json").string(),
                                                          (writableDir() / "rig.atlas").string(), 0.5f, {400, 300}, 7);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getParent(), layer);
    EXPECT_EQ(skeleton->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 0.5f);
    EXPECT_EQ(skeleton->getPosition(), (Vec2{400, 300}));
    // Both tracks are checked because the helpers differ: SetAnimation works on track 1, while
    // CompareRunningAnimation looks at track 0.
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(1), nullptr);

    // Counted after the successful creation, so the failed one below has to leave the layer
    // exactly as it was, with no half-built child.
    const size_t children = layer->getChildrenCount();
    EXPECT_EQ(createSkeletonAnimation(layer, "missing.json", "missing.atlas", 1.0f, {0, 0}, 0), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children);
}

TEST_F(ActionsTest, SoundChainCutsEachLineAtItsLength) {
    const std::string longLine = "Good job you practiced this ritual well, let's move on to the next ritual.mp3";  // ~6 s
    const std::string shortLine = "Zorvelle.mp3";                                                                   // ~1 s
    // Each action lasts 2 s whatever the length of its file: the first line is longer and gets
    // cut, the second is shorter and leaves silence. The whole chain therefore takes 4 s.
    layer->runAction(Sequence::create(SoundAction::create(longLine, 2.0f, 0), SoundAction::create(shortLine, 2.0f, 0)));
    frames(1);
    auto& audio = AudioEngine::instance();
    ASSERT_EQ(effectsPlayed(), std::vector<std::string>{longLine});
    // Read now, because last("effect") will return the second line's entry once that has started.
    const unsigned first = static_cast<unsigned>(trace().last("effect")->num("id"));

    advance(1.9);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    // t = 2.05, just past the border between the two actions: the first effect must be stopped and
    // the second started by the same change.
    advance(0.15);
    EXPECT_FALSE(audio.isEffectPlaying(first));  // cut at 2 s, not played to its end
    ASSERT_EQ(effectsPlayed().size(), 2u);
    EXPECT_EQ(effectsPlayed()[1], shortLine);
    const unsigned second = static_cast<unsigned>(trace().last("effect")->num("id"));
    EXPECT_NEAR(trace().last("effect")->time, 2.0, 0.02);
    EXPECT_TRUE(audio.isEffectPlaying(second));

    advance(1.4);  // t = 3.45: the short line has ended by itself, the action still runs
    EXPECT_FALSE(audio.isEffectPlaying(second));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    // t = 4.05, past the 4 s total: the sequence is gone and has started no third effect.
    advance(0.6);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(ActionsTest, PropertyActionsActInTheFrameTheyAreReached) {
    // Created with a local z-order of 4, so the 0 expected below can only come from ZorderLocal.
    Sprite* sprite = createSprite(layer, "Level.png", {100, 100}, 4);
    // The three changes take no time, so one frame must run through them all and reach the delay.
    // The delay keeps the sequence alive, which shows that the values were set on the way and not
    // at its end.
    sprite->runAction(Sequence::create(TagChange::create(77), ZorderLocal::create(0), ZorderGlobal::create(500),
                                       DelayTime::create(1.0f)));
    frames(1);
    EXPECT_EQ(sprite->getTag(), 77);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(sprite->getGlobalZOrder(), 500.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);  // the delay goes on
}

TEST_F(ActionsTest, SetAnimationInARepeatRestartsFromTheFirstFrame) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    // The loop starts a new round every 0.5 s. At 0.4 s the track time is about 0.4; at 0.65 s it
    // is about 0.15, because the second round set the animation again. Had "walk" simply gone on,
    // it would be 0.65 and fail the 0.2 limit.
    skeleton->runAction(RepeatForever::create(
        Sequence::create(SetAnimation::create(skeleton, "walk", true), DelayTime::create(0.5f))));
    advance(0.4);
    skeleton::TrackEntry* entry = skeleton->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "walk");
    EXPECT_TRUE(entry->getLoop());
    EXPECT_GT(entry->getTrackTime(), 0.3f);
    advance(0.25);  // past the repeat at 0.5 s: set afresh
    // Fetched again instead of reusing the earlier pointer, since setting the animation afresh may
    // have replaced the track's entry.
    entry = skeleton->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_LT(entry->getTrackTime(), 0.2f);
}

TEST_F(ActionsTest, AddAnimationQueuesOnTrackOne) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    // Both actions run in the same frame. The added animation must wait behind "walk" as its next
    // entry; if it replaced the current one, the first name check would fail.
    skeleton->runAction(Sequence::create(SetAnimation::create(skeleton, "walk", false),
                                         AddAnimation::create(skeleton, "TapHead", true)));
    frames(1);
    skeleton::TrackEntry* entry = skeleton->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "walk");
    ASSERT_NE(entry->getNext(), nullptr);
    EXPECT_EQ(entry->getNext()->getAnimationName(), "TapHead");
}

TEST_F(ActionsTest, CompareRunningAnimationLooksAtTrackZeroOnly) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FALSE(CompareRunningAnimation(skeleton, "walk"));  // empty track 0
    // Fills track 1 only, so the comparison still says false although "walk" is playing there. It
    // turns true once track 0 gets the animation, and the name has to match in case as well.
    skeleton->runAction(SetAnimation::create(skeleton, "walk", true));
    frames(1);
    ASSERT_NE(skeleton->getCurrent(1), nullptr);
    EXPECT_FALSE(CompareRunningAnimation(skeleton, "walk"));
    skeleton->setAnimation(0, "walk", true);
    EXPECT_TRUE(CompareRunningAnimation(skeleton, "walk"));
    EXPECT_FALSE(CompareRunningAnimation(skeleton, "Walk"));
}

TEST_F(ActionsTest, RandomTapAnimationPicksAmongTheTapNamesAsWritten) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    std::set<std::string> seen;
    // With two names drawn evenly, the chance that 64 draws miss one of them is 2 in 2^64, so the
    // test doesn't fail by bad luck. Comparing the whole set also proves that "walk" was never
    // picked and that the mixed case is returned unchanged.
    for (int i = 0; i < 64; ++i) seen.insert(GetRandomTapAnimation(skeleton));
    EXPECT_EQ(seen, (std::set<std::string>{"TapHead", "happy_tAp"}));

    SkeletonAnimation* plain = rig("plain.json", "plain.atlas");
    ASSERT_NE(plain, nullptr);
    // Without a tap animation the result is this marker text, not an empty string, so callers have
    // to compare with it before playing the name.
    EXPECT_EQ(GetRandomTapAnimation(plain), "NOTFOUND");
}

TEST_F(ActionsTest, DurationsAndSlotVisibility) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    // The duration is the time of the last key: 1 s for "walk" and 0.5 s for "TapHead". An unknown
    // name gives 0 instead of failing.
    EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton, "walk"), 1.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton, "TapHead"), 0.5f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton, "Nope"), 0.0f);

    // Hiding works through the slot colour's alpha, 0 for hidden and 1 for shown; the attachment
    // itself isn't checked here.
    HideSlot(skeleton, "Flower_1");
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_1")->getColor().a, 0.0f);
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_2")->getColor().a, 1.0f);
    HideSlot(skeleton, "NoSuchSlot");  // logged, nothing else
    ShowSlot(skeleton, "Flower_1");
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_1")->getColor().a, 1.0f);

    // The text may match anywhere in a slot name: "Flower" hits both flowers but not "arm_slot",
    // and "_2" below brings back only "Flower_2", which shows that it isn't just a prefix test.
    HideSlotSubStr(skeleton, "Flower");
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_1")->getColor().a, 0.0f);
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_2")->getColor().a, 0.0f);
    EXPECT_FLOAT_EQ(skeleton->findSlot("arm_slot")->getColor().a, 1.0f);
    ShowSlotSubStr(skeleton, "_2");
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_2")->getColor().a, 1.0f);
    EXPECT_FLOAT_EQ(skeleton->findSlot("Flower_1")->getColor().a, 0.0f);
}

TEST_F(ActionsTest, SkeletonSpriteFollowsItsBone) {
    SkeletonAnimation* skeleton = rig();
    ASSERT_NE(skeleton, nullptr);
    SkeletonSprite* sprite = SkeletonSprite::create("Level.png", skeleton);
    ASSERT_NE(sprite, nullptr);
    // The sprite is made a child of the skeleton by create() itself, so its position is in the
    // skeleton's own space and can be compared with the bone's coordinates directly. A missing
    // image gives null.
    EXPECT_EQ(sprite->getParent(), skeleton);
    EXPECT_EQ(SkeletonSprite::create("Missing.png", skeleton), nullptr);

    // The 5 and -5 are added to the bone's position and the 15 is the rotation offset, as the
    // checks below show.
    sprite->AttachBone("arm", 5.0f, -5.0f, 1.0f, 1.0f, 15.0f);
    skeleton->setAnimation(0, "walk", false);
    advance(0.5);
    const skeleton::Bone* arm = skeleton->findBone("arm");
    EXPECT_NEAR(sprite->getPosition().x, arm->getWorldX() + 5.0f, 1e-3f);
    EXPECT_NEAR(sprite->getPosition().y, arm->getWorldY() - 5.0f, 1e-3f);
    // The bone's angle is subtracted because bones turn counter-clockwise and nodes clockwise.
    // Halfway through "walk" the arm stands at its set-up 30 plus 45, so 75 degrees, and the
    // sprite at 15 - 75 = -60.
    EXPECT_NEAR(sprite->getRotation(), 15.0f - arm->getRotation(), 1e-3f);
    EXPECT_GT(arm->getRotation(), 30.0f);  // the walk turned it

    SkeletonSprite* loose = SkeletonSprite::create("Level.png", skeleton);
    loose->setPosition(1, 2);
    // A name that matches no bone must leave the sprite where it was put, even as frames go by.
    loose->AttachBone("no_such_bone");
    advance(0.1);
    EXPECT_EQ(loose->getPosition(), (Vec2{1, 2}));
}
