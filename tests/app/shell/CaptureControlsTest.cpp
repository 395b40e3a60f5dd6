/*
 * Tests the small capture controls of the shell: the feedback table of the styled capture buttons,
 * the hover and press looks of the animated action button, and how the timer, repeat and
 * desktop-icon toggles read and write one shared AppSettings. The widget tests build settings over
 * a fresh UserDefaults, drive the widgets with QTest mouse events or directly sent enter events,
 * and then check the shown feedback, titles, check state and stored values.
 */
#include "app/shell/AnimatedCaptureAction.h"
#include "app/shell/CaptureButtonStyle.h"
#include "app/shell/CaptureTimerToggle.h"
#include "app/shell/DesktopIconsToggle.h"
#include "app/shell/RepeatCaptureToggle.h"
#include "app/shell/ShellPainting.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/icons/Icons.h"

#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// Scope guard for the global motion preference. The destructor always sets it back to false, not
// to what it was before, so every test ends with reduce motion off whatever its starting value.
struct ReducedMotion {
    explicit ReducedMotion(bool reduce) { MotionPreference::setReduceMotion(reduce); }
    ~ReducedMotion() { MotionPreference::setReduceMotion(false); }
};

} // namespace

TEST(CaptureButtonStyle, feedbackFollowsTheStateTable)
{
    using F = CaptureButtonStyle::Feedback;
    struct Case {
        bool on, hovered, pressed;
        F expected;
    };
    // Each row is on, hovered, pressed and then the expected Feedback. The later checks of
    // fillOpacity and scale show that the first value is the fill and the fourth the scale.
    // Pressed beats hovered for both (fill 0.2 over 0.13, scale 0.95 over 1.025), while an on
    // button keeps fill 1 whatever the pointer does.
    const Case cases[] = {
        { false, false, false, { 0.055, 0, 0, 1, 0 } },
        { false, true, false, { 0.13, 0.28, 0, 1.025, 0.1 } },
        { false, true, true, { 0.2, 0.28, 0, 0.95, 0.1 } },
        { false, false, true, { 0.2, 0, 0, 0.95, 0 } }, // pressed, pointer dragged off
        { true, false, false, { 1, 0, 0, 1, 0 } },
        { true, true, false, { 1, 0.28, 0.08, 1.025, 0.1 } },
        { true, true, true, { 1, 0.28, 0.08, 0.95, 0.1 } },
    };
    for (const Case& c : cases) {
        const CaptureButtonStyle style { c.on, 9 };
        EXPECT_EQ(style.feedback(c.hovered, c.pressed, false), c.expected)
            << "on " << c.on << " hovered " << c.hovered << " pressed " << c.pressed;
        // Reduced motion keeps everything but the scale.
        F still = c.expected;
        still.scale = 1;
        EXPECT_EQ(style.feedback(c.hovered, c.pressed, true), still);
    }
    // The colour is compared exactly, so any change in how blue() rounds its components fails
    // here.
    EXPECT_EQ(CaptureButtonStyle::blue(), QColor::fromRgbF(0.06453f, 0.09773f, 0.27533f, 1.0f));
}

TEST(CaptureButtonStyle, withReducedMotionTheFaceChangesAtOnceAndNeverScales)
{
    // The guard is set before the widget exists, so the toggle sees reduce motion from its first
    // paint, and the destructor turns it off again at the end of the test.
    ReducedMotion reduced(true);
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    CaptureTimerToggle toggle(settings);
    // 69 × 23 is the option column size also used in the title tests, and (30, 11) lies inside it,
    // so the release below counts as a click.
    toggle.resize(69, 23);
    toggle.show();
    QTest::mousePress(&toggle, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_EQ(toggle.shownFeedback().fillOpacity, 0.2); // no animation: the pressed fill at once
    EXPECT_EQ(toggle.shownFeedback().scale, 1);
    QTest::mouseRelease(&toggle, Qt::LeftButton, {}, QPoint(30, 11));
    // Press and release inside the widget make one click, which turns the timer setting on in the
    // shared settings.
    EXPECT_TRUE(settings.captureTimerEnabled());
    EXPECT_EQ(toggle.shownFeedback().fillOpacity, 1); // on wins over everything
}

TEST(AnimatedCaptureAction, hoverEnlargesAndTintsAndPressShrinksAndDims)
{
    using A = AnimatedCaptureAction::Appearance;
    // The two arguments act on separate fields: the first moves the first three and the second the
    // last two. The combined row (1, 1) is exactly both single rows put together.
    EXPECT_EQ(AnimatedCaptureAction::appearance(0, 0), (A { 1, 0, 0.055, 1, 1 }));
    EXPECT_EQ(AnimatedCaptureAction::appearance(1, 0), (A { 1.07, 0.16, 0, 1, 1 }));
    EXPECT_EQ(AnimatedCaptureAction::appearance(0, 1), (A { 1, 0, 0.055, 0.91, 0.78 }));
    EXPECT_EQ(AnimatedCaptureAction::appearance(1, 1), (A { 1.07, 0.16, 0, 0.91, 0.78 }));

    int clicks = 0;
    // The closure runs once per click, so two QTest clicks must count to 2. The button takes its
    // 26 × 26 size and its tool tip from the title on its own, with no resize.
    AnimatedCaptureAction button(QStringLiteral("Copy"), Icons::symbol("doc.on.doc"), [&] { ++clicks; });
    EXPECT_EQ(button.size(), QSize(26, 26));
    EXPECT_EQ(button.toolTip(), "Copy");
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(CaptureOptionToggles, followAndChangeTheSharedSettings)
{
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    // The seconds are set before any toggle is built, so the timer's title already has a value to
    // show when it turns on.
    settings.setCaptureTimerSeconds(10);
    CaptureTimerToggle timer(settings);
    RepeatCaptureToggle repeat(settings);
    // The desktop toggle is never shown or resized, so its two-way link with the settings works on
    // a hidden widget too.
    DesktopIconsToggle desktop(settings);
    timer.resize(69, 23);
    repeat.resize(69, 23);
    timer.show();
    repeat.show();

    EXPECT_EQ(timer.title(), "Timer");
    EXPECT_EQ(timer.toolTip(), "Turn on countdown for every capture");
    EXPECT_FALSE(timer.isChecked());
    // The click writes captureTimerEnabled through to the defaults at once; the title then gains
    // the seconds and the tool tip changes wording.
    QTest::mouseClick(&timer, Qt::LeftButton);
    EXPECT_TRUE(settings.captureTimerEnabled());
    EXPECT_TRUE(defaults.boolValue("captureTimerEnabled")); // stored at once
    EXPECT_EQ(timer.title(), "Timer 10s");
    EXPECT_EQ(timer.toolTip(), "Countdown on for every capture");
    EXPECT_TRUE(timer.isChecked());
    settings.setCaptureTimerSeconds(5); // changed elsewhere, shown here
    EXPECT_EQ(timer.title(), "Timer 5s");
    QTest::mouseClick(&timer, Qt::LeftButton);
    EXPECT_EQ(timer.title(), "Timer");
    EXPECT_FALSE(timer.isChecked());

    EXPECT_EQ(repeat.title(), "Multishot");
    QTest::mouseClick(&repeat, Qt::LeftButton);
    EXPECT_TRUE(settings.repeatCaptureEnabled());
    EXPECT_TRUE(repeat.isOn());
    // A change made straight on the settings reaches the toggle without any event, and both isOn
    // and isChecked follow it.
    settings.setRepeatCaptureEnabled(false);
    EXPECT_FALSE(repeat.isOn());
    EXPECT_FALSE(repeat.isChecked());

    EXPECT_EQ(desktop.text(), "Hide desktop icons");
    // setChecked with no click still writes the setting, and the setting written back turns the
    // check off below.
    desktop.setChecked(true);
    EXPECT_TRUE(settings.hideDesktopIconsInCaptures());
    settings.setHideDesktopIconsInCaptures(false);
    EXPECT_FALSE(desktop.isChecked());
}

TEST(CaptureOptionToggles, titlesShowWholeInThePopoversColumn)
{
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    settings.setCaptureTimerSeconds(10);
    settings.setCaptureTimerEnabled(true);
    CaptureTimerToggle timer(settings);
    RepeatCaptureToggle repeat(settings);
    CaptureOptionToggle lengthy(
        QStringLiteral("Capture every window at once"), Icons::symbol("timer"), false, {});
    // The casts give the braced list a single pointer type; without them the three different
    // toggle types could not make one list.
    for (CaptureOptionToggle* toggle :
        { static_cast<CaptureOptionToggle*>(&timer), static_cast<CaptureOptionToggle*>(&repeat), &lengthy })
        toggle->resize(69, 23); // the popover's option column
    EXPECT_EQ(repeat.shownTitle(), "Multishot");
    // At the popover's width both real titles fit whole, seconds included, with no ellipsis.
    EXPECT_EQ(timer.shownTitle(), "Timer 10s");
    // A title far too long for the column is still cut to one line.
    EXPECT_TRUE(lengthy.shownTitle().endsWith(QChar(0x2026))) << lengthy.shownTitle().toStdString();
}

TEST(CaptureStyledButtons, aWindowClosedUnderThePointerComesBackWithNothingLit)
{
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    QWidget window;
    auto* toggle = new RepeatCaptureToggle(settings, &window);
    toggle->setGeometry(0, 0, 69, 23);
    auto* action = new AnimatedCaptureAction(
        QStringLiteral("Copy"), Icons::symbol("doc.on.doc"), [] {}, &window);
    action->move(80, 0);
    window.resize(120, 30);
    window.show();

    // The enter event is sent straight to each widget, so hover starts without moving any real
    // pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(toggle, &enter);
    QCoreApplication::sendEvent(action, &enter);
    ASSERT_TRUE(toggle->isHovered());
    ASSERT_TRUE(action->isHovering());

    // A click that starts a capture closes the window under the pointer: no leave event comes.
    window.hide();
    // Hiding and showing again sends no leave event, so the controls must clear hover themselves
    // when they are shown.
    window.show();
    EXPECT_FALSE(toggle->isHovered());
    // The expected value is the resting feedback for whatever motion preference is current, so the
    // check holds whichever way an earlier test left it.
    EXPECT_EQ(
        toggle->shownFeedback(), toggle->style().feedback(false, false, MotionPreference::reduceMotion()));
    EXPECT_FALSE(action->isHovering());
    EXPECT_EQ(action->shownAppearance(), AnimatedCaptureAction::appearance(0, 0));
}
