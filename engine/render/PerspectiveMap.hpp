#pragma once
// The exact pixel-to-texel map of a perspective picture's rows, as the rasterizer samples them:
// one point at a time, and a whole row's points at once in vectors (two doubles per SSE2
// register, four on the AVX2 tier). Both give the very same bits; they are declared here so the
// tests can hold the vector map to the scalar one.
#include <cstdint>

namespace zv::raster::perspective {

/// 16.16 fixed point as the sampler takes it: v clamped to ±30000, truncated, then rounded half
/// away from zero on the exact remainder. NaN gives 0.
int32_t toFixed(double v);
/// toFixed of n values in vectors (the tier's width): out[i] == toFixed(v[i]), bit for bit.
void toFixedMany(const double* v, int n, int32_t* out);

/// A perspective row: texel (u, v, w) = h · (x + 0.5, yc, 1) for the pixel centre of column x.
/// `wInside` is w at a point inside the polygon: the map holds only where w has its sign.
struct RowMap {
    double h[3][3];
    double yc;
    double wInside;
};

/// The exact map at column x: s = toFixed(u / w − 0.5), t = toFixed(v / w − 0.5). False at or
/// behind the horizon (|w| ≤ 1e-12, or w of the other sign than wInside, or NaN), with
/// s = t = −2^30.
bool mapPoint(const RowMap& row, int x, int32_t& s, int32_t& t);
/// mapPoint at n columns at once, in vectors: the same bits and the same verdicts (ok may be
/// null). Returns whether every column is in front.
bool mapPoints(const RowMap& row, const int32_t* x, int n, int32_t* s, int32_t* t, bool* ok);

}  // namespace zv::raster::perspective
