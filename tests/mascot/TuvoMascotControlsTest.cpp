/*
 * Tests the mascot editing panels and the helper functions behind them. Document stands in for the
 * stored style and reaction: widgets read and write it through MascotBinding getter and setter
 * pairs, and every style write is counted. Each test finds widgets by object name, clicks them or
 * emits activated, then inspects the Document. After the Document is changed directly, refresh is
 * called so the widgets re-read their bindings. Helpers such as bodyWeightPercent,
 * leadingCharacters, poseLabel and isStudioPose are checked alongside.
 */
#include "mascot/TuvoMascotControls.h"

#include "mascot/MascotBadgeControls.h"
#include "mascot/MascotOutfitGrid.h"
#include "mascot/MascotPoseGrid.h"
#include "mascot/UserPerceivedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// A style and a reaction held by the test, as a document would hold them, with every write counted.
struct Document {
    TuvoMascotStyle style;
    PuppetEmotion reaction = PuppetEmotion::happy;
    // Only style writes are counted, so a test can prove that building or refreshing a panel
    // writes nothing.
    int writes = 0;

    // The lambdas capture this, so the Document must outlive every panel built from it. Each test
    // declares it before the panel.
    MascotBinding<TuvoMascotStyle> styleBinding()
    {
        return { [this] { return style; },
            [this](const TuvoMascotStyle& value) {
                style = value;
                ++writes;
            } };
    }
    MascotBinding<PuppetEmotion> reactionBinding()
    {
        return { [this] { return reaction; }, [this](const PuppetEmotion& value) { reaction = value; } };
    }
};

// Records a named failure when the widget is missing, but still returns the search result.
template <typename T> T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Walks up to the panel checking isHidden, because isVisible would be false for every widget of a
// panel never shown on screen.
bool shown(QWidget* widget, QWidget& panel)
{
    // Not yet on screen: what counts is whether the panel would show it.
    for (QWidget* current = widget; current && current != &panel; current = current->parentWidget()) {
        if (current->isHidden())
            return false;
    }
    return true;
}

// Climbs to the panel's direct child holding the widget, so the widget must be a descendant of
// panel.
QWidget* slotOf(QWidget* widget, QWidget& panel)
{
    QWidget* current = widget;
    while (current->parentWidget() != &panel)
        current = current->parentWidget();
    return current;
}

} // namespace

TEST(TuvoMascotControls, MovementPickerSwitchesBetweenFreeArmsAndFixedPoses)
{
    Document document;
    TuvoMascotControls panel(document.styleBinding(), document.reactionBinding(), false);
    auto* stretch = child<QPushButton>(panel, "stretchArms");
    auto* poses = child<QPushButton>(panel, "characterPoses");
    auto* poseGrid = panel.findChild<MascotPoseGrid*>();
    auto* leftHand = child<QComboBox>(panel, "leftHand");
    EXPECT_TRUE(stretch->isChecked());
    EXPECT_FALSE(shown(poseGrid, panel));
    EXPECT_TRUE(shown(leftHand, panel));
    EXPECT_EQ(leftHand->currentData().toString(), QStringLiteral("point"));
    // Building the panel shows free arms, with the hand combo at "point", and writes nothing.
    EXPECT_EQ(document.writes, 0);

    // Switching from free arms to poses writes presenting and selects only that tile.
    poses->click();
    EXPECT_EQ(document.style.pose, TuvoMascotPose::presenting);
    EXPECT_TRUE(poses->isChecked());
    EXPECT_TRUE(shown(poseGrid, panel));
    EXPECT_FALSE(shown(leftHand, panel));
    for (MascotGridTile* tile : poseGrid->tiles())
        EXPECT_EQ(tile->isSelected(), tile->id() == QLatin1String("presenting")) << tile->id().toStdString();

    // When a fixed pose is already stored, the poses button keeps it rather than resetting it to
    // presenting.
    document.style.pose = TuvoMascotPose::thinking;
    panel.refresh();
    poses->click();
    EXPECT_EQ(document.style.pose, TuvoMascotPose::thinking);
    stretch->click();
    EXPECT_EQ(document.style.pose, TuvoMascotPose::freeArms);
    EXPECT_TRUE(shown(leftHand, panel));
}

TEST(TuvoMascotControls, BodyWeightShowsTruncatedPercentAndWritesOnMove)
{
    // The percent is truncated: 1.15 × 100 is just below 115 in floating point, so it shows 114.
    // Unset and NaN show 100, and values are limited to 75–140.
    const std::pair<std::optional<double>, int> cases[] = { { std::nullopt, 100 }, { std::nan(""), 100 },
        { 0.5, 75 }, { 2.0, 140 }, { 1.15, 114 }, { 0.8, 80 } };
    for (const auto& [width, percent] : cases) {
        TuvoMascotStyle style;
        style.bodyWidth = width;
        EXPECT_EQ(bodyWeightPercent(style), percent);
    }

    Document document;
    document.style.bodyWidth = 0.5;
    TuvoMascotControls panel(document.styleBinding(), std::nullopt, false);
    auto* slider = child<QSlider>(panel, "bodyWeight");
    EXPECT_EQ(child<QLabel>(panel, "bodyWeightValue")->text(), QStringLiteral("75%"));
    // The slider holds width × 1000 after limiting, so 0.5 shows as 750.
    EXPECT_EQ(slider->value(), 750);
    EXPECT_EQ(document.style.bodyWidth, 0.5); // shown clamped, stored as it was

    document.style.bodyWidth.reset();
    panel.refresh();
    EXPECT_EQ(slider->value(), 1000);
    // Moving away and back stores an explicit 1.0 where the width was unset.
    slider->setValue(1100);
    slider->setValue(1000);
    ASSERT_TRUE(document.style.bodyWidth.has_value());
    EXPECT_DOUBLE_EQ(*document.style.bodyWidth, 1.0);
    EXPECT_EQ(child<QLabel>(panel, "bodyWeightValue")->text(), QStringLiteral("100%"));
}

TEST(TuvoMascotControls, ThreeDimensionalModeSwapsTheControls)
{
    Document document;
    TuvoMascotControls flat(document.styleBinding(), std::nullopt, false);
    auto* skin = child<QComboBox>(flat, "skinTone");
    // The flat panel shows the skin combo, with the 2D outfit grid and no swatches.
    EXPECT_EQ(skin->currentText(), QStringLiteral("Medium"));
    EXPECT_TRUE(shown(skin, flat));
    EXPECT_FALSE(shown(child<QToolButton>(flat, "swatch-warm"), flat));
    EXPECT_TRUE(shown(flat.findChild<MascotOutfitGrid*>(), flat));

    document.style.uses3D = true;
    TuvoMascotControls studio(document.styleBinding(), std::nullopt, false);
    EXPECT_FALSE(shown(child<QComboBox>(studio, "skinTone"), studio));
    EXPECT_FALSE(shown(child<QComboBox>(studio, "height"), studio));
    EXPECT_FALSE(shown(studio.findChild<MascotOutfitGrid*>(), studio));
    EXPECT_FALSE(shown(studio.findChild<MascotBadgeControls*>(), studio));
    EXPECT_FALSE(shown(child<QComboBox>(studio, "headAccent"), studio));
    EXPECT_FALSE(shown(child<QLineEdit>(studio, "shirtText"), studio));
    EXPECT_TRUE(shown(child<QComboBox>(studio, "build"), studio));
    auto* warm = child<QToolButton>(studio, "swatch-warm");
    EXPECT_TRUE(shown(warm, studio));
    EXPECT_EQ(warm->accessibleDescription(), QStringLiteral("Selected"));
    EXPECT_EQ(warm->accessibleName(), QStringLiteral("Warm skin tone"));
    // Building the studio panel writes nothing, and a swatch click writes its tone.
    EXPECT_EQ(document.writes, 0);
    child<QToolButton>(studio, "swatch-fair")->click();
    EXPECT_EQ(document.style.skinTone, TuvoSkinTone::fair);

    // The pose grid of the 3D figure has no thumbs up.
    document.style.pose = TuvoMascotPose::thumbsUp;
    // The studio grid has seven tiles without thumbs up, so a stored thumbsUp selects no tile.
    auto* grid = studio.findChild<MascotPoseGrid*>();
    grid->refresh();
    ASSERT_EQ(grid->tiles().size(), 7u);
    for (MascotGridTile* tile : grid->tiles()) {
        EXPECT_NE(tile->id(), QStringLiteral("thumbsUp"));
        EXPECT_FALSE(tile->isSelected());
    }
}

TEST(TuvoMascotControls, CharacterAndReactionPickers)
{
    Document document;
    document.reaction = PuppetEmotion::celebrate;
    document.style.character = QStringLiteral("dorun");
    TuvoMascotControls panel(document.styleBinding(), document.reactionBinding(), true);
    auto* character = child<QComboBox>(panel, "character");
    EXPECT_TRUE(shown(character, panel));
    // "dorun" is not among the two entries, so nothing is selected, and the stored reaction
    // celebrate has no button to check.
    EXPECT_EQ(character->currentIndex(), -1);
    EXPECT_EQ(character->count(), 2);
    for (const char* name :
        { "reaction-Happy", "reaction-Surprised", "reaction-Concerned", "reaction-Confused" })
        EXPECT_FALSE(child<QPushButton>(panel, name)->isChecked()) << name;

    child<QPushButton>(panel, "reaction-Surprised")->click();
    EXPECT_EQ(document.reaction, PuppetEmotion::surprised);
    EXPECT_TRUE(child<QPushButton>(panel, "reaction-Surprised")->isChecked());

    document.style.skinTone = TuvoSkinTone::deep;
    // Choosing imra also sets the skin to fair, replacing the stored deep tone.
    Q_EMIT character->activated(character->findData(QStringLiteral("imra")));
    EXPECT_EQ(document.style.character, QStringLiteral("imra"));
    EXPECT_EQ(document.style.skinTone, TuvoSkinTone::fair);

    // Three bytes of head data make refresh add a third "My avatar" entry.
    document.style.customHeadData.emplace("png", 3);
    panel.refresh();
    EXPECT_EQ(character->count(), 3);
    EXPECT_EQ(character->itemText(2), QStringLiteral("My avatar"));

    TuvoMascotControls plain(document.styleBinding(), std::nullopt, false);
    EXPECT_FALSE(shown(child<QComboBox>(plain, "character"), plain));
    // Without a reaction binding, the row holding the reaction buttons is hidden.
    EXPECT_FALSE(shown(slotOf(child<QPushButton>(plain, "reaction-Happy"), plain), plain));
}

TEST(TuvoMascotControls, TextFieldsKeepTheirLimitsInUserPerceivedCharacters)
{
    Document document;
    TuvoMascotControls panel(document.styleBinding(), std::nullopt, false);
    auto* shirt = child<QLineEdit>(panel, "shirtText");
    // Typing 45 characters stops at 40 in both the field and the stored text.
    QTest::keyClicks(shirt, QString(45, QLatin1Char('a')));
    EXPECT_EQ(document.style.shirtText, QString(40, QLatin1Char('a')));
    EXPECT_EQ(shirt->text(), QString(40, QLatin1Char('a')));

    // leadingCharacters counts what the user sees: the joined emoji sequence counts as one, and so
    // does e followed by a combining accent.
    EXPECT_EQ(leadingCharacters(QStringLiteral("ab\U0001F469\u200D\U0001F4BBcd"), 3),
        QStringLiteral("ab\U0001F469\u200D\U0001F4BB"));
    EXPECT_EQ(leadingCharacters(QStringLiteral("e\u0301e\u0301"), 1), QStringLiteral("e\u0301"));
    EXPECT_EQ(leadingCharacters(QStringLiteral("short"), 40), QStringLiteral("short"));

    auto* accent = child<QComboBox>(panel, "headAccent");
    EXPECT_EQ(accent->currentText(), QStringLiteral("None"));
    // Index 0 is None and clears headAccent to no value.
    Q_EMIT accent->activated(accent->findData(QStringLiteral("halo")));
    EXPECT_EQ(document.style.headAccent, QStringLiteral("halo"));
    Q_EMIT accent->activated(0);
    EXPECT_FALSE(document.style.headAccent.has_value());

    auto* flip = child<QCheckBox>(panel, "flip");
    flip->click();
    EXPECT_EQ(document.style.flipped, true);
    flip->click();
    EXPECT_EQ(document.style.flipped, false);
}

TEST(MascotBadgeControls, ToggleFollowsTheOutfitAndWritesExplicitly)
{
    Document document;
    document.style.outfit = QStringLiteral("storybook");
    MascotBadgeControls badges(document.styleBinding());
    auto* toggle = child<QCheckBox>(badges, "shirtBadges");
    auto* text = child<QLineEdit>(badges, "badgeText");
    // For storybook, the toggle starts checked with default text "BEST UX" and the star pin, and
    // no write happens.
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(shown(text, badges));
    EXPECT_EQ(text->text(), QStringLiteral("BEST UX"));
    EXPECT_TRUE(child<QToolButton>(badges, "pin-star.fill")->isChecked());
    EXPECT_EQ(document.writes, 0);

    toggle->click();
    EXPECT_EQ(document.style.showBadges, false);
    EXPECT_FALSE(shown(text, badges));

    // A default style has no badges, so the toggle unchecks, and clicking it writes an explicit
    // true.
    document.style = {};
    badges.refresh();
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_EQ(document.style.showBadges, true);

    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(document.style.badgeText, QString());
    EXPECT_EQ(text->text(), QString());
    QTest::keyClicks(text, QString(30, QLatin1Char('x')));
    // Typing 30 characters stores only the first 24.
    EXPECT_EQ(document.style.badgeText, QString(24, QLatin1Char('x')));

    child<QToolButton>(badges, "pin-bolt.fill")->click();
    EXPECT_EQ(document.style.badgeSymbol, QStringLiteral("bolt.fill"));
    document.style.badgeSymbol = QStringLiteral("moon.fill");
    badges.refresh();
    for (const char* name : { "pin-star.fill", "pin-heart.fill", "pin-bolt.fill" })
        EXPECT_FALSE(child<QToolButton>(badges, name)->isChecked()) << name;
    // A symbol with no pin checks none of the pins, and refresh leaves the stored symbol alone.
    EXPECT_EQ(document.style.badgeSymbol, QStringLiteral("moon.fill"));

    child<QPushButton>(badges, "badgeBlue")->click();
    EXPECT_EQ(document.style.badgeColor, QStringLiteral("blue"));
    child<QPushButton>(badges, "badgeGold")->click();
    EXPECT_EQ(document.style.badgeColor, QStringLiteral("gold"));
}

TEST(MascotOutfitGrid, MarksTheCurrentOutfitAndWritesTheClickedOne)
{
    Document document;
    document.style.outfit = QStringLiteral("storybook");
    MascotOutfitGrid grid(document.styleBinding(), panelGridColumns());
    // 27 tiles; storybook has no tile of its own, so none is selected until tile 4, crop-shirt, is
    // clicked, which writes exactly once.
    ASSERT_EQ(grid.tiles().size(), 27u);
    for (MascotGridTile* tile : grid.tiles())
        EXPECT_FALSE(tile->isSelected());
    EXPECT_EQ(grid.tiles()[4]->toolTip(), QStringLiteral("Cropped white shirt"));

    grid.tiles()[4]->click();
    EXPECT_EQ(document.style.outfit, QStringLiteral("crop-shirt"));
    EXPECT_TRUE(grid.tiles()[4]->isSelected());
    EXPECT_EQ(document.writes, 1);
}

TEST(MascotPoseGrid, LabelsAndSymbols)
{
    EXPECT_EQ(poseLabel(TuvoMascotPose::crossedArms), QStringLiteral("Arms crossed"));
    // Left and right pointing share a symbol, so only the label tells them apart.
    EXPECT_EQ(poseSymbolName(TuvoMascotPose::pointLeft), poseSymbolName(TuvoMascotPose::pointRight));
    EXPECT_NE(poseLabel(TuvoMascotPose::pointLeft), poseLabel(TuvoMascotPose::pointRight));
    EXPECT_FALSE(isStudioPose(TuvoMascotPose::thumbsUp));
    EXPECT_TRUE(isStudioPose(TuvoMascotPose::presenting));

    Document document;
    MascotPoseGrid grid(document.styleBinding(), panelGridColumns());
    // Eight tiles; the default free-arms pose has no tile, so none is selected, and tile 2 writes
    // shrug.
    ASSERT_EQ(grid.tiles().size(), 8u);
    for (MascotGridTile* tile : grid.tiles())
        EXPECT_FALSE(tile->isSelected());
    grid.tiles()[2]->click();
    EXPECT_EQ(document.style.pose, TuvoMascotPose::shrug);
}

} // namespace glimplet
