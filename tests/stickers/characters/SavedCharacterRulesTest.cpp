/*
 * Checks the rules behind the saved-character views as plain functions: the status sentence,
 * resume button and card text for an operation, the placeholder of an empty pose slot, when pose
 * generation or a sticker update is offered, display names and positions, and when sticker
 * regeneration is offered or allowed. The operation helper makes an operation on character A with
 * a given number of made images. Each test compares the rule functions' outputs with written
 * values, case by case.
 */
#include "stickers/characters/SavedCharacterRules.h"

#include "characters/service/CharacterPoseCatalogue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Made images get file names by index, all with the same pose and no pose version; the rules here
// look only at how many there are.
CharacterPackOperation operation(const QString& kind, const QString& status, qint64 total, qsizetype made)
{
    CharacterPackOperation op;
    op.kind = kind;
    op.status = status;
    op.total = total;
    op.baseVersionID = QStringLiteral("A");
    for (qsizetype i = 0; i < made; ++i)
        op.images.append({ QStringLiteral("%1.png").arg(i), QStringLiteral("pose"), std::nullopt });
    return op;
}

} // namespace

TEST(SavedCharacterRulesTest, StatusBlockTextsFollowKindAndStatus)
{
    struct Case {
        CharacterPackOperation op;
        QString sentence;
        std::optional<QString> button;
        QString card;
    };
    const QString pack = QStringLiteral("pack");
    const QString replacement = QStringLiteral("replacement");
    // Worked: a pack that failed with 7 of 32 made reads Generation stopped at 7 of 32 poses,
    // offers Retry generation, and its card says 7/32 stopped; running or ready name the next
    // pose, 8, and only failed and paused add a word to the card.
    const Case cases[] = {
        { operation(replacement, QStringLiteral("failed"), 1, 0),
            QStringLiteral("Sticker regeneration stopped."), QStringLiteral("Retry generation"),
            QStringLiteral("0/1 stopped") },
        { operation(replacement, QStringLiteral("running"), 1, 0), QStringLiteral("Regenerating sticker…"),
            {}, QStringLiteral("0/1") },
        { operation(pack, QStringLiteral("failed"), 32, 7),
            QStringLiteral("Generation stopped at 7 of 32 poses."), QStringLiteral("Retry generation"),
            QStringLiteral("7/32 stopped") },
        { operation(pack, QStringLiteral("paused"), 32, 7),
            QStringLiteral("Generation paused at 7 of 32 poses."), QStringLiteral("Continue generating"),
            QStringLiteral("7/32 paused") },
        { operation(pack, QStringLiteral("ready"), 32, 7), QStringLiteral("Generating pose 8 of 32…"),
            QStringLiteral("Continue generating"), QStringLiteral("7/32") },
        { operation(pack, QStringLiteral("running"), 32, 7), QStringLiteral("Generating pose 8 of 32…"), {},
            QStringLiteral("7/32") },
        // All made but still running: the sentence never passes the total.
        { operation(pack, QStringLiteral("running"), 32, 32), QStringLiteral("Generating pose 32 of 32…"), {},
            QStringLiteral("32/32") },
        // An unknown status reads as running.
        { operation(pack, QStringLiteral("queued"), 4, 1), QStringLiteral("Generating pose 2 of 4…"), {},
            QStringLiteral("1/4") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        EXPECT_EQ(generationStatusSentence(c.op), c.sentence);
        EXPECT_EQ(generationResumeTitle(c.op), c.button);
        EXPECT_EQ(savedCharacterCardStatus(c.op), c.card);
    }
    // Animation needs a running operation and the second argument true; a ready operation does not
    // animate.
    EXPECT_TRUE(generationAnimates(operation(pack, QStringLiteral("running"), 2, 0), true));
    EXPECT_FALSE(generationAnimates(operation(pack, QStringLiteral("running"), 2, 0), false));
    EXPECT_FALSE(generationAnimates(operation(pack, QStringLiteral("ready"), 2, 0), true));
}

TEST(SavedCharacterRulesTest, PlaceholdersShowLoaderSymbolAndCaption)
{
    const auto running = operation(QStringLiteral("pack"), QStringLiteral("running"), 32, 2);
    const auto failed = operation(QStringLiteral("pack"), QStringLiteral("failed"), 32, 2);
    // Index 2 with no operation: a sparkle symbol, no loader, and the caption Pose 3 · not
    // started, the index plus one.
    EXPECT_EQ(posePlaceholder(std::nullopt, true, 2),
        (PosePlaceholder { false, QStringLiteral("sparkle"), QStringLiteral("Pose 3 · not started") }));
    // A running operation with animation on shows a loader and no symbol.
    EXPECT_EQ(posePlaceholder(running, true, 31), (PosePlaceholder { true, {}, QStringLiteral("Pose 32") }));
    EXPECT_EQ(posePlaceholder(running, false, 4),
        (PosePlaceholder { false, QStringLiteral("sparkle"), QStringLiteral("Pose 5") }));
    // A failed operation shows a clockwise arrow instead of the sparkle.
    EXPECT_EQ(posePlaceholder(failed, true, 4),
        (PosePlaceholder { false, QStringLiteral("arrow.clockwise"), QStringLiteral("Pose 5") }));
}

// Walks a character's images, then its pack, through each stage and checks that no stage offers
// both pose generation and a sticker update.
TEST(SavedCharacterRulesTest, GenerateAndUpdateRowsNeverShowTogether)
{
    SavedCharacterInputs inputs;
    inputs.images = { { QStringLiteral("a.png"), QStringLiteral("front"), {} },
        { QStringLiteral("b.png"), QStringLiteral("side"), {} } };
    // Two own looks and no pack offer pose generation; one look does not.
    EXPECT_TRUE(offersPoseGeneration(inputs));
    EXPECT_FALSE(offersStickerUpdate(inputs));
    inputs.images.removeLast(); // only one own look
    EXPECT_FALSE(offersPoseGeneration(inputs));

    // A current pack with every pose has nothing to update; one made before the current poses has.
    CharacterPackResult complete;
    for (const QString& pose : posePackNames())
        complete.images.append({ pose + QStringLiteral(".png"), pose, {} });
    complete.poseVersion = kCurrentPoseVersion;
    inputs.pack = complete;
    // A complete pack of the current pose list offers neither row.
    EXPECT_FALSE(offersPoseGeneration(inputs));
    EXPECT_FALSE(offersStickerUpdate(inputs));
    CharacterPackResult old; // a whole pack of the previous pose list
    for (const QString& pose : posePackNamesV4())
        old.images.append({ pose + QStringLiteral(".png"), pose, {} });
    old.poseVersion = 4;
    inputs.pack = old;
    // A whole pack of the version 4 pose list is out of date, so an update is offered, but not
    // while an operation exists.
    EXPECT_TRUE(offersStickerUpdate(inputs));
    inputs.operation = operation(QStringLiteral("stickers"), QStringLiteral("running"), 3, 0);
    EXPECT_FALSE(offersStickerUpdate(inputs));
}

TEST(SavedCharacterRulesTest, NamesAndPoseWords)
{
    CharacterPackVersion version;
    version.id = QStringLiteral("B");
    // With no name, the display name is Character followed by the position passed in.
    EXPECT_EQ(savedCharacterDisplayName(version, 2), QStringLiteral("Character 2"));
    version.name = QString();
    EXPECT_EQ(savedCharacterDisplayName(version, 2), QString()); // an empty name is still a name
    CharacterPackState state;
    state.versions = { CharacterPackVersion { .id = QStringLiteral("A") }, version };
    EXPECT_EQ(savedCharacterPosition(state, QStringLiteral("B")), 2);
    // An id that is not in the state gets position 1.
    EXPECT_EQ(savedCharacterPosition(state, QStringLiteral("gone")), 1);

    EXPECT_EQ(capitalizedPoseName(QStringLiteral("curious lean")), QStringLiteral("Curious Lean"));
    // Each word gets a capital first letter and a lowercased rest.
    EXPECT_EQ(capitalizedPoseName(QStringLiteral("THUMBS up")), QStringLiteral("Thumbs Up"));
    EXPECT_TRUE(offersStickerRegeneration(QStringLiteral("curious lean")));
    EXPECT_TRUE(offersStickerRegeneration(QStringLiteral("delighted smile")));
    EXPECT_FALSE(offersStickerRegeneration(QStringLiteral("Curious lean"))); // exact comparison
    // With the flag true, regeneration is off; with it false and no operation, it is on.
    EXPECT_FALSE(stickerRegenerationEnabled(state, true));
    EXPECT_TRUE(stickerRegenerationEnabled(state, false));
    state.operation = operation(QStringLiteral("pack"), QStringLiteral("paused"), 3, 0);
    state.operation->baseVersionID = QStringLiteral("other");
    EXPECT_FALSE(stickerRegenerationEnabled(state, false)); // any character's operation blocks it
}

} // namespace glimplet
