/*
 * Checks CharacterSavedSection, a value built from a CharacterPackState, a busy flag, a
 * service-usable flag and an optional compare id. Its getters say what the saved-characters
 * section shows. Small helpers build states from fixture versions, a selected id, an optional pose
 * pack of a given size and pose version, and an optional pending operation. Each test builds
 * sections from such states and compares titles, positions, lists and enabled flags, often through
 * a table of named cases.
 */
#include "characters/packs/CharacterSavedSection.h"

#include "support/CharacterPackFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace saved_section_tests {

CharacterPackImage image(const QString& asset, const char* pose)
{
    return { asset, QString::fromLatin1(pose), 2 };
}

CharacterPackVersion saved(const char* id, qint64 revision = 0)
{
    return test::savedCharacter(QString::fromLatin1(id), revision);
}

CharacterPackState library(QList<CharacterPackVersion> versions, std::optional<QString> selected)
{
    CharacterPackState state;
    state.versions = std::move(versions);
    state.selectedVersionID = std::move(selected);
    return state;
}

// A pose pack of `count` images for "A", made with pose version `poseVersion`.
CharacterPackState withPack(CharacterPackState state, int count, qint64 poseVersion)
{
    // Pack P belongs to character A and starts with no images. Its pose version decides whether a
    // sticker update is offered.
    CharacterPackResult pack { QStringLiteral("P"), QStringLiteral("A"), {}, poseVersion };
    for (int i = 0; i < count; ++i)
        pack.images.append(image(QStringLiteral("P-%1.png").arg(i), "thumbs up"));
    state.pack = pack;
    return state;
}

CharacterPackState pending(CharacterPackState state)
{
    // Per the tests below, a pending operation disables the cards and hides both create-another
    // and the sticker update.
    state.operation = test::pendingOperation("preview", "paused", 2);
    return state;
}

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString C = QStringLiteral("C");

TEST(CharacterSavedSection, headerCountsTheSelectedCharacter)
{
    struct Case {
        const char* name;
        CharacterPackState state;
        int position;
        bool createAnother;
    };
    // When the selection is absent or names no saved character, the position equals the number
    // saved, as the one- and two-saved cases show. The title counts out of 3, and create-another
    // shows only with fewer than three saved and nothing pending.
    const Case cases[] = {
        { "one saved, no selection", library({ saved("A") }, std::nullopt), 1, true },
        { "second selected", library({ saved("A"), saved("B") }, B), 2, true },
        { "selection gone", library({ saved("A"), saved("B") }, QStringLiteral("Z")), 2, true },
        { "three saved", library({ saved("A"), saved("B"), saved("C") }, A), 1, false },
        { "pending generation", pending(library({ saved("A") }, A)), 1, false },
    };
    for (const Case& c : cases) {
        // The arguments after the state are busy, then service usable.
        const CharacterSavedSection section(c.state, false, true);
        EXPECT_EQ(section.characterPosition(), c.position) << c.name;
        EXPECT_EQ(section.title(), QStringLiteral("Character %1 of 3").arg(c.position)) << c.name;
        EXPECT_EQ(section.showsCreateAnother(), c.createAnother) << c.name;
    }
}

TEST(CharacterSavedSection, withoutASelectionNothingOfACharacterShows)
{
    const CharacterSavedSection section(library({ saved("A") }, std::nullopt), false, true);
    EXPECT_TRUE(section.foundationLooks().isEmpty());
    EXPECT_TRUE(section.poseGrid().isEmpty());
    // With a single character the compare list is empty, with not even a no-comparison entry.
    EXPECT_TRUE(section.compareChoices().isEmpty()) << "one character has nothing to compare with";
    EXPECT_EQ(section.subtitle(), QStringLiteral("Choose the look, then build its pose pack."));
}

TEST(CharacterSavedSection, compareListsEveryCharacterByRevision)
{
    const CharacterPackState state = library({ saved("A"), saved("B", 3) }, A);
    // The list starts with a No comparison entry. Revision 0 is labelled Original, and any other
    // revision is labelled by its number.
    const QList<CharacterSavedSection::CompareChoice> expected {
        { QStringLiteral("No comparison"), std::nullopt },
        { QStringLiteral("Original"), A },
        { QStringLiteral("Revision 3"), B },
    };
    EXPECT_EQ(CharacterSavedSection(state, false, true).compareChoices(), expected);

    struct Case {
        std::optional<QString> compareID;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt },
        { B, B },
        { A, A }, // the selected one may be compared with itself
        { QStringLiteral("deleted"), std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<CharacterPackVersion> compared
            = CharacterSavedSection(state, false, true, c.compareID).compared();
        EXPECT_EQ(compared ? std::optional(compared->id) : std::nullopt, c.shown)
            << c.compareID.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST(CharacterSavedSection, aPosePackReplacesTheLooksAndMayOfferAStickerUpdate)
{
    struct Case {
        const char* name;
        CharacterPackState state;
        bool busy;
        bool serviceUsable;
        bool showsUpdate;
        bool updateEnabled;
    };
    // A pack made with pose version 2 counts as lacking stickers, while version 6 counts as
    // complete.
    const CharacterPackState oldPack = withPack(library({ saved("A") }, A), 20, 2);
    const Case cases[] = {
        { "old pack lacks stickers", oldPack, false, true, true, true },
        { "busy", oldPack, true, true, true, false },
        { "service not usable", oldPack, false, false, true, false },
        { "pending hides it", pending(oldPack), false, true, false, false },
        { "complete pack", withPack(library({ saved("A") }, A), 20, 6), false, true, false, true },
    };
    for (const Case& c : cases) {
        const CharacterSavedSection section(c.state, c.busy, c.serviceUsable);
        EXPECT_TRUE(section.hasPosePack()) << c.name;
        EXPECT_EQ(section.subtitle(), QStringLiteral("Choose any pose to add to your screenshot.")) << c.name;
        EXPECT_FALSE(section.showsChangeDemoScreenshot()) << c.name;
        EXPECT_TRUE(section.foundationLooks().isEmpty()) << c.name;
        EXPECT_EQ(section.poseGrid().size(), 20) << c.name;
        EXPECT_EQ(section.showsUpdateStickers(), c.showsUpdate) << c.name;
        // The enabled state is checked only where the button shows. It needs the section not busy
        // and the service usable.
        if (c.showsUpdate) {
            EXPECT_EQ(section.updateStickersEnabled(), c.updateEnabled) << c.name;
        }
    }
    // Without a pack, the two looks of the selected character B show, starting with its first
    // asset.
    const CharacterSavedSection noPack(library({ saved("A"), saved("B") }, B), false, true);
    EXPECT_EQ(noPack.foundationLooks().size(), 2);
    EXPECT_EQ(noPack.foundationLooks().first().assetID, QStringLiteral("B-0.png"));
    EXPECT_TRUE(noPack.showsChangeDemoScreenshot());
    EXPECT_FALSE(noPack.showsUpdateStickers());
}

TEST(CharacterSavedSection, cardsWaitForBusyAndPendingWork)
{
    const CharacterPackState state = library({ saved("A"), saved("B") }, A);
    EXPECT_TRUE(CharacterSavedSection(state, false, true).cardsEnabled());
    EXPECT_FALSE(CharacterSavedSection(state, true, true).cardsEnabled());
    EXPECT_FALSE(CharacterSavedSection(pending(state), false, true).cardsEnabled());
}

TEST(CharacterSavedSection, poseLabelsCapitaliseEveryWord)
{
    EXPECT_EQ(CharacterSavedSection::poseLabel(QStringLiteral("thumbs up")), QStringLiteral("Thumbs Up"));
    EXPECT_EQ(CharacterSavedSection::poseLabel(QStringLiteral("wave")), QStringLiteral("Wave"));
    // Letters after the first one of each word are lowered, and an empty label stays empty.
    EXPECT_EQ(CharacterSavedSection::poseLabel(QStringLiteral("mind BLOWN")), QStringLiteral("Mind Blown"));
    EXPECT_EQ(CharacterSavedSection::poseLabel(QString()), QString());
}

} // namespace saved_section_tests
} // namespace glimplet
