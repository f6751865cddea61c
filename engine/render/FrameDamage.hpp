#pragma once
// What changed on screen between two frames of one renderer: the pixels whose covering commands
// differ, as a few rectangles, so that a frame can redraw only those over the previous picture.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/Rasterizer.hpp"

namespace zv {

class FrameDamage {
public:
    /// Damage rectangles beyond this many are merged (each one costs a pass over the commands).
    static constexpr size_t kMaxRects = 8;
    /// The estimated cost of a pixel copied from the kept first commands, and of one cleared,
    /// against one drawn; of a command drawn within a rectangle, and of each of its vertices.
    static constexpr double kCopyCost = 0.5, kClearCost = 0.25, kCallCost = 400, kVertexCost = 8;
    /// Only what changed is drawn when that is estimated to cost less than this share of a whole
    /// redraw (the estimate is rough: the saving must be clear).
    static constexpr double kClearlyCheaper = 0.8;

    /// The pixels `command` may change when drawn through `worldToPixels` within `clip` (its
    /// scissor and the frame): the box of its transformed vertices, grown for the bilinear filter
    /// of pictures, clipped; the whole clip when part of it lies behind the eye; empty when it
    /// draws nothing.
    static raster::ClipRect boundsOf(const DrawCommand& command, const Mat4& worldToPixels, raster::ClipRect clip);

    /// Compares a new frame (`order`: its commands in draw order, `clips`: each one's clip) with
    /// the one compared last, and keeps the new one for the next call. False when the frame must
    /// be drawn whole: no frame before, another projection or size. Otherwise rects() are the
    /// disjoint rectangles to redraw (none: nothing changed); see choose().
    /// A changed command that an unchanged opaque picture drawn after it hides wholly (in the
    /// frame it belongs to) damages nothing.
    bool compare(const std::vector<const DrawCommand*>& order, const std::vector<raster::ClipRect>& clips,
                 const Mat4& worldToPixels, int width, int height);
    /// The same with each command's bounds (boundsOf) and the occluders among them (occluderOf,
    /// at increasing indices of `order`) already found.
    bool compare(const std::vector<const DrawCommand*>& order, const std::vector<raster::ClipRect>& clips,
                 const std::vector<raster::ClipRect>& bounds, const std::vector<raster::Occluder>& occluders,
                 const std::vector<size_t>& occluderAt, const Mat4& worldToPixels, int width, int height);
    /// After a compare() that returned true, with the commands before `from` (an index of its
    /// order) drawn already where rects() begin (a kept picture of them; 0: none): false when
    /// drawing the whole frame is estimated to cost about as much as the damaged rectangles or
    /// less; otherwise rects() become the cheapest of a few ways to merge the damage.
    bool choose(size_t from);
    /// The estimated cost of redrawing `rects` from the commands at `from` on.
    [[nodiscard]] double costOf(const std::vector<raster::ClipRect>& rects, size_t from) const;
    /// The rectangles to redraw after a compare() that returned true.
    [[nodiscard]] const std::vector<raster::ClipRect>& rects() const { return m_rects; }
    /// Each command's bounds (boundsOf) in the order given to the last compare().
    [[nodiscard]] const std::vector<raster::ClipRect>& bounds() const { return m_bounds; }
    /// How many of the last compared frame's first commands (counting those that draw
    /// something) are the previous frame's first ones, unchanged; 0 when it was not comparable.
    [[nodiscard]] size_t head() const { return m_head; }
    /// Where in the order given to the last compare() the command after the first `drawing`
    /// ones that draw something lies (the order's size when there are no more).
    [[nodiscard]] size_t orderIndexAfter(size_t drawing) const {
        return drawing < m_new.entries.size() ? m_new.entries[drawing].orderIndex : m_bounds.size();
    }
    /// Forgets the previous frame: the next compare() asks for a whole frame.
    void forget() { m_valid = false; }

    /// Appends to `out` the parts of `rect` that `occluder` does not hide: none when it hides it
    /// all, else `rect` less the occluder's box (up to four rectangles).
    static void cutHidden(const raster::ClipRect& rect, const raster::Occluder& occluder, std::vector<raster::ClipRect>& out);
    /// Cuts every rectangle of `rects` so (in place) while they stay at most `maxRects`.
    static void cutHidden(std::vector<raster::ClipRect>& rects, const raster::Occluder& occluder, size_t maxRects,
                          std::vector<raster::ClipRect>& scratch);

    /// Merges `rects` (any, overlapping or not) into at most `maxRects` disjoint rectangles that
    /// cover them all.
    static void merge(std::vector<raster::ClipRect>& rects, size_t maxRects);

private:
    // What decides a command's pixels, with its bounds; the vertices and indices are in the pools.
    struct Entry {
        uint64_t hash = 0;
        raster::ClipRect bounds;
        uint64_t textureSerial = 0;
        Mat4 transform;
        BlendFunc blend;
        bool scissored = false;
        Rect scissor;
        uint32_t vertexAt = 0, vertexCount = 0, indexAt = 0, indexCount = 0;
        size_t orderIndex = 0;
    };
    struct Frame {
        std::vector<Entry> entries;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<std::pair<size_t, raster::Occluder>> occluders;  // entry index, what it hides
        void clear() {
            entries.clear();
            occluders.clear();
            vertices.clear();
            indices.clear();
        }
    };
    static bool same(const Frame& a, const Entry& x, const Frame& b, const Entry& y);
    // The old frame's index matched to each new entry (or -1); returns the common head's length.
    size_t match(std::vector<int>& newToOld) const;

    Frame m_old, m_new;
    bool m_valid = false;
    size_t m_head = 0;
    Mat4 m_projection;
    int m_width = 0, m_height = 0;
    std::vector<raster::ClipRect> m_rects, m_bounds;
};

}  // namespace zv
