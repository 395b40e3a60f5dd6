#include "editor/canvas/core/DragTracker.h"

#include "editor/canvas/core/ModifierSource.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

class HeldModifiers final : public ModifierSource {
public:
    Qt::KeyboardModifiers modifiers() const override { return held; }
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

TEST(DragTrackerTest, StartsAtTheMinimumDistanceAndMeasuresFromThePress)
{
    struct Case {
        double minimum;
        QPointF first; // the first pointer position after the press at (100, 100)
        bool started;
    };
    for (const Case& c : { Case { 10, { 109, 100 }, false }, Case { 10, { 106, 108 }, true },
             Case { 1, { 100.5, 100 }, false }, Case { 1, { 101, 100 }, true },
             Case { 0, { 100, 100 }, false }, Case { 0, { 100.1, 100 }, true } }) {
        DragTracker tracker({ 100, 100 }, c.minimum);
        EXPECT_EQ(tracker.update(c.first), c.started) << c.minimum << " " << c.first.x();
        EXPECT_EQ(tracker.justStarted(), c.started);
    }
    DragTracker tracker({ 100, 100 }, 10);
    tracker.update({ 120, 90 });
    tracker.update({ 95, 130 }); // once started, it stays started, also back near the press
    EXPECT_TRUE(tracker.started());
    EXPECT_FALSE(tracker.justStarted());
    EXPECT_EQ(tracker.translation(), QSizeF(-5, 30));
}

TEST(DragTrackerTest, ReadsAltOnceWhenTheDragStarts)
{
    HeldModifiers modifiers;
    DragTracker early({ 0, 0 }, 10, &modifiers);
    modifiers.held = Qt::AltModifier;
    early.update({ 5, 0 }); // not started yet: Alt is not read
    modifiers.held = Qt::NoModifier;
    early.update({ 12, 0 });
    EXPECT_FALSE(early.altAtStart());

    DragTracker held({ 0, 0 }, 10, &modifiers);
    modifiers.held = Qt::AltModifier;
    held.update({ 12, 0 });
    modifiers.held = Qt::NoModifier; // letting go before the end still duplicates
    held.update({ 40, 0 });
    EXPECT_TRUE(held.altAtStart());
}

} // namespace
} // namespace glimplet
