/*
 * Keeps the resampled pixels of pictures that are drawn identically frame after frame, within a
 * byte budget. find looks a key up; after a miss, worthKeeping tells whether the same key was also
 * asked about on the previous frame, and keep reserves zeroed pixels, which must be filled before
 * summarise scans them. nextFrame drives the ageing that sightings and the eviction in keep depend
 * on. Everything lives in one process-wide store, which also caches per-texture facts until
 * forgetTexture.
 */
#include "engine/render/ResampledPictures.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace zv::raster::kept {

bool PictureKey::operator==(const PictureKey& o) const {
    // Bytes are compared, not values, so the slightest change to the map makes another key.
    return serial == o.serial && std::memcmp(texelToPixel, o.texelToPixel, sizeof texelToPixel) == 0 &&
           std::equal(frame, frame + 4, o.frame) && modulate == o.modulate && blend == o.blend && tier == o.tier &&
           affine == o.affine && targetWidth == o.targetWidth && targetHeight == o.targetHeight;
}

namespace {

struct Sighting {
    PictureKey key;
    uint64_t frame = 0;
};

struct Store {
    std::vector<std::unique_ptr<Picture>> pictures;
    std::vector<Sighting> sightings;  // pictures drawn this frame or the one before, not kept
    std::unordered_map<uint64_t, TextureFacts> facts;
    uint64_t frame = 1;
    // Orders uses within a frame, where the frame number alone would tie.
    uint64_t clock = 0;
    size_t bytes = 0;
    size_t budget = kDefaultBudget;
    Stats counts;
};

Store& store() {
    // Never destroyed: textures released at exit still tell it they are gone.
    static Store* s = new Store;
    return *s;
}

// Fills the gap with the last picture, so indices change but the other pictures keep their
// addresses.
void drop(Store& s, size_t index) {
    s.bytes -= s.pictures[index]->bytes();
    s.pictures[index] = std::move(s.pictures.back());
    s.pictures.pop_back();
}

}  // namespace

void nextFrame() {
    Store& s = store();
    ++s.frame;
    // Only the frame before this one counts as "drawn the same way again".
    std::erase_if(s.sightings, [&](const Sighting& seen) { return seen.frame + 1 < s.frame; });
}

Picture* find(const PictureKey& key) {
    Store& s = store();
    for (auto& p : s.pictures)
        if (p->key.serial == key.serial && p->key == key) {
            p->used = ++s.clock;
            p->usedFrame = s.frame;
            ++s.counts.reused;
            return p.get();
        }
    return nullptr;
}

// First seen on frame 7 gives false, seen again on frame 8 gives true since 7 + 1 = 8, and a
// second call within frame 8 gives false.
bool worthKeeping(const PictureKey& key) {
    Store& s = store();
    for (Sighting& seen : s.sightings)
        if (seen.key.serial == key.serial && seen.key == key) {
            const bool before = seen.frame + 1 == s.frame;
            seen.frame = s.frame;
            return before;
        }
    s.sightings.push_back({key, s.frame});
    return false;
}

size_t budgetFor(int targetWidth, int targetHeight) {
    const size_t budget = store().budget;
    if (budget != kDefaultBudget) return budget;
    // Room for three target-sized pictures at 4 bytes a pixel: 1024 × 768 gives 9437184 bytes.
    return 3 * static_cast<size_t>(std::max(targetWidth, 0)) * static_cast<size_t>(std::max(targetHeight, 0)) * 4;
}

Picture* keep(const PictureKey& key, int x0, int y0, int x1, int y1) {
    Store& s = store();
    if (x1 <= x0 || y1 <= y0) return nullptr;
    const size_t need = static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4;
    const size_t budget = budgetFor(key.targetWidth, key.targetHeight);
    if (need > budget) return nullptr;
    // Least recently used first, but nothing drawn on this frame or the one before: a still
    // frame's pictures would otherwise push each other out and be resampled every frame.
    while (s.bytes + need > budget) {
        size_t oldest = s.pictures.size();
        // On frame 10, pictures last used on frame 8 or earlier may go; when only those of 9 and
        // 10 remain, the caller gets null.
        for (size_t i = 0; i < s.pictures.size(); ++i)
            if (s.pictures[i]->usedFrame + 1 < s.frame &&
                (oldest == s.pictures.size() || s.pictures[i]->used < s.pictures[oldest]->used))
                oldest = i;
        if (oldest == s.pictures.size()) return nullptr;
        drop(s, oldest);
        ++s.counts.evicted;
    }
    auto picture = std::make_unique<Picture>();
    picture->key = key;
    picture->x0 = x0;
    picture->y0 = y0;
    picture->x1 = x1;
    picture->y1 = y1;
    picture->pixels.assign(need / 4, 0);
    picture->used = ++s.clock;
    picture->usedFrame = s.frame;
    s.bytes += need;
    ++s.counts.resampled;
    // find answers for this key from now on; once evicted, it must be sighted on two successive
    // frames again.
    std::erase_if(s.sightings, [&](const Sighting& seen) { return seen.key == key; });
    s.pictures.push_back(std::move(picture));
    return s.pictures.back().get();
}

// Pixels with alphas 0, 128, 255, 255, 0 (the first and last wholly zero) give lo 1, hi 4 and an
// opaque run [2, 4). A row of zeros gives lo = hi = width and an empty run; of equally long runs
// the first wins.
void summarise(Picture& p) {
    const int w = p.width();
    p.rows.assign(static_cast<size_t>(p.y1 - p.y0), {});
    for (int y = p.y0; y < p.y1; ++y) {
        const uint32_t* px = p.row(y);
        Picture::Row& r = p.rows[static_cast<size_t>(y - p.y0)];
        int lo = 0, hi = w;
        while (lo < w && px[lo] == 0) ++lo;
        while (hi > lo && px[hi - 1] == 0) --hi;
        r.lo = lo;
        r.hi = hi;
        int best = 0, bestAt = lo;
        for (int x = lo; x < hi;) {
            if ((px[x] >> 24) != 255) { ++x; continue; }
            const int from = x;
            while (x < hi && (px[x] >> 24) == 255) ++x;
            if (x - from > best) { best = x - from; bestAt = from; }
        }
        r.opaqueLo = bestAt;
        r.opaqueHi = bestAt + best;
    }
}

void forgetTexture(uint64_t serial) {
    Store& s = store();
    // Backwards, because drop moves the last picture into the gap and that one has been checked
    // already.
    for (size_t i = s.pictures.size(); i-- > 0;)
        if (s.pictures[i]->key.serial == serial) {
            drop(s, i);
            ++s.counts.forgotten;
        }
    std::erase_if(s.sightings, [&](const Sighting& seen) { return seen.key.serial == serial; });
    s.facts.erase(serial);
}

void clear() {
    Store& s = store();
    s.pictures.clear();
    s.sightings.clear();
    s.bytes = 0;
}

void setBudget(size_t bytes) {
    Store& s = store();
    s.budget = bytes;
    // Down to the new budget at once, oldest first.
    const size_t limit = bytes == kDefaultBudget ? SIZE_MAX : bytes;
    while (s.bytes > limit && !s.pictures.empty()) {
        size_t oldest = 0;
        for (size_t i = 1; i < s.pictures.size(); ++i)
            if (s.pictures[i]->used < s.pictures[oldest]->used) oldest = i;
        drop(s, oldest);
        ++s.counts.evicted;
    }
}

Stats stats() {
    const Store& s = store();
    Stats out = s.counts;
    out.pictures = s.pictures.size();
    out.bytes = s.bytes;
    return out;
}

const TextureFacts& factsOf(uint64_t serial, const uint8_t* texels, int width, int height) {
    Store& s = store();
    auto it = s.facts.find(serial);
    // The serial alone is the key: once cached, the texels passed in are not read again. The
    // reference holds until forgetTexture erases the entry, since inserting into an unordered_map
    // does not move its elements.
    if (it != s.facts.end()) return it->second;
    TextureFacts f;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (n > 0) {
        std::memcpy(&f.texel, texels, 4);
        f.uniform = true;
        for (size_t i = 1; i < n && f.uniform; ++i) f.uniform = std::memcmp(texels + i * 4, texels, 4) == 0;
    }
    return s.facts.emplace(serial, f).first->second;
}

}  // namespace zv::raster::kept
