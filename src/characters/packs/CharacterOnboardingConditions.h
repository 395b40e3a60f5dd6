#pragma once

#include "characters/service/CharacterPackState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace glimplet {

// What the creation window's last generation produces.
enum class CharacterGenerationKind { character, update, pack };

// Which step the creation window's step list shows: photos, review, then creating.
enum class CharacterCreationStep { photos = 1, review = 2, create = 3 };

// What the close button does.
enum class CharacterOnboardingClose {
    // The user leaves new foundation looks (or an updated character) unaccepted: delete that character first,
    // then close.
    discardSelected,
    // A generation runs: ask it to pause before its next image, then close.
    pauseAndClose,
    close,
};

// Everything the creation window decides what to show from: its own flow flags and the model's state.
struct CharacterOnboardingInputs {
    // The window's own values.
    bool requiresFreshPhoto = false;
    bool hasFreshPhoto = false;
    bool generationInFlight = false;
    bool awaitingGenerationReveal = false;
    CharacterGenerationKind generationKind = CharacterGenerationKind::character;
    // The model's.
    CharacterPackState state;
    bool hasPhoto = false;
    std::optional<QString> error;
};

// The conditions that choose the creation window's panel, header step, size and close behaviour. Pure, so
// the widgets only render them.
class CharacterOnboardingConditions {
public:
    explicit CharacterOnboardingConditions(CharacterOnboardingInputs inputs)
        : m_in(std::move(inputs))
    { }

    const CharacterOnboardingInputs& inputs() const { return m_in; }

    bool hasFailed() const;
    bool isGenerating() const;
    CharacterGenerationKind displayedKind() const;
    bool showsReveal() const;
    bool isReviewingNewPhoto() const;
    bool isInCreationFlow() const;
    QList<CharacterPackImage> foundationLooks() const;
    bool foundationLooksReady() const;

    CharacterCreationStep headerStep() const;
    // "Create your character", or "Create character 2 of 3" with characters saved.
    QString title() const;
    // The error line's text: the pending operation's error, else the model's; none while the failure panel
    // shows, since it says the same.
    std::optional<QString> errorLine() const;
    // Never discards at a pose-pack reveal: the character there is accepted, and deleting it would take
    // the pack just made with it.
    CharacterOnboardingClose closeAction() const;

    // The progress panel: its caption, and the bar's value out of its total.
    QString progressLabel() const;
    std::pair<int, int> progressValue() const;
    // The failure panel's reason; never empty.
    QString failureReason() const;

private:
    bool operationPending() const { return m_in.state.operation.has_value(); }

    CharacterOnboardingInputs m_in;
};

} // namespace glimplet
