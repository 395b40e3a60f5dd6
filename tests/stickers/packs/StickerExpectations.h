/*
 * Compare points and rectangles coordinate by coordinate within 1e-9, so floating-point layout
 * results match their written values and each coordinate that is off is reported separately.
 */
#pragma once

#include <QPointF>
#include <QRectF>
#include <gtest/gtest.h>

namespace glimplet {

inline void expectPoint(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

inline void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace glimplet
