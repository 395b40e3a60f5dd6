/*
 * Exercises the pose catalogue lookups and the transitions of a character pack state: starting,
 * filling and finishing generations, sticker updates and replacements, selection and deletion.
 * Each operation starts with a begin call and is fed images through appendGeneratedImage until its
 * total is reached. On completion its result is folded into versions or packs and the operation is
 * cleared; completeOperation drives that loop. Failures come back as std::expected errors, which
 * failureOf turns into their message, or an empty string on success.
 */
#include "characters/service/CharacterPackState.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

CharacterPackOperation operationOf(const char* kind, std::optional<qint64> poseVersion)
{
    CharacterPackOperation operation;
    operation.kind = QString::fromUtf8(kind);
    operation.poseVersion = poseVersion;
    return operation;
}

// Every image gets contract version 5 and an asset named prefix plus its position, so IDs like a16
// point at a known index.
QList<CharacterPackImage> imagesNamed(const QStringList& poses, const QString& prefix = QStringLiteral("i"))
{
    QList<CharacterPackImage> images;
    for (qsizetype i = 0; i < poses.size(); ++i)
        images.append({ prefix + QString::number(i), poses.at(i), 5 });
    return images;
}

// Returns an empty string on success, so one EXPECT_EQ both compares the message and catches an
// unexpected success.
QString failureOf(const std::expected<void, CharacterPackFailure>& outcome)
{
    return outcome ? QString() : outcome.error().message;
}

TEST(CharacterPoseCatalogue, NamesAndServiceIndicesFollowKindAndPoseVersion)
{
    struct Case {
        CharacterPackOperation operation;
        qint64 index;
        std::optional<QString> name;
        std::optional<qint64> service;
    };
    CharacterPackOperation emoji = operationOf("emoji", std::nullopt);
    CharacterPackOperation replacement = operationOf("replacement", 5);
    // With zero initial images, index 0 already reads from the additional lists: service 39 and
    // delighted smile.
    replacement.initialImageCount = 0;
    replacement.additionalServiceIndices = QList<qint64> { 39 };
    replacement.additionalPoseNames = QStringList { QStringLiteral("delighted smile") };
    // The same index differs by version. Pack 19 is melting with service 19 unversioned, but
    // melting face with 25 at version 3. Pack 40 lies past the 32 names, so it has no name while
    // its service index passes through. Replacement 1 lies past both additional lists, so both are
    // absent.
    const Case cases[] = {
        { operationOf("pack", std::nullopt), 19, QStringLiteral("melting"), 19 },
        { operationOf("pack", 3), 19, QStringLiteral("melting face"), 25 },
        { operationOf("pack", 5), 31, QStringLiteral("dizzy \U0001F635\u200D\U0001F4AB"), 38 },
        { operationOf("pack", 5), 3, QStringLiteral("determined raised eyebrow"), 26 },
        { operationOf("pack", 3), 3, QStringLiteral("pointing right"), 3 },
        { operationOf("pack", std::nullopt), 3, QStringLiteral("pointing right"), 3 },
        { operationOf("pack", 4), 6, QStringLiteral("hand-over-mouth giggle \U0001F92D"), 27 },
        { operationOf("pack", 5), 40, std::nullopt, 40 },
        { operationOf("preview", 5), 1, QStringLiteral("warm smile"), 1 },
        { operationOf("preview", std::nullopt), 1, QStringLiteral("warm smile"), 1 },
        { emoji, 20, QStringLiteral("hand-over-mouth giggle \U0001F92D"), 27 },
        { operationOf("expressive", std::nullopt), 22, QStringLiteral("furious disbelief"), 22 },
        { replacement, 0, QStringLiteral("delighted smile"), 39 },
        { replacement, 1, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const QString what = c.operation.kind + QStringLiteral(" ") + QString::number(c.index);
        EXPECT_EQ(c.operation.poseName(c.index), c.name) << what.toStdString();
        EXPECT_EQ(c.operation.serviceIndex(c.index), c.service) << what.toStdString();
    }
    // The current catalogue has 32 names; the version 3 and version 4 lists have 20 each.
    EXPECT_EQ(posePackNames().size(), 32);
    EXPECT_EQ(posePackNamesV3().size(), 20);
    EXPECT_EQ(posePackNamesV4().size(), 20);
}

TEST(CharacterPoseCatalogue, MissingStickerPosesDependOnCountAndVersion)
{
    // Keeps only the service index of each missing pair.
    auto indices = [](const QList<MissingStickerPose>& pairs) {
        QList<qint64> list;
        for (const auto& pair : pairs)
            list.append(pair.first);
        return list;
    };
    // Service indices 27 to 38; 26 appears in none of the expectations below.
    const QList<qint64> emojiIndices { 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38 };
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("pose %1").arg(i);

    // With nineteen images, nothing is reported missing.
    EXPECT_TRUE(missingStickerPoses(imagesNamed(twenty.mid(0, 19)), std::nullopt).isEmpty());
    // Exactly twenty unversioned images miss 20 to 25 plus the emoji run; a twenty-first image
    // leaves only the emoji run.
    EXPECT_EQ(indices(missingStickerPoses(imagesNamed(twenty), std::nullopt)),
        QList<qint64>({ 20, 21, 22, 23, 24, 25 }) + emojiIndices);
    EXPECT_EQ(
        indices(missingStickerPoses(imagesNamed(twenty + QStringList { "x" }), std::nullopt)), emojiIndices);
    EXPECT_EQ(indices(missingStickerPoses(imagesNamed(twenty), 3)), emojiIndices);
    QStringList withMindBlown = twenty;
    withMindBlown[5] = QStringLiteral("mind blown");
    // At version 5, an image named mind blown drops 24 from the 20 to 25 run.
    EXPECT_EQ(
        indices(missingStickerPoses(imagesNamed(withMindBlown), 5)), QList<qint64>({ 20, 21, 22, 23, 25 }));
    // Version 4 yields indices in catalogue order, not sorted, and the first pair names pointing
    // up.
    EXPECT_EQ(indices(missingStickerPoses(imagesNamed(twenty), 4)),
        QList<qint64>({ 4, 5, 20, 21, 9, 10, 11, 22, 14, 15, 23, 18 }));
    EXPECT_EQ(missingStickerPoses(imagesNamed(twenty), 4).first().second, QStringLiteral("pointing up"));
    EXPECT_TRUE(missingStickerPoses(imagesNamed(twenty), 6).isEmpty());

    // Gray becomes Grey only for the two colour keys; outfit keeps its value.
    const CharacterOptionMap canonical
        = canonicalizeOptionValues({ { QStringLiteral("hairColour"), QStringLiteral("Gray") },
            { QStringLiteral("eyeColour"), QStringLiteral("Gray") },
            { QStringLiteral("outfit"), QStringLiteral("Gray") } });
    EXPECT_EQ(canonical.value(QStringLiteral("hairColour")), QStringLiteral("Grey"));
    EXPECT_EQ(canonical.value(QStringLiteral("eyeColour")), QStringLiteral("Grey"));
    EXPECT_EQ(canonical.value(QStringLiteral("outfit")), QStringLiteral("Gray"));
}

// Runs the pending operation to its end, one image per remaining index.
void completeOperation(CharacterPackState& state, const QString& prefix)
{
    // An ASSERT in this void helper returns from the helper only; the calling test keeps running.
    ASSERT_TRUE(state.operation);
    // Copied, because completing the last image clears state.operation.
    const CharacterPackOperation operation = *state.operation;
    // Starts at the current image count, so images added before the call are not added again.
    for (qint64 i = operation.images.size(); i < operation.total; ++i) {
        const auto added = state.appendGeneratedImage(
            { prefix + QString::number(i), operation.poseName(i).value_or(QStringLiteral("?")), 1 });
        ASSERT_TRUE(added.has_value()) << added.error().message.toStdString();
    }
    EXPECT_FALSE(state.operation);
}

TEST(CharacterPackStateOperations, PreviewsBecomeSelectedCharactersAndPacksReplaceEarlierOnes)
{
    CharacterPackState state;
    // With no versions and no photo there is nothing to generate from; a pack request with no
    // selected character asks for a preview.
    EXPECT_EQ(failureOf(state.beginGeneration(false, std::nullopt, {}, false)),
        QStringLiteral("Take a photo or upload one first."));
    EXPECT_EQ(failureOf(state.beginGeneration(true, QStringLiteral("p.jpg"), {}, true)),
        QStringLiteral("Choose a preview first."));

    ASSERT_TRUE(state.beginGeneration(
        false, QStringLiteral("p.jpg"), { { QStringLiteral("hairColour"), QStringLiteral("Gray") } }, false));
    // Changes are canonicalised on entry, and the new character's settings start as those changes.
    EXPECT_EQ(state.operation->changes.value(QStringLiteral("hairColour")), QStringLiteral("Grey"));
    EXPECT_EQ(state.operation->settings.value(QStringLiteral("hairColour")), QStringLiteral("Grey"));
    EXPECT_TRUE(state.operation->photoChanged);
    EXPECT_FALSE(state.operation->isRevision);
    EXPECT_EQ(state.operation->id, state.operation->id.toUpper());
    EXPECT_EQ(failureOf(state.beginGeneration(false, QStringLiteral("q.jpg"), {}, false)),
        QStringLiteral("Finish or cancel the current generation before starting another."));

    // The same image twice is recorded once, and nothing more is taken once complete.
    ASSERT_TRUE(state.appendGeneratedImage({ QStringLiteral("a0"), QStringLiteral("relaxed friendly"), 1 }));
    // Appending the same asset again succeeds but adds nothing.
    ASSERT_TRUE(state.appendGeneratedImage({ QStringLiteral("a0"), QStringLiteral("relaxed friendly"), 1 }));
    EXPECT_EQ(state.operation->images.size(), 1);
    completeOperation(state, QStringLiteral("a"));
    ASSERT_EQ(state.versions.size(), 1);
    EXPECT_EQ(state.versions[0].revision, 0);
    // A first completed generation becomes revision 0 and is selected.
    EXPECT_EQ(state.selectedVersionID, state.versions[0].id);
    EXPECT_EQ(failureOf(state.appendGeneratedImage({ QStringLiteral("z"), QStringLiteral("x"), 1 })),
        QStringLiteral("No image is pending."));

    // A revision without a new photo keeps the character's photo.
    ASSERT_TRUE(state.beginGeneration(false, std::nullopt, {}, false));
    // Without a new photo, the reference comes from the selected version and the run is a revision
    // of it.
    EXPECT_EQ(state.operation->referenceFile, QStringLiteral("p.jpg"));
    EXPECT_FALSE(state.operation->photoChanged);
    EXPECT_TRUE(state.operation->isRevision);
    EXPECT_EQ(state.operation->baseVersionID, state.versions[0].id);
    completeOperation(state, QStringLiteral("b"));
    // A new photo with the last flag set starts a separate character, so there is no base version.
    ASSERT_TRUE(state.beginGeneration(false, QStringLiteral("r.jpg"), {}, true));
    EXPECT_FALSE(state.operation->baseVersionID);
    completeOperation(state, QStringLiteral("c"));
    EXPECT_EQ(state.versions[2].revision, 2);
    // A fourth character option is refused once three versions exist.
    EXPECT_EQ(failureOf(state.beginGeneration(false, QStringLiteral("s.jpg"), {}, false)),
        QStringLiteral(
            "All three character options are used. Choose any saved version for its full pose pack."));

    // A pack of a character that has one from an earlier release replaces it.
    const QString character = *state.selectedVersionID;
    // A finished pack of the selected character blocks a new pack request for it.
    state.packs = QList<CharacterPackResult> { { QStringLiteral("OLD"), character, {}, 2 } };
    EXPECT_EQ(failureOf(state.beginGeneration(true, std::nullopt, {}, false)),
        QStringLiteral(
            "This character's pose pack is already complete. Choose a saved pose, or select another "
            "character."));
    state.packs
        = QList<CharacterPackResult> { { QStringLiteral("OTHER"), QStringLiteral("elsewhere"), {}, 2 } };
    // With only another character's pack present, the request starts: 32 poses, two of them
    // already present.
    ASSERT_TRUE(state.beginGeneration(true, std::nullopt, {}, false));
    // Added after the start, this pack of the same character is replaced on completion, not kept.
    state.packs->append({ QStringLiteral("OLD"), character, {}, 2 });
    EXPECT_EQ(state.operation->total, 32);
    EXPECT_EQ(state.operation->images.size(), 2);
    const QString packID = state.operation->id;
    completeOperation(state, QStringLiteral("p"));
    ASSERT_TRUE(state.pack);
    EXPECT_EQ(state.pack->id, packID);
    EXPECT_EQ(state.pack->images[3].pose, QStringLiteral("determined raised eyebrow"));
    // OTHER keeps its place, OLD is gone and the new pack comes last.
    ASSERT_EQ(state.allPacks().size(), 2);
    EXPECT_EQ(state.allPacks().first().id, QStringLiteral("OTHER"));
    EXPECT_EQ(state.allPacks().last().id, packID);
}

TEST(CharacterPackStateOperations, DeletingSelectingAndStickerOperations)
{
    CharacterPackState state;
    for (const char* id : { "A", "B", "C" })
        state.versions.append({ QString::fromUtf8(id), {}, 0, {}, {}, QStringLiteral("%1.jpg").arg(id) });
    state.selectedVersionID = QStringLiteral("C");
    QStringList old;
    // Twenty legacy names with curious lean at position 16, so a16 is a regenerable sticker.
    for (int i = 0; i < 20; ++i)
        old << legacyPoseNames().at(i);
    old[16] = QStringLiteral("curious lean");
    // A's pack has no pose version; C's has version 5.
    state.packs = QList<CharacterPackResult> { { QStringLiteral("PA"), QStringLiteral("A"),
                                                   imagesNamed(old, QStringLiteral("a")), {} },
        { QStringLiteral("PC"), QStringLiteral("C"), imagesNamed(old, QStringLiteral("c")), 5 } };

    // Sticker update: an unknown id changes nothing; a complete pack fails after selecting.
    EXPECT_EQ(failureOf(state.beginStickerUpdate(QStringLiteral("Z"))),
        QStringLiteral("This character is no longer in your library."));
    EXPECT_EQ(state.selectedVersionID, QStringLiteral("C"));
    EXPECT_EQ(failureOf(state.beginStickerUpdate(QStringLiteral("B"))),
        QStringLiteral("This character\u2019s stickers are up to date."));
    // B is selected before the check fails, so even this failure moves the selection.
    EXPECT_EQ(state.selectedVersionID, QStringLiteral("B"));

    ASSERT_TRUE(state.beginStickerUpdate(QStringLiteral("A")));
    // A's 20-image pack is extended to 38; index 20 maps to service 20, and 37 to the last
    // catalogue name.
    EXPECT_EQ(state.operation->total, 38);
    EXPECT_EQ(state.operation->initialImageCount, 20);
    EXPECT_EQ(state.operation->serviceIndex(20), 20);
    EXPECT_EQ(state.operation->poseName(37), QStringLiteral("dizzy \U0001F635\u200D\U0001F4AB"));
    // While the update runs, the selection is locked and A cannot be deleted.
    EXPECT_EQ(failureOf(state.selectVersion(QStringLiteral("C"))),
        QStringLiteral("Finish the current generation before choosing another saved character."));
    EXPECT_EQ(failureOf(state.deleteVersion(QStringLiteral("A"))),
        QStringLiteral("Pause or finish this character\u2019s generation before deleting it."));
    completeOperation(state, QStringLiteral("s"));
    // The update finishes into A's existing pack ID and raises the pack to version 5.
    EXPECT_EQ(state.pack->id, QStringLiteral("PA"));
    EXPECT_EQ(state.pack->poseVersion, 5);
    EXPECT_EQ(state.pack->images.size(), 38);

    // Replacement: only a regenerable sticker of the character's last pack.
    EXPECT_EQ(failureOf(state.beginStickerReplacement(QStringLiteral("a0"), QStringLiteral("A"))),
        QStringLiteral("Choose a saved Curious Lean or Delighted Smile sticker to regenerate."));
    // a16 is image 16 of A's pack, so the single new image uses service index 16.
    ASSERT_TRUE(state.beginStickerReplacement(QStringLiteral("a16"), QStringLiteral("A")));
    EXPECT_EQ(state.operation->serviceIndex(0), 16);
    EXPECT_EQ(state.operation->poseName(0), QStringLiteral("curious lean"));
    // The sticker disappears meanwhile: the completion fails and the operation stays as it was.
    CharacterPackState gone = state;
    gone.pack->images[16].assetID = QStringLiteral("elsewhere");
    gone.packs->last().images[16].assetID = QStringLiteral("elsewhere");
    EXPECT_EQ(
        failureOf(gone.appendGeneratedImage({ QStringLiteral("new"), QStringLiteral("curious lean"), 1 })),
        QStringLiteral("The sticker being replaced is no longer in your library."));
    // The failed append leaves the operation as it was, with no images.
    EXPECT_TRUE(gone.operation->images.isEmpty());
    ASSERT_TRUE(state.appendGeneratedImage({ QStringLiteral("new"), QStringLiteral("curious lean"), 1 }));
    // Only the asset at position 16 is swapped.
    EXPECT_EQ(state.pack->images[16].assetID, QStringLiteral("new"));
    EXPECT_EQ(state.allPacks().last().id, QStringLiteral("PA"));

    // Deleting: the selected one falls back to the last remaining character; packs of others stay.
    ASSERT_TRUE(state.selectVersion(QStringLiteral("A")));
    // Deleting the selected A moves the selection to C, the last remaining character, and clears
    // the current pack; PA goes and PC stays.
    ASSERT_TRUE(state.deleteVersion(QStringLiteral("A")));
    EXPECT_EQ(state.selectedVersionID, QStringLiteral("C"));
    EXPECT_FALSE(state.pack);
    ASSERT_EQ(state.allPacks().size(), 1);
    EXPECT_EQ(state.allPacks().first().id, QStringLiteral("PC"));
    // This pending operation is for a new character, and deleting B and C still succeeds while it
    // is pending.
    ASSERT_TRUE(state.beginGeneration(false, QStringLiteral("n.jpg"), {}, true));
    EXPECT_TRUE(state.deleteVersion(QStringLiteral("B")).has_value());
    EXPECT_TRUE(state.deleteVersion(QStringLiteral("C")).has_value());
    EXPECT_FALSE(state.selectedVersionID);
    EXPECT_TRUE(state.versions.isEmpty());
}

} // namespace

} // namespace glimplet
