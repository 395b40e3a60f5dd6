/*
 * Tests how the character sidebar decides what to show and which images a saved character
 * displays. The tray route weighs a saved character ID, a browser flag and the document's
 * selection. The two figure inspectors each apply narrower rules. Saved character inputs are
 * checked for the order in which a matching pack, a running operation and the character's own
 * looks supply images, and for where the slot count comes from. Builders in the anonymous
 * namespace name assets after their source, so results compare as plain string lists.
 */
#include "stickers/characters/CharacterSidebarRouting.h"

#include "characters/service/CharacterPoseCatalogue.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Builds an image entry with the given asset and pose, leaving its third field empty.
CharacterPackImage image(const QString& asset, const QString& pose = QStringLiteral("wave"))
{
    return CharacterPackImage { asset, pose, std::nullopt };
}

// Builds a version whose looks are named after the ID and index, such as A-look-0.png and
// A-look-1.png for the default two.
CharacterPackVersion character(const QString& id, qsizetype looks = 2)
{
    CharacterPackVersion version;
    version.id = id;
    for (qsizetype i = 0; i < looks; ++i)
        version.images.append(image(QStringLiteral("%1-look-%2.png").arg(id).arg(i)));
    return version;
}

// Builds a pack result for a version with count images named like new-0.png, so expected lists
// show which pack supplied them.
CharacterPackResult pack(const QString& id, const QString& versionID, qsizetype count)
{
    CharacterPackResult result;
    result.id = id;
    result.versionID = versionID;
    for (qsizetype i = 0; i < count; ++i)
        result.images.append(image(QStringLiteral("%1-%2.png").arg(id).arg(i)));
    return result;
}

// Builds a running operation with a kind, a base version, a declared total and a number of made
// images named op-0.png onward. Total and made count are set independently so a test can tell
// which one a slot count uses.
CharacterPackOperation operation(
    const QString& kind, std::optional<QString> base, qint64 total, qsizetype made)
{
    CharacterPackOperation op;
    op.id = QStringLiteral("op");
    op.kind = kind;
    op.status = QStringLiteral("running");
    op.total = total;
    op.baseVersionID = std::move(base);
    for (qsizetype i = 0; i < made; ++i)
        op.images.append(image(QStringLiteral("op-%1.png").arg(i)));
    return op;
}

// Reduces images to their asset IDs for readable comparisons.
QStringList assets(const QList<CharacterPackImage>& images)
{
    QStringList names;
    for (const CharacterPackImage& i : images)
        names.append(i.assetID);
    return names;
}

} // namespace

class CharacterSidebarRoutingTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    // SetUp fills this with versions A and B, so only those IDs count as known saved characters.
    CharacterPackState state;

    void SetUp() override
    {
        state.versions = { character(QStringLiteral("A")), character(QStringLiteral("B")) };
    }
};

TEST_F(CharacterSidebarRoutingTest, TheTrayRoutesBySavedCharacterThenBrowserThenSelection)
{
    document.addCharacter(QStringLiteral("tuvo")); // shows the main figure and selects it
    document.addCharacter(QStringLiteral("imra")); // an extra figure
    // The second figure added becomes the first additional puppet; its layer ID is both selected
    // and expected in its route.
    const QUuid extra = document.additionalPuppets().first().id;
    using V = CharacterSidebarView;
    // goneExtra selects an additional puppet by a fresh ID that matches no layer.
    enum class Select { none, puppet, extra, goneExtra, arrow, image };
    struct Case {
        const char* name;
        std::optional<QString> savedID;
        bool browser;
        Select select;
        bool puppetVisible;
        CharacterSidebarRoute expected;
    };
    // Cases follow precedence: a known saved ID wins first, then the browser flag, then the
    // selection. Only a visible main figure or an existing extra figure opens an inspector, and
    // every other selection falls back to the characters panel.
    const Case cases[] = {
        { "saved id wins over the browser flag", QStringLiteral("B"), true, Select::extra, true,
            { V::savedCharacter, QStringLiteral("B"), {}, false } },
        { "unknown saved id counts as none", QStringLiteral("Z"), false, Select::puppet, true,
            { V::puppetInspector, {}, {}, true } },
        { "browser flag beats a selected figure", {}, true, Select::puppet, true, { V::charactersPanel } },
        { "main figure selected", {}, false, Select::puppet, true, { V::puppetInspector, {}, {}, true } },
        { "main figure selected but hidden", {}, false, Select::puppet, false,
            { V::charactersPanel, {}, {}, true } },
        { "extra figure selected", {}, false, Select::extra, true,
            { V::additionalPuppetInspector, {}, extra, true } },
        { "extra figure whose layer is gone", {}, false, Select::goneExtra, true, { V::charactersPanel } },
        { "nothing selected", {}, false, Select::none, true, { V::charactersPanel } },
        { "an arrow selected", {}, false, Select::arrow, true, { V::charactersPanel } },
        { "the image selected", {}, false, Select::image, true, { V::charactersPanel } },
    };
    // One document serves all cases, so each case sets both visibility and selection before
    // routing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.setPuppetVisible(c.puppetVisible);
        switch (c.select) {
        case Select::none:
            document.setSelection(EditorSelection::none());
            break;
        case Select::puppet:
            document.setSelection(EditorSelection::puppet());
            break;
        case Select::extra:
            document.setSelection(EditorSelection::additionalPuppet(extra));
            break;
        case Select::goneExtra:
            document.setSelection(EditorSelection::additionalPuppet(QUuid::createUuid()));
            break;
        case Select::arrow:
            // addArrow returns the new arrow's ID, which is selected directly.
            document.setSelection(EditorSelection::arrow(document.addArrow()));
            break;
        case Select::image:
            document.setSelection(EditorSelection::image());
            break;
        }
        EXPECT_EQ(routeCharacterSidebar(state, { c.savedID, c.browser }, document), c.expected);
    }
}

TEST_F(CharacterSidebarRoutingTest, TheInspectorsRouteOnTheirOwnRules)
{
    using V = CharacterSidebarView;
    // The main figure's inspector honours the saved character; an extra figure's ignores it.
    EXPECT_EQ(routePuppetInspector(state, { QStringLiteral("A"), false }, true).view, V::savedCharacter);
    // The ID "gone" matches no version, so the main inspector ignores it.
    EXPECT_EQ(routePuppetInspector(state, { QStringLiteral("gone"), false }, true).view, V::puppetInspector);
    // A false third argument sends the main inspector to the characters panel even without a saved
    // ID.
    EXPECT_EQ(routePuppetInspector(state, {}, false).view, V::charactersPanel);
    EXPECT_EQ(routePuppetInspector(state, { {}, true }, true).view, V::charactersPanel);
    const QUuid layer = QUuid::createUuid();
    // An extra figure's inspector keeps its own layer even when a known saved ID is given; only
    // the browser flag redirects it.
    EXPECT_EQ(routeAdditionalPuppetInspector({ QStringLiteral("A"), false }, layer),
        (CharacterSidebarRoute { V::additionalPuppetInspector, {}, layer, false }));
    EXPECT_EQ(routeAdditionalPuppetInspector({ {}, true }, layer).view, V::charactersPanel);
}

TEST_F(CharacterSidebarRoutingTest, ImagesAndSlotCountsFollowPackThenOperationThenOwnLooks)
{
    const CharacterPackVersion a = state.versions[0];
    struct Case {
        const char* name;
        std::optional<QList<CharacterPackResult>> packs;
        std::optional<CharacterPackOperation> operation;
        QStringList expectedImages;
        qint64 expectedSlots;
    };
    // A has two packs and B one. A's later pack, "new", holds two images and the earlier "old"
    // holds three, so the shown list reveals which one won.
    const QList<CharacterPackResult> twoPacks { pack(QStringLiteral("old"), QStringLiteral("A"), 3),
        pack(QStringLiteral("other"), QStringLiteral("B"), 5),
        pack(QStringLiteral("new"), QStringLiteral("A"), 2) };
    // Images come from A's last pack, else from an operation based on A, else from A's own looks.
    // The slot count is the total of an operation based on A, except that a replacement counts the
    // shown images, 2 here. Without such an operation it is the shown pack's size, and failing
    // that the length of the full pose name list.
    const Case cases[] = {
        { "neither pack nor operation: own looks and the full pose list", {}, {},
            { QStringLiteral("A-look-0.png"), QStringLiteral("A-look-1.png") }, posePackNames().size() },
        { "the later of two packs wins", twoPacks, {},
            { QStringLiteral("new-0.png"), QStringLiteral("new-1.png") }, 2 },
        { "own pack generation: its images, its total", {},
            operation(QStringLiteral("pack"), QStringLiteral("A"), 32, 1), { QStringLiteral("op-0.png") },
            32 },
        { "a pack is preferred over the operation, the total still counts", twoPacks,
            operation(QStringLiteral("stickers"), QStringLiteral("A"), 40, 1),
            { QStringLiteral("new-0.png"), QStringLiteral("new-1.png") }, 40 },
        { "a replacement shows one slot per shown image", twoPacks,
            operation(QStringLiteral("replacement"), QStringLiteral("A"), 1, 0),
            { QStringLiteral("new-0.png"), QStringLiteral("new-1.png") }, 2 },
        { "another character's operation is not this one's", {},
            operation(QStringLiteral("pack"), QStringLiteral("B"), 32, 4),
            { QStringLiteral("A-look-0.png"), QStringLiteral("A-look-1.png") }, posePackNames().size() },
        { "an operation without a base belongs to nobody", {}, operation(QStringLiteral("preview"), {}, 2, 1),
            { QStringLiteral("A-look-0.png"), QStringLiteral("A-look-1.png") }, posePackNames().size() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are reassigned for each case, so nothing carries over from the previous
        // case.
        state.packs = c.packs;
        state.operation = c.operation;
        const SavedCharacterInputs inputs = savedCharacterInputs(state, a);
        EXPECT_EQ(assets(inputs.images), c.expectedImages);
        EXPECT_EQ(inputs.slotCount, c.expectedSlots);
        // The operation is passed through only when its base version is A; one based on B or with
        // no base is dropped.
        EXPECT_EQ(inputs.operation.has_value(), c.operation && c.operation->baseVersionID == a.id);
    }
}

} // namespace glimplet
