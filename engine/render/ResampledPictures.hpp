#pragma once
// Pictures that do not move keep their resampled pixels: a picture quad drawn the same way (same
// texture, same pixel mapping and frame, same colour and blend) on consecutive frames is
// resampled once into premultiplied rows, and later draws blend (or copy, where opaque) those
// rows instead of filtering the texture again. The rows are the very pixels the filter gives, on
// every kernel tier, so nothing on screen changes.
//
// The store is bounded in bytes and evicts the least recently used picture first, but never one
// drawn on the frame being drawn or the one before (a still frame larger than the budget would
// otherwise resample some of its pictures every frame); it drops the pictures of a texture once
// that texture is gone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::raster::kept {

/// Everything the resampled pixels depend on.
struct PictureKey {
    uint64_t serial = 0;       // the texture (serials are never reused)
    double texelToPixel[9] = {};
    int frame[4] = {};         // the texels it samples, [x0, x1) × [y0, y1)
    uint32_t modulate = 0;     // premultiplied colour × opacity
    uint8_t blend = 0;         // over or add
    int8_t tier = 0;           // the kernel tier that resampled it
    bool affine = true;
    int targetWidth = 0, targetHeight = 0;
    [[nodiscard]] bool operator==(const PictureKey& o) const;
};

/// One kept picture: the premultiplied, modulated pixels of its bounds [x0, x1) × [y0, y1)
/// within the target (zero where the picture leaves the target alone), and for each row the
/// columns that are not zero and the longest run of opaque ones (relative to x0).
struct Picture {
    PictureKey key;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<uint32_t> pixels;
    struct Row {
        int32_t lo = 0, hi = 0;          // non-zero columns [lo, hi)
        int32_t opaqueLo = 0, opaqueHi = 0;  // opaque columns [opaqueLo, opaqueHi), inside [lo, hi)
    };
    std::vector<Row> rows;
    uint64_t used = 0;       // the clock of its last use
    uint64_t usedFrame = 0;  // the frame of its last use
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(width()); }
    [[nodiscard]] const uint32_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(width());
    }
    [[nodiscard]] size_t bytes() const { return pixels.size() * 4; }
};

/// Marks the start of a frame (the renderer calls it once per frame drawn).
void nextFrame();

/// The kept picture for `key`, or null. A miss also notes that the picture was drawn this frame.
Picture* find(const PictureKey& key);

/// True when a picture missed by find() is worth keeping now: it was drawn the same way on the
/// frame before this one.
bool worthKeeping(const PictureKey& key);

/// Makes room for and returns a new picture of the pixels [x0, x1) × [y0, y1), zero-filled;
/// null when it does not fit the budget even after evicting what may be evicted.
Picture* keep(const PictureKey& key, int x0, int y0, int x1, int y1);

/// Fills in `picture.rows` from its pixels (after they were resampled).
void summarise(Picture& picture);

/// Drops the pictures of a texture (called when the texture is destroyed).
void forgetTexture(uint64_t serial);

/// Drops everything.
void clear();

/// The byte budget: kDefaultBudget (the default) is three frames' worth of the target drawn
/// into (9.4 MB at 1024 × 768, 31 MB at 2400 × 1080); 0 keeps nothing.
constexpr size_t kDefaultBudget = SIZE_MAX;
void setBudget(size_t bytes);
[[nodiscard]] size_t budgetFor(int targetWidth, int targetHeight);

struct Stats {
    size_t pictures = 0, bytes = 0;
    uint64_t resampled = 0;  // pictures resampled into the store
    uint64_t reused = 0;     // draws served from it
    uint64_t evicted = 0;    // pictures evicted for room
    uint64_t forgotten = 0;  // pictures dropped with their texture
};
[[nodiscard]] Stats stats();

/// Facts of a texture computed once: whether every texel has one value (and which).
struct TextureFacts {
    bool uniform = false;
    uint32_t texel = 0;
};
/// `texels`: the texture's RGBA bytes, width × height × 4.
const TextureFacts& factsOf(uint64_t serial, const uint8_t* texels, int width, int height);

}  // namespace zv::raster::kept
