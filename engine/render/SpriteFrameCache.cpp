/*
 * Maps names to retained frames, filled from text sheets or by hand. A sheet's picture is loaded
 * before its lines are read, because each rectangle is checked against the picture's size before a
 * frame is made. A lookup tries the map first, then takes the name as a picture file and wraps the
 * shared texture in a new frame that stays out of the map.
 */
#include "engine/render/SpriteFrameCache.hpp"

#include <sstream>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"

namespace zv {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) m_frames[name] = Ref<SpriteFrame>(frame);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile) {
    const auto text = FileUtils::instance().getString(sheetFile);
    if (!text) {
        log("SPRITEFRAME: %s: file not found", sheetFile.c_str());
        return 0;
    }
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) return 0;
    std::istringstream lines(*text);
    std::string line;
    int added = 0, lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string name;
        if (!(in >> name)) continue;
        float x, y, w, h;
        if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) {
            log("SPRITEFRAME: %s:%d: frame \"%s\" needs x y w h", sheetFile.c_str(), lineNo, name.c_str());
            continue;
        }
        // These five are optional: what the line leaves out stays 0. A zero original size makes
        // SpriteFrame::create fall back to the rectangle's size.
        int rotated = 0;
        float ox = 0, oy = 0, ow = 0, oh = 0;
        in >> rotated >> ox >> oy >> ow >> oh;
        // A turned region swaps its sides: a 30 × 10 frame at (100, 0) reaches to x 110 and y 30.
        const float sw = rotated ? h : w, sh = rotated ? w : h;
        if (x < 0 || y < 0 || x + sw > texture->width() || y + sh > texture->height()) {
            log("SPRITEFRAME: %s:%d: frame \"%s\" lies outside %s", sheetFile.c_str(), lineNo, name.c_str(),
                textureFile.c_str());
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, Rect(x, y, w, h), rotated != 0, {ox, oy}, {ow, oh}), name);
        // A name repeated in the sheet replaces the earlier frame and is counted again.
        ++added;
    }
    return added;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (auto it = m_frames.find(name); it != m_frames.end()) return it->second.get();
    Texture* texture = TextureCache::instance().addImage(name);
    if (!texture) {
        log("SPRITEFRAME: no frame or picture named %s", name.c_str());
        return nullptr;
    }
    // Not kept here: the texture cache shares the picture, and a purge there must re-read it.
    return SpriteFrame::createWithTexture(texture);
}

// The name may still resolve afterwards, to a picture file so named.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeAllSpriteFrames() { m_frames.clear(); }

}  // namespace zv
