/*
 * Tests the toolbar button's look as a pure function, toolbarFaceLook, which maps a face state
 * plus accent and primary colours to a face look. That look holds fill, fill and border opacity,
 * overall opacity, foreground and press scale. The tests also cover the widget built on it: its
 * size hint, the rounded area that takes clicks, and hover tracking.
 */
#include "editor/window/controls/ToolbarButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Distinct made-up colours so that each case can tell which one a look chose.
const QColor accent(10, 100, 240);
const QColor primary(20, 20, 20);

TEST(ToolbarButtonTest, FaceLookFollowsTheStateTable)
{
    struct Case {
        const char* name;
        ToolbarFaceState state;
        QColor fill;
        double fillOpacity;
        std::optional<double> borderOpacity; // absent: no border
        double opacity;
    };
    // Joined faces use black with no border and ignore active. Active faces use the accent with a
    // 0.76 border. Disabled faces drop to 0.48 opacity: an active one keeps its hover tint, while
    // a plain one loses its hover.
    const Case cases[] = {
        { "joined pressed", { .joined = true, .pressed = true, .hovered = true }, Qt::black, 0.28, {}, 1 },
        { "joined hovered", { .joined = true, .hovered = true }, Qt::black, 0.17, {}, 1 },
        { "joined at rest", { .joined = true }, Qt::black, 0, {}, 1 },
        { "joined ignores active", { .active = true, .joined = true }, Qt::black, 0, {}, 1 },
        { "active at rest", { .active = true }, accent, 0.23, 0.76, 1 },
        { "active hovered", { .active = true, .hovered = true }, accent, 0.34, 0.76, 1 },
        { "active pressed", { .active = true, .pressed = true }, accent, 0.34, 0.76, 1 },
        { "active disabled keeps its tint", { .active = true, .hovered = true, .enabled = false }, accent,
            0.34, 0.76, 0.48 },
        { "plain at rest", {}, primary, 0.045, 0.08, 1 },
        { "plain hovered", { .hovered = true }, primary, 0.17, 0.27, 1 },
        { "plain pressed under the pointer", { .pressed = true, .hovered = true }, primary, 0.23, 0.27, 1 },
        { "plain pressed, pointer gone", { .pressed = true }, primary, 0.23, 0.08, 1 },
        { "plain disabled under the pointer", { .hovered = true, .enabled = false }, primary, 0.045, 0.08,
            0.48 },
    };
    for (const Case& c : cases) {
        const ToolbarFaceLook look = toolbarFaceLook(c.state, accent, primary);
        EXPECT_EQ(look.fill, c.fill) << c.name;
        EXPECT_DOUBLE_EQ(look.fillOpacity, c.fillOpacity) << c.name;
        EXPECT_EQ(look.border.has_value(), c.borderOpacity.has_value()) << c.name;
        if (c.borderOpacity) {
            EXPECT_DOUBLE_EQ(look.borderOpacity, *c.borderOpacity) << c.name;
        }
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity) << c.name;
        // The foreground is white only on joined faces.
        EXPECT_EQ(look.foreground, c.state.joined ? QColor(Qt::white) : primary) << c.name;
    }
}

TEST(ToolbarButtonTest, OnlyAPlainOrActivePressShrinksAndNotWithReduceMotion)
{
    // A press shrinks plain and active faces to 0.96; joined faces and reduce motion keep the
    // scale at 1.
    EXPECT_DOUBLE_EQ(toolbarFaceLook({ .pressed = true }, accent, primary).scale, 0.96);
    EXPECT_DOUBLE_EQ(toolbarFaceLook({ .active = true, .pressed = true }, accent, primary).scale, 0.96);
    EXPECT_DOUBLE_EQ(toolbarFaceLook({ .joined = true, .pressed = true }, accent, primary).scale, 1);
    EXPECT_DOUBLE_EQ(toolbarFaceLook({ .pressed = true, .reduceMotion = true }, accent, primary).scale, 1);
    EXPECT_DOUBLE_EQ(toolbarFaceLook({}, accent, primary).scale, 1);
}

TEST(ToolbarButtonTest, FaceIsAsWideAsItsLabelUnlessGivenAWidth)
{
    ToolbarButton symbol(QStringLiteral("trash"));
    // Without a given width, a symbol face is symbolSize + 20 wide; the height is always 34.
    EXPECT_EQ(symbol.sizeHint(), QSize(ToolbarButton::symbolSize + 20, 34));
    ToolbarButton fixed(QStringLiteral("trash"), 38);
    EXPECT_EQ(fixed.sizeHint(), QSize(38, 34));

    ToolbarButton text(QString {});
    text.setText(QStringLiteral("Recipes"));
    // With no margin, the width equals the label's advance in the button's font.
    text.setLabelMargin(0);
    const int bare = text.sizeHint().width();
    EXPECT_EQ(bare, QFontMetrics(text.font()).horizontalAdvance(QStringLiteral("Recipes")));
    text.setText(QStringLiteral("Recipes and more"));
    EXPECT_GT(text.sizeHint().width(), bare);
}

TEST(ToolbarButtonTest, TheRoundedCornersDoNotTakeClicks)
{
    ToolbarButton button(QStringLiteral("trash"), 38);
    button.resize(button.sizeHint());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QApplication::sendEvent(&button, &release);
    };
    // On a 38 × 34 face, (19, 17) is the centre and (1, 17) is the middle of the left edge.
    click({ 0, 0 }); // outside the 7-point corner's curve
    EXPECT_EQ(clicks, 0);
    click({ 19, 17 });
    click({ 1, 17 }); // the transparent edge of the face still counts
    EXPECT_EQ(clicks, 2);
}

TEST(ToolbarButtonTest, HoverChangesTheLookAndADisabledButtonShowsNone)
{
    ToolbarButton button(QStringLiteral("trash"), 38);
    button.setReduceMotion(true);
    button.resize(button.sizeHint());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovering());
    EXPECT_DOUBLE_EQ(button.currentLook().fillOpacity, 0.17);
    button.setEnabled(false);
    // Disabling drops the hover look back to the resting fill of 0.045, even while the pointer is
    // still over the button.
    EXPECT_DOUBLE_EQ(button.currentLook().fillOpacity, 0.045);
    EXPECT_DOUBLE_EQ(button.currentLook().opacity, 0.48);
    QEvent leave(QEvent::Leave);
    button.setEnabled(true);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovering());
    // After the Leave event the hover flag clears and the resting fill returns.
    EXPECT_DOUBLE_EQ(button.currentLook().fillOpacity, 0.045);
}

} // namespace
} // namespace glimplet
