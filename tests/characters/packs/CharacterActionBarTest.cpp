/*
 * Checks CharacterActionBar, which turns a CharacterActionInputs snapshot into what the action
 * area shows: the reason making is disabled, which button row appears, whether the availability
 * link and reason line show, and which saved-character actions are enabled. Each table test starts
 * from ready() and lets one lambda change the inputs, so a case states only its difference. The
 * helpers build pack states with up to three saved characters, an optional pending operation and
 * an optional pack. The last test covers the option helpers, which give an option's shown value
 * and toggle a chosen change.
 */
#include "characters/packs/CharacterActionBar.h"

#include "characters/packs/CharacterOptions.h"
#include "support/CharacterPackFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace action_bar_tests {

// Up to three saved characters A, B and C (the ID table holds no more), with A selected whenever
// any exist.
CharacterPackState savedCount(int count)
{
    CharacterPackState state;
    const char* ids[] = { "A", "B", "C" };
    for (int i = 0; i < count; ++i)
        state.versions.append(test::savedCharacter(QString::fromLatin1(ids[i])));
    if (count > 0)
        state.selectedVersionID = QStringLiteral("A");
    return state;
}

CharacterPackState withOperation(CharacterPackState state)
{
    // Adds a pending operation, which blocks making and hides the button row.
    state.operation = test::pendingOperation("pack", "paused", 32);
    return state;
}

CharacterPackState withPack(CharacterPackState state)
{
    // Adds a pack result, which the three-saved test treats as the selected character already
    // having its pack.
    state.pack = CharacterPackResult { QStringLiteral("P"), QStringLiteral("A"), {}, 5 };
    return state;
}

// A first character with its photo staged, nothing in the way.
CharacterActionInputs ready()
{
    CharacterActionInputs in;
    in.hasPhoto = true;
    in.loaded = true;
    return in;
}

CharacterServiceAvailability unavailable(std::optional<QString> message)
{
    // Unavailable with the rate_limit code; when a message is present, disabledReason shows it as
    // it stands.
    return { false, QStringLiteral("rate_limit"), std::move(message), std::nullopt };
}

TEST(CharacterActionBar, disabledReasonTakesTheFirstRuleThatHolds)
{
    struct Case {
        const char* name;
        std::function<void(CharacterActionInputs&)> change;
        std::optional<QString> reason;
    };
    // Each case also sets the conditions of later rules, so a pass proves the earlier rule wins:
    // loading beats a pending operation, which beats busy, which beats a missing photo, which
    // beats unavailability.
    const Case cases[] = {
        { "ready", [](CharacterActionInputs&) {}, std::nullopt },
        { "not loaded, whatever else holds",
            [](CharacterActionInputs& in) {
                in.loaded = false;
                in.state = withOperation(savedCount(1));
                in.busy = true;
                in.hasPhoto = false;
            },
            QStringLiteral("Your saved character library is still loading.") },
        { "pending before busy",
            [](CharacterActionInputs& in) {
                in.state = withOperation(savedCount(1));
                in.busy = true;
            },
            QStringLiteral("Finish or cancel the current character first.") },
        { "busy before the photo",
            [](CharacterActionInputs& in) {
                in.busy = true;
                in.hasPhoto = false;
            },
            QStringLiteral("Glimplet is finishing the previous action.") },
        { "no photo before availability",
            [](CharacterActionInputs& in) {
                in.hasPhoto = false;
                in.availability = unavailable(QStringLiteral("Slow down."));
            },
            QStringLiteral("Your reference photo is missing. Redo the photos to continue.") },
        { "a usage limit blocks a new character with the service's message",
            [](CharacterActionInputs& in) { in.availability = unavailable(QStringLiteral("Slow down.")); },
            QStringLiteral("Slow down.") },
        { "unavailable without a message",
            [](CharacterActionInputs& in) { in.availability = unavailable(std::nullopt); },
            QStringLiteral("Character generation is unavailable right now.") },
    };
    for (const Case& c : cases) {
        CharacterActionInputs in = ready();
        c.change(in);
        EXPECT_EQ(CharacterActionBar(in).disabledReason(), c.reason) << c.name;
    }
}

TEST(CharacterActionBar, buttonRowFollowsTheFlow)
{
    struct Case {
        const char* name;
        std::function<void(CharacterActionInputs&)> change;
        CharacterActionRow row;
        bool reasonLineAllowed;
    };
    const Case cases[] = {
        { "guided photos",
            [](CharacterActionInputs& in) {
                // Guided photos still to take: no row at all.
                in.requiresFreshPhoto = true;
                in.hasPhoto = false;
            },
            CharacterActionRow::none, false },
        { "first character", [](CharacterActionInputs&) {}, CharacterActionRow::newCharacter, true },
        { "fresh photo beside saved characters",
            [](CharacterActionInputs& in) {
                in.state = savedCount(2);
                in.hasFreshPhoto = true;
            },
            CharacterActionRow::newCharacter, true },
        { "pending while saved characters show",
            [](CharacterActionInputs& in) {
                // A pending operation hides the row even while adjusting.
                in.state = withOperation(savedCount(1));
                in.adjusting = true;
            },
            CharacterActionRow::none, false },
        { "adjusting",
            [](CharacterActionInputs& in) {
                in.state = savedCount(1);
                in.adjusting = true;
            },
            CharacterActionRow::adjusting, false },
        { "saved character", [](CharacterActionInputs& in) { in.state = savedCount(1); },
            CharacterActionRow::savedCharacter, false },
    };
    for (const Case& c : cases) {
        CharacterActionInputs in = ready();
        // Every case runs with the service unavailable, so the availability link must show in each
        // row, while the reason line appears only on the new-character row.
        in.availability = unavailable(std::nullopt);
        c.change(in);
        const CharacterActionBar bar(in);
        EXPECT_EQ(bar.row(), c.row) << c.name;
        EXPECT_EQ(bar.reasonLine().has_value(), c.reasonLineAllowed) << c.name;
        EXPECT_TRUE(bar.showsAvailabilityLink()) << c.name;
    }
    // With the service available, neither the link nor a reason line shows.
    EXPECT_FALSE(CharacterActionBar(ready()).showsAvailabilityLink());
    EXPECT_FALSE(CharacterActionBar(ready()).reasonLine()) << "nothing to explain when making is possible";
}

TEST(CharacterActionBar, threeSavedCharactersOnlyAllowThePosePack)
{
    // At three saved characters the row stays, but only Create poses remains enabled, with a note
    // about the limit.
    CharacterActionInputs in = ready();
    in.state = savedCount(3);
    const CharacterActionBar three(in);
    EXPECT_EQ(three.row(), CharacterActionRow::savedCharacter);
    EXPECT_FALSE(three.savedCharacterActionsEnabled());
    EXPECT_TRUE(three.showsCreatePoses());
    EXPECT_TRUE(three.createPosesEnabled());
    EXPECT_TRUE(three.showsThreeCharactersNote());

    in.state = withPack(savedCount(3));
    EXPECT_FALSE(CharacterActionBar(in).showsCreatePoses()) << "the selected character has its pack";

    // Below three the saved actions come back, and busy disables them and Create poses alike.
    in.state = savedCount(2);
    const CharacterActionBar two(in);
    EXPECT_TRUE(two.savedCharacterActionsEnabled());
    EXPECT_FALSE(two.showsThreeCharactersNote());
    in.busy = true;
    EXPECT_FALSE(CharacterActionBar(in).savedCharacterActionsEnabled());
    EXPECT_FALSE(CharacterActionBar(in).createPosesEnabled());
}

TEST(CharacterActionBar, updateCharacterNeedsAChangeOrAPhoto)
{
    struct Case {
        const char* name;
        int saved;
        bool hasChanges;
        bool hasPhoto;
        bool busy;
        bool enabled;
    };
    // Update needs a change or another photo, no busy action, and fewer than three saved
    // characters.
    const Case cases[] = {
        { "nothing to update", 1, false, false, false, false },
        { "an option changed", 1, true, false, false, true },
        { "another photo", 2, false, true, false, true },
        { "busy", 1, true, true, true, false },
        { "three saved", 3, true, true, false, false },
    };
    for (const Case& c : cases) {
        CharacterActionInputs in = ready();
        in.state = savedCount(c.saved);
        in.adjusting = true;
        in.hasChanges = c.hasChanges;
        in.hasPhoto = c.hasPhoto;
        in.busy = c.busy;
        EXPECT_EQ(CharacterActionBar(in).updateEnabled(), c.enabled) << c.name;
    }
}

TEST(CharacterOptions, valueTextAndChoosingTheShownValueAgainTakesTheChangeBack)
{
    CharacterPackVersion selected = test::savedCharacter(QStringLiteral("A"));
    selected.settings = { { QStringLiteral("hairStyle"), QStringLiteral("Curly") } };
    const CharacterOptionMap none;
    const CharacterOptionMap changed { { QStringLiteral("hairStyle"), QStringLiteral("Long") } };

    // With no selected character and no change, the value reads Match photo.
    EXPECT_EQ(characterOptionValueText(QStringLiteral("hairStyle"), none, std::nullopt),
        QStringLiteral("Match photo"));
    // The selected character's saved setting shows unless a change overrides it; an option set in
    // neither reads Match photo.
    EXPECT_EQ(characterOptionValueText(QStringLiteral("hairStyle"), none, selected), QStringLiteral("Curly"));
    EXPECT_EQ(
        characterOptionValueText(QStringLiteral("hairStyle"), changed, selected), QStringLiteral("Long"));
    EXPECT_EQ(
        characterOptionValueText(QStringLiteral("outfit"), changed, selected), QStringLiteral("Match photo"));

    // Choosing a value adds it as a change, choosing the same value again removes it, and a
    // different value replaces it.
    EXPECT_EQ(chooseCharacterOptionValue(none, QStringLiteral("hairStyle"), QStringLiteral("Long")), changed);
    EXPECT_EQ(chooseCharacterOptionValue(changed, QStringLiteral("hairStyle"), QStringLiteral("Long")), none);
    EXPECT_EQ(chooseCharacterOptionValue(changed, QStringLiteral("hairStyle"), QStringLiteral("Bald")),
        (CharacterOptionMap { { QStringLiteral("hairStyle"), QStringLiteral("Bald") } }));
    // Picking the saved setting is a change of its own: it is not shown from `changes` until chosen.
    EXPECT_EQ(
        chooseCharacterOptionValue(none, QStringLiteral("hairStyle"), QStringLiteral("Curly")).size(), 1);
}

} // namespace action_bar_tests
} // namespace glimplet
