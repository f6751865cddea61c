/*
 * Checks the rectangle, 2D affine and 4 x 4 matrix types by worked values and round trips. Exact
 * comparisons are used where the inputs give whole numbers, and a tolerance of 1e-4 where rotation
 * brings in rounding. The matrix test takes the affine type as its reference.
 */
#include <gtest/gtest.h>

#include "engine/math/AffineTransform.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Rect.hpp"

using zv::AffineTransform;
using zv::Mat4;
using zv::Rect;
using zv::Vec2;

TEST(Rect, ContainmentAndIntersection) {
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.contains({10, 20}));    // edges count
    EXPECT_TRUE(r.contains({110, 70}));
    EXPECT_FALSE(r.contains({111, 70}));
    EXPECT_FALSE(Rect(5, 5, 0, 10).contains({5, 5})) << "a zero-area rect contains nothing";
    EXPECT_FALSE(Rect(5, 5, 10, 0).contains({5, 5}));

    // r spans x 10 to 110 and y 20 to 70, so the overlap runs from 60 to 110 and from 40 to 70: 50
    // by 30.
    EXPECT_EQ(r.intersection(Rect(60, 40, 100, 100)), Rect(60, 40, 50, 30));
    EXPECT_FALSE(r.intersection(Rect(110, 20, 10, 10))) << "touching edges share no area";
    EXPECT_FALSE(r.intersection(Rect(20, 30, 0, 0)));
    // An empty rect must not count as a point; including the origin would give (0, 0, 110, 70).
    EXPECT_EQ(r.united(Rect(0, 0, 0, 0)), r);
    EXPECT_EQ(Rect(0, 0, 10, 10).united(Rect(20, 5, 5, 10)), Rect(0, 0, 25, 15));
}

TEST(AffineTransform, ComposesInvertsAndBoundsRects) {
    const AffineTransform t = AffineTransform::translation(5, -3) * AffineTransform::rotationCcw(30) *
                              AffineTransform::scaling(2, 0.5f);
    const Vec2 p{7, 11};
    const Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_EQ(AffineTransform::scaling(0, 1).inverted().determinant(), 0.0f) << "a singular map inverts to zero";

    // A quarter turn counterclockwise takes (x, y) to (-y, x), so the box covers x -20 to 0 and y
    // 0 to 10.
    const Rect box = AffineTransform::rotationCcw(90).apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(box.minX(), -20, 1e-4);
    EXPECT_NEAR(box.maxY(), 10, 1e-4);
}

TEST(Mat4, RoundTripsAndMatchesTheAffinePart) {
    const AffineTransform a = AffineTransform::translation(100, 50) * AffineTransform::rotationCcw(-15);
    const Mat4 m = Mat4::fromAffine(a);
    EXPECT_TRUE(m.isAffine2D());
    const Vec2 p = m.applyPoint({3, 4}), q = a.apply({3, 4});
    EXPECT_NEAR(p.x, q.x, 1e-4);
    EXPECT_NEAR(p.y, q.y, 1e-4);

    const Mat4 r = Mat4::translation(512, 384, 0) * Mat4::rotationY(40) * Mat4::translation(-512, -384, 0);
    EXPECT_FALSE((Mat4::perspective(60, 4.0f / 3, 1, 2000) * r).isAffine2D());
    const Mat4 identity = r * r.inverted();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(identity.at(i, j), i == j ? 1.0f : 0.0f, 1e-4) << i << "," << j;
}
