/*
 * Checks DragStart, which decides from a press and the moves after it whether a drag begins. In
 * these cases a drag starts after a left-button press, once the pointer has moved the threshold
 * distance with the left button still held, and a later move in the same press starts no second
 * drag. release() then says whether the press was a click, meaning it ended without starting a
 * drag, and it clears the press. press() comes first and moves are fed in order, because a move's
 * answer depends on the moves before it. The default constructor takes its threshold from the
 * desktop's style hints.
 */
#include "platform/geometry/DragStart.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace glimplet {

// Traced with a 5-point threshold from (100, 100): (104, 100) is 4 away and falls short, while
// (105, 100) reaches 5. (97, 102) counts |−3| + |2| = 5 and starts, although its straight-line
// length is only about 3.6, so the distance sums both axes.
TEST(DragStart, StartsOnceTheLeftButtonHasMovedTheDistance)
{
    // One pointer move: the buttons held during it, where it lands, and whether that move should
    // start the drag.
    struct Move {
        Qt::MouseButtons held;
        QPointF to;
        bool starts;
    };
    struct Case {
        std::string name;
        Qt::MouseButton pressed;
        std::vector<Move> moves;
    };
    const QPointF from(100, 100);
    const std::vector<Case> cases {
        { "short of the distance", Qt::LeftButton, { { Qt::LeftButton, { 104, 100 }, false } } },
        { "the distance along one axis", Qt::LeftButton, { { Qt::LeftButton, { 105, 100 }, true } } },
        { "the distance over both axes", Qt::LeftButton, { { Qt::LeftButton, { 97, 102 }, true } } },
        { "one drag per press", Qt::LeftButton,
            { { Qt::LeftButton, { 110, 100 }, true }, { Qt::LeftButton, { 130, 100 }, false } } },
        { "left button let go on the way", Qt::LeftButton, { { Qt::NoButton, { 130, 100 }, false } } },
        { "the right button drags nothing", Qt::RightButton, { { Qt::RightButton, { 130, 100 }, false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh DragStart per case, so no press or started drag carries over from one case into
        // the next.
        DragStart drag(5);
        drag.press(c.pressed, from);
        for (const Move& move : c.moves)
            EXPECT_EQ(drag.moveStartsDrag(move.held, move.to), move.starts);
    }
}

// Without press() there is no starting point, so even a far move with the left button held starts
// nothing.
TEST(DragStart, AMoveWithoutAPressStartsNothing)
{
    DragStart drag(5);
    EXPECT_FALSE(drag.moveStartsDrag(Qt::LeftButton, QPointF(500, 500)));
}

// One press and release on the same object acts as a click, then a second press drags. This shows
// that release() reports the outcome and clears the press, so the object can be reused.
TEST(DragStart, TheReleaseTellsAClickFromADrag)
{
    DragStart drag(5);
    drag.press(Qt::LeftButton, QPointF(0, 0));
    EXPECT_TRUE(drag.isPressed());
    EXPECT_TRUE(drag.release()) << "a press without a drag is a click";
    EXPECT_FALSE(drag.isPressed());
    EXPECT_FALSE(drag.moveStartsDrag(Qt::LeftButton, QPointF(50, 0)))
        << "nothing is pressed after the release";

    drag.press(Qt::LeftButton, QPointF(0, 0));
    ASSERT_TRUE(drag.moveStartsDrag(Qt::LeftButton, QPointF(50, 0)));
    EXPECT_FALSE(drag.release()) << "a press that dragged is no click";
}

TEST(DragStart, UsesTheDesktopsDistanceByDefault)
{
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // A distance above 1 keeps distance − 1 a real move away from the press, so the first check
    // tests the threshold and not a zero move.
    ASSERT_GT(distance, 1);
    DragStart drag;
    drag.press(Qt::LeftButton, QPointF(0, 0));
    // Along one axis the move counts only its x offset, so one point short stays below the
    // threshold and the full distance reaches it.
    EXPECT_FALSE(drag.moveStartsDrag(Qt::LeftButton, QPointF(distance - 1, 0)));
    EXPECT_TRUE(drag.moveStartsDrag(Qt::LeftButton, QPointF(distance, 0)));
}

} // namespace glimplet
