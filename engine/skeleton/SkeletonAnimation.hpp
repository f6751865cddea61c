#pragma once
// The scene-graph node that shows an animated skeleton.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawCommand.hpp"
#include "engine/scene/Node.hpp"
#include "engine/skeleton/AnimationState.hpp"
#include "engine/skeleton/Skeleton.hpp"

namespace zv {

/// Owns one skeleton instance and its animation state on shared skeleton data. Every frame (while
/// scheduled and not paused) it advances the state, poses the skeleton and recomputes world
/// transforms; it draws its attachments in slot draw order. Skeleton space is the node's space:
/// y up, the root at the node's position; bone angles count counter-clockwise.
class SkeletonAnimation : public Node {
public:
    using Listener = skeleton::AnimationState::Listener;

    /// Loads the atlas (page pictures through the texture cache) and the skeleton file with the
    /// given scale and builds a node on the result; null (logged) when either fails to load.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    /// A node on already loaded data. The node always retains the data while it lives, so data
    /// shared with a cache stays valid when the node goes; `ownsData` is recorded only.
    static SkeletonAnimation* createWithData(skeleton::SkeletonData* data, bool ownsData = false);
    ~SkeletonAnimation() override;

    /// The loading step of createWithJsonFile: load, then build on the data. Override it to take
    /// data from elsewhere (a cache); use loadSkeletonData and setSkeletonData to do so.
    virtual bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);

    [[nodiscard]] const char* typeName() const override { return "SkeletonAnimation"; }
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;
    /// The figure has no content size; its box is the node-space bounds of the attachments of
    /// the current pose (slots that draw nothing, e.g. alpha 0, are left out) under the node's
    /// own transform, so touch tests hit what is shown. Empty without visible attachments and
    /// at scale 0.
    [[nodiscard]] Rect getBoundingBox() const override;
    /// The bounds in node space of the current pose's visible attachments (empty without any).
    [[nodiscard]] Rect getSkeletonBounds() const;

    // Animations (see AnimationState for the rules). Unknown names log and return null.
    skeleton::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    skeleton::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTrack(int track = 0);
    void clearTracks();
    /// The current entry of the track, or null.
    [[nodiscard]] skeleton::TrackEntry* getCurrent(int track = 0) const;
    /// The named animation of the data (its duration() is in seconds), or null.
    [[nodiscard]] const skeleton::Animation* findAnimation(const std::string& name) const;
    /// Playback speed of the whole state, default 1.
    void setTimeScale(float scale);
    [[nodiscard]] float getTimeScale() const;
    /// Receives track starts, ends, completions and animation events.
    void setAnimationListener(Listener listener);

    // Pose
    /// The bone by name (world position in node space: getWorldX/getWorldY), or null.
    [[nodiscard]] skeleton::Bone* findBone(const std::string& name) const;
    /// The slot by name (its colour's alpha 0 hides what it shows), or null.
    [[nodiscard]] skeleton::Slot* findSlot(const std::string& name) const;
    /// Switches skin; false for an unknown name.
    bool setSkin(const std::string& skinName);
    /// Shows an attachment (empty name: none) in a slot; false when either is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Recomputes world transforms now (after changing bones by hand).
    void updateWorldTransform();

    /// Null until data is set (a failed load).
    [[nodiscard]] skeleton::Skeleton* getSkeleton() const { return m_skeleton.get(); }
    [[nodiscard]] skeleton::AnimationState* getState() const { return m_state.get(); }
    [[nodiscard]] skeleton::SkeletonData* getSkeletonData() const { return m_data.get(); }
    [[nodiscard]] bool ownsSkeletonData() const { return m_ownsData; }

    /// Appends this figure's draw commands (node space) to `out`; what draw submits. Slots
    /// that are fully transparent or show no textured attachment add nothing.
    void buildDrawCommands(std::vector<DrawCommand>& out, const Mat4& nodeToWorld) const;

protected:
    SkeletonAnimation();
    /// Loads atlas and skeleton from files; null (logged) on failure.
    [[nodiscard]] static Ref<skeleton::SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                                       const std::string& atlasFile, float scale);
    /// Builds the skeleton and the animation state on `data` (retained) in the setup pose.
    void setSkeletonData(skeleton::SkeletonData* data, bool ownsData);
    /// Prepares the node (per-frame update); called by the init paths, may be called again.
    virtual void initialize();

private:
    /// Computes the node-space vertices of what `slot` shows into m_worldVertices; their count,
    /// 0 when the slot shows nothing drawable.
    size_t computeSlotVertices(const skeleton::Slot& slot) const;

    Ref<skeleton::SkeletonData> m_data;
    std::unique_ptr<skeleton::Skeleton> m_skeleton;
    std::unique_ptr<skeleton::AnimationState> m_state;
    bool m_ownsData = false;
    mutable std::vector<float> m_worldVertices;
    mutable std::vector<DrawCommand> m_commands;
};

}  // namespace zv
