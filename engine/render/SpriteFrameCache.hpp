#pragma once
// Named sprite frames: from atlas sheets, added by hand, or a single picture file by its name.
#include <string>
#include <unordered_map>

#include "engine/base/RefCounted.hpp"
#include "engine/render/SpriteFrame.hpp"

namespace zv {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Registers (and retains) `frame` under `name`, replacing an earlier one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Reads a sheet description: one frame per line, `name x y w h [rotated [offX offY origW origH]]`
    /// over the picture `textureFile` (texel rects, top-left origin; '#' starts a comment).
    /// Returns the number of frames added; a malformed line is logged and skipped.
    int addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile);
    /// The frame registered under `name`; otherwise the picture file of that name as a
    /// whole-texture frame (a new autoreleased frame over the shared texture, so a texture purge
    /// is honoured); null with a log line when neither exists.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, Ref<SpriteFrame>> m_frames;
};

}  // namespace zv
