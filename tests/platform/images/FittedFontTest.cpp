/*
 * Checks FittedFont::condensedToFit, which narrows a font through its stretch factor until a text
 * fits a width. The font comes back unchanged when the text already fits or the width is 0.
 * Otherwise the stretch lies between kMinimumStretch and 99 and is the widest that fits, or sits
 * at kMinimumStretch when even that is too wide and the caller must cut.
 */
#include "platform/images/FittedFont.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

TEST(FittedFont, condensesJustEnoughAndNeverBelowTheFloor)
{
    QFont font;
    // A pixel size keeps the measured advance independent of the screen's DPI.
    font.setPixelSize(11);
    const QString text = QStringLiteral("12s · 31 frames · click Finish when done");
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    ASSERT_GT(natural, 100);

    struct Case {
        const char* what;
        qreal width;
    };
    // Target widths are fractions of the text's natural advance, so the cases scale with whatever
    // default font the machine supplies.
    const Case cases[] = {
        { "fits already", natural + 1 },
        { "a tenth too long", natural * 0.9 },
        { "a sixth too long", natural * 0.84 },
        { "half too long", natural * 0.5 },
        { "no room", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont fitted = FittedFont::condensedToFit(font, text, c.width);
        const qreal advance = QFontMetricsF(fitted).horizontalAdvance(text);
        if (natural <= c.width || c.width <= 0) {
            EXPECT_EQ(fitted, font);
            continue;
        }
        EXPECT_GE(fitted.stretch(), FittedFont::kMinimumStretch);
        EXPECT_LT(fitted.stretch(), 100);
        // When the floor stretch would still overshoot the target by more than 5%, no stretch can
        // fit and the result must sit at the floor. Cases within that margin go on to the exact
        // checks below.
        if (natural * FittedFont::kMinimumStretch / 100 > c.width * 1.05) {
            EXPECT_EQ(fitted.stretch(), FittedFont::kMinimumStretch)
                << "as narrow as it goes; the caller cuts";
            continue;
        }
        EXPECT_LE(advance, c.width) << "stretch " << fitted.stretch();
        // Just enough: one step wider would not fit.
        QFont wider = fitted;
        wider.setStretch(fitted.stretch() + 1);
        EXPECT_GT(QFontMetricsF(wider).horizontalAdvance(text), c.width) << "stretch " << fitted.stretch();
    }
}

} // namespace

} // namespace glimplet
