/*
 * Checks enclosingPixels, which turns a fractional rectangle into the smallest whole-pixel
 * rectangle covering it. Left and top edges round down and right and bottom edges round up.
 * Floating noise next to a whole pixel adds no row or column, and a zero-size rectangle still
 * takes one pixel.
 */
#include "platform/geometry/EnclosingPixels.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace glimplet {

TEST(EnclosingPixels, HoldsTheRectangleInWholePixels)
{
    struct Case {
        std::string name;
        QRectF rect;
        QRect pixels;
    };
    // Traced: (10.5, 20.25, 30, 40) spans x 10.5–40.5 and y 20.25–60.25, so 10–41 and 20–61, which
    // is 31×41. (−0.5, −1.5, 1, 1) spans −0.5–0.5 and −1.5–−0.5, so −1–1 and −2–0, which is 2×2.
    const std::vector<Case> cases {
        { "whole pixels stay", QRectF(10, 20, 30, 40), QRect(10, 20, 30, 40) },
        { "fractions grow outwards", QRectF(10.5, 20.25, 30, 40), QRect(10, 20, 31, 41) },
        { "noise past a boundary is ignored", QRectF(10 - 1e-9, 20 + 1e-9, 30 + 2e-9, 40),
            QRect(10, 20, 30, 40) },
        { "negative origins round down", QRectF(-0.5, -1.5, 1, 1), QRect(-1, -2, 2, 2) },
        { "an empty rectangle keeps one pixel", QRectF(7, 8, 0, 0), QRect(7, 8, 1, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enclosingPixels(c.rect), c.pixels);
    }
}

} // namespace glimplet
