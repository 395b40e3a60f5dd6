/*
 * Tests where a popover opens beside its anchor, clamped to the screen, and the dismissThenPerform
 * helper. That helper closes a menu at once and runs the row's command later from the event loop,
 * dropping the command if its context object has been destroyed.
 */
#include "editor/window/controls/EditorPopover.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace glimplet {
namespace {

TEST(EditorPopoverTest, OpensBesideItsAnchorAndStaysOnTheScreen)
{
    using Edge = EditorPopover::Edge;
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        const char* name;
        QRect anchor;
        Edge edge;
        QPoint corner;
    };
    // Leading puts the popover 6 to the left of the anchor and centres it vertically (117 − 100).
    // Below puts it 6 under the anchor and centres it horizontally (620 − 100). Any side that
    // would leave the screen is pushed back to the screen edge.
    const Case cases[] = {
        { "left of a strip button", { 1230, 100, 38, 34 }, Edge::Leading, { 1230 - 6 - 186, 117 - 100 } },
        { "below a top bar button", { 600, 10, 40, 34 }, Edge::Below, { 620 - 100, 44 + 6 } },
        { "pushed down from the top", { 1230, 5, 38, 34 }, Edge::Leading, { 1038, 0 } },
        { "pushed in from the right", { 1250, 10, 30, 34 }, Edge::Below, { 1280 - 200, 50 } },
        { "pushed in from the left", { 0, 10, 30, 34 }, Edge::Below, { 0, 50 } },
    };
    for (const Case& c : cases) {
        const QSize size = c.edge == Edge::Leading ? QSize(186, 200) : QSize(200, 120);
        EXPECT_EQ(EditorPopover::placement(c.anchor, size, c.edge, screen), c.corner) << c.name;
    }
}

TEST(EditorPopoverTest, TheMenuClosesBeforeTheRowsCommandRuns)
{
    QObject context;
    std::vector<QString> order;
    // The dismiss step runs at once; the command waits until the current event has been handled.
    dismissThenPerform(
        context, [&] { order.push_back(QStringLiteral("dismiss")); },
        [&] { order.push_back(QStringLiteral("command")); });
    order.push_back(QStringLiteral("event handled"));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<QString> { "dismiss", "event handled", "command" }));

    auto gone = std::make_unique<QObject>();
    bool ran = false;
    // The context is destroyed before the loop runs, so the queued command never runs. An empty
    // dismiss callable is accepted.
    dismissThenPerform(*gone, {}, [&] { ran = true; });
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace glimplet
