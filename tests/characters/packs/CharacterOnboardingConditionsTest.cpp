/*
 * Drives CharacterOnboardingConditions with hand-built inputs and checks what the onboarding
 * window should show. Small helpers build a CharacterPackState: one saved and selected character,
 * optionally a finished pack, and optionally a pending operation holding some images. inputs()
 * then applies a per-case lambda on top. A parameterised table compares every condition query with
 * its expected value for each situation. Separate tests cover the title, error, progress and
 * failure text, and the action taken on close.
 */
#include "characters/packs/CharacterOnboardingConditions.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

using Kind = CharacterGenerationKind;
using Step = CharacterCreationStep;

// Builds an image from an asset name and a pose name, with a pose contract version of 2, the same
// value the model tests store.
CharacterPackImage look(const char* asset, const char* pose)
{
    return { QString::fromLatin1(asset), QString::fromLatin1(pose), 2 };
}

// One saved character "V1", selected, with its two foundation looks.
CharacterPackState oneSaved()
{
    CharacterPackState state;
    CharacterPackVersion version;
    version.id = QStringLiteral("V1");
    version.referenceFile = QStringLiteral("V1.jpg");
    version.images = { look("V1-0.png", "natural"), look("V1-1.png", "expressive") };
    state.versions = { version };
    state.selectedVersionID = QStringLiteral("V1");
    return state;
}

// Adds a finished pack P1 built on V1 with one wave image; the pack reveal is shown only once this
// exists.
CharacterPackState withPack(CharacterPackState state)
{
    state.pack
        = CharacterPackResult { QStringLiteral("P1"), QStringLiteral("V1"), { look("P1-0.png", "wave") }, 4 };
    return state;
}

// Puts an operation with a target of two images into the state, with kind and status as plain
// strings. Held images are added in order: the first is the natural look and any further ones the
// expressive look.
CharacterPackState pending(CharacterPackState state, const char* kind, const char* status, int held = 0)
{
    CharacterPackOperation operation;
    operation.id = QStringLiteral("OP");
    operation.kind = QString::fromLatin1(kind);
    operation.status = QString::fromLatin1(status);
    operation.total = 2;
    for (int i = 0; i < held; ++i)
        operation.images.append(look(i == 0 ? "OP-0.png" : "OP-1.png", i == 0 ? "natural" : "expressive"));
    state.operation = operation;
    return state;
}

// One row per window situation: the inputs, then the expected answer of each query in the order
// the test checks them.
struct ConditionCase {
    const char* name;
    CharacterOnboardingInputs in;
    bool hasFailed;
    bool isGenerating;
    Kind displayedKind;
    bool showsReveal;
    bool reviewing;
    bool inCreationFlow;
    Step headerStep;
    int foundationLooks;
    bool foundationLooksReady;
};

// The auto&& parameter makes this a function template, so each case's lambda can be passed
// directly. The state is moved in first, so the lambda sees it and may set any other field.
CharacterOnboardingInputs inputs(CharacterPackState state, auto&& adjust)
{
    CharacterOnboardingInputs in;
    in.state = std::move(state);
    adjust(in);
    return in;
}

// Leaves every input but the state at its default.
const auto nothing = [](CharacterOnboardingInputs&) {};

class OnboardingConditions : public testing::TestWithParam<ConditionCase> { };

// Each query is checked on its own and tagged with the case name, so a wrong answer points at the
// row it came from.
TEST_P(OnboardingConditions, pickWhatTheWindowShows)
{
    const ConditionCase& c = GetParam();
    const CharacterOnboardingConditions conditions(c.in);
    EXPECT_EQ(conditions.hasFailed(), c.hasFailed) << c.name;
    EXPECT_EQ(conditions.isGenerating(), c.isGenerating) << c.name;
    EXPECT_EQ(conditions.displayedKind(), c.displayedKind) << c.name;
    EXPECT_EQ(conditions.showsReveal(), c.showsReveal) << c.name;
    EXPECT_EQ(conditions.isReviewingNewPhoto(), c.reviewing) << c.name;
    EXPECT_EQ(conditions.isInCreationFlow(), c.inCreationFlow) << c.name;
    EXPECT_EQ(conditions.headerStep(), c.headerStep) << c.name;
    EXPECT_EQ(conditions.foundationLooks().size(), c.foundationLooks) << c.name;
    EXPECT_EQ(conditions.foundationLooksReady(), c.foundationLooksReady) << c.name;
}

// Notable rows: a failed preview still counts as generating, and a legacy emoji operation is shown
// as a pack. A pack reveal waits until the pack exists. A running operation keeps the header on
// create even when fresh photos are required.
INSTANTIATE_TEST_SUITE_P(Window, OnboardingConditions,
    testing::Values(
        ConditionCase { "first visit", inputs({}, nothing), false, false, Kind::character, false, false, false,
            Step::create, 0, false },
        ConditionCase { "guided photos asked for",
            inputs({}, [](auto& in) { in.requiresFreshPhoto = true; }), false, false, Kind::character, false,
            false, true, Step::photos, 0, false },
        ConditionCase { "photo staged, no character yet", inputs({}, [](auto& in) { in.hasPhoto = true; }),
            false, false, Kind::character, false, true, true, Step::review, 0, false },
        ConditionCase { "photo staged beside saved characters",
            inputs(oneSaved(), [](auto& in) { in.hasPhoto = true; }), false, false, Kind::character, false,
            false, false, Step::create, 2, true },
        ConditionCase { "fresh photo beside saved characters",
            inputs(oneSaved(),
                [](auto& in) {
                    in.hasPhoto = true;
                    // With saved characters, hasPhoto alone does not enter review; the fresh flag
                    // is what sends the window to the review step.
                    in.hasFreshPhoto = true;
                }),
            false, false, Kind::character, false, true, true, Step::review, 2, true },
        ConditionCase { "preview running, one look in", inputs(pending({}, "preview", "running", 1), nothing),
            false, true, Kind::character, false, false, true, Step::create, 1, false },
        ConditionCase { "preview failed", inputs(pending({}, "preview", "failed", 1), nothing), true, true,
            Kind::character, false, false, true, Step::create, 1, false },
        ConditionCase { "pack paused", inputs(pending(oneSaved(), "pack", "paused"), nothing), false, true,
            Kind::pack, false, false, true, Step::create, 0, false },
        ConditionCase { "legacy emoji operation", inputs(pending(oneSaved(), "emoji", "ready"), nothing), false,
            true, Kind::pack, false, false, true, Step::create, 0, false },
        ConditionCase { "own generation still starting",
            inputs({},
                [](auto& in) {
                    // Nothing is stored yet, so generating comes from the in-flight flag, and the
                    // staged photo does not move the header off create.
                    in.generationInFlight = true;
                    in.awaitingGenerationReveal = true;
                    in.hasPhoto = true;
                }),
            false, true, Kind::character, false, false, true, Step::create, 0, false },
        ConditionCase { "own generation ended in an error",
            inputs({},
                [](auto& in) {
                    // An error while awaiting the reveal, with no operation stored, counts as
                    // failed but not as generating.
                    in.awaitingGenerationReveal = true;
                    in.error = QStringLiteral("The service is busy.");
                }),
            true, false, Kind::character, false, false, true, Step::create, 0, false },
        ConditionCase { "character ready to reveal",
            inputs(oneSaved(), [](auto& in) { in.awaitingGenerationReveal = true; }), false, false,
            Kind::character, true, false, true, Step::create, 2, true },
        ConditionCase { "pack reveal waits for the pack",
            inputs(oneSaved(),
                [](auto& in) {
                    in.awaitingGenerationReveal = true;
                    in.generationKind = Kind::pack;
                }),
            false, false, Kind::pack, false, false, true, Step::create, 2, true },
        ConditionCase { "pack ready to reveal",
            inputs(withPack(oneSaved()),
                [](auto& in) {
                    in.awaitingGenerationReveal = true;
                    in.generationKind = Kind::pack;
                }),
            false, false, Kind::pack, true, false, true, Step::create, 2, true },
        ConditionCase { "guided photos while generating show the progress step",
            inputs(pending({}, "preview", "running"), [](auto& in) { in.requiresFreshPhoto = true; }), false,
            true, Kind::character, false, false, true, Step::create, 0, false }));

// The title counts saved characters: none gives the plain title, one gives 2 of 3, and three still
// give 3 of 3.
TEST(OnboardingConditionsText, titleAndErrorLine)
{
    CharacterOnboardingInputs in;
    EXPECT_EQ(CharacterOnboardingConditions(in).title(), QStringLiteral("Create your character"));
    in.state = oneSaved();
    EXPECT_EQ(CharacterOnboardingConditions(in).title(), QStringLiteral("Create character 2 of 3"));
    in.state.versions.append(in.state.versions.first());
    in.state.versions.append(in.state.versions.first());
    EXPECT_EQ(CharacterOnboardingConditions(in).title(), QStringLiteral("Create character 3 of 3"));

    // The operation's own error wins over the inputs' error. Once the operation has failed no
    // error line is shown, because the failure panel carries the message.
    in.error = QStringLiteral("model error");
    EXPECT_EQ(CharacterOnboardingConditions(in).errorLine(), QStringLiteral("model error"));
    in.state = pending(oneSaved(), "pack", "paused");
    in.state.operation->error = QStringLiteral("operation error");
    EXPECT_EQ(CharacterOnboardingConditions(in).errorLine(), QStringLiteral("operation error"));
    in.state.operation->status = QStringLiteral("failed");
    EXPECT_EQ(CharacterOnboardingConditions(in).errorLine(), std::nullopt) << "the failure panel says it";
}

// With no operation, progress defaults to zero of two and the failure reason falls back to a
// generic sentence.
TEST(OnboardingConditionsText, progressAndFailure)
{
    CharacterOnboardingInputs in;
    EXPECT_EQ(
        CharacterOnboardingConditions(in).progressLabel(), QStringLiteral("Getting everything ready\u2026"));
    EXPECT_EQ(CharacterOnboardingConditions(in).progressValue(), std::make_pair(0, 2));
    EXPECT_EQ(CharacterOnboardingConditions(in).failureReason(),
        QStringLiteral("Something interrupted character creation."));

    // Pack progress counts held images against the operation total: 7 appended images out of 32
    // give 7 of 32 in both the label and the bar.
    in.state = pending(oneSaved(), "pack", "running");
    in.state.operation->total = 32;
    for (int i = 0; i < 7; ++i)
        in.state.operation->images.append(look("P.png", "wave"));
    EXPECT_EQ(CharacterOnboardingConditions(in).progressLabel(), QStringLiteral("7 of 32 poses ready"));
    EXPECT_EQ(CharacterOnboardingConditions(in).progressValue(), std::make_pair(7, 32));

    // A preview's label depends on how many images it already holds: none gives the first look,
    // one gives the second foundation pose.
    in.state = pending({}, "preview", "running");
    in.generationKind = Kind::update;
    EXPECT_EQ(
        CharacterOnboardingConditions(in).progressLabel(), QStringLiteral("Creating the first look\u2026"));
    in.state = pending({}, "preview", "running", 1);
    EXPECT_EQ(CharacterOnboardingConditions(in).progressLabel(),
        QStringLiteral("Building the second foundation pose\u2026"));

    // The failure reason also prefers the operation's error over the inputs' error.
    in.error = QStringLiteral("model says");
    EXPECT_EQ(CharacterOnboardingConditions(in).failureReason(), QStringLiteral("model says"));
    in.state.operation->error = QStringLiteral("service says");
    EXPECT_EQ(CharacterOnboardingConditions(in).failureReason(), QStringLiteral("service says"));
}

// Closing discards the selected character only while new or updated foundation looks wait to be
// accepted. A pack reveal just closes, and any generation in progress is paused before closing.
TEST(OnboardingConditionsClose, discardsOnlyUnacceptedLooks)
{
    struct Case {
        const char* name;
        CharacterOnboardingInputs in;
        CharacterOnboardingClose expected;
    };
    const Case cases[] = {
        { "new foundation looks on screen",
            inputs(oneSaved(), [](auto& in) { in.awaitingGenerationReveal = true; }),
            CharacterOnboardingClose::discardSelected },
        { "updated character on screen",
            inputs(oneSaved(),
                [](auto& in) {
                    in.awaitingGenerationReveal = true;
                    in.generationKind = Kind::update;
                }),
            CharacterOnboardingClose::discardSelected },
        { "pose-pack reveal",
            inputs(withPack(oneSaved()),
                [](auto& in) {
                    in.awaitingGenerationReveal = true;
                    in.generationKind = Kind::pack;
                }),
            CharacterOnboardingClose::close },
        { "pack generating", inputs(pending(oneSaved(), "pack", "running"), nothing),
            CharacterOnboardingClose::pauseAndClose },
        { "own generation starting", inputs({}, [](auto& in) { in.generationInFlight = true; }),
            CharacterOnboardingClose::pauseAndClose },
        { "accepted character at home", inputs(oneSaved(), nothing), CharacterOnboardingClose::close },
    };
    // Each row builds fresh conditions from its own inputs, so no answer carries over between
    // rows.
    for (const Case& c : cases)
        EXPECT_EQ(CharacterOnboardingConditions(c.in).closeAction(), c.expected) << c.name;
}

} // namespace
} // namespace glimplet
