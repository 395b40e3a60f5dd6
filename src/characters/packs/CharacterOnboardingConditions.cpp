/*
 * Decides which panel, header step, title, progress and close behaviour the creation window shows,
 * from a snapshot of the window's flags and the model's state. A pending operation in the state
 * takes precedence over the window's own in-flight flag almost everywhere. Most predicates build
 * on hasFailed, isGenerating and showsReveal, so changing one of those also shifts the review
 * step, the header step and the close action.
 */
#include "characters/packs/CharacterOnboardingConditions.h"

namespace glimplet {

bool CharacterOnboardingConditions::hasFailed() const
{
    // With an operation pending, only its stored status decides failure. The window's own error
    // counts only while a reveal is awaited and nothing is in flight.
    if (operationPending())
        return m_in.state.operation->status == QLatin1String("failed");
    return m_in.awaitingGenerationReveal && !m_in.generationInFlight && m_in.error.has_value();
}

bool CharacterOnboardingConditions::isGenerating() const
{
    return m_in.generationInFlight || operationPending();
}

CharacterGenerationKind CharacterOnboardingConditions::displayedKind() const
{
    if (operationPending()) {
        // Every kind in this list shows as pose-pack progress. Any other pending kind, such as
        // "preview", falls back to the window's own generation kind.
        static const QStringList packKinds { QStringLiteral("pack"), QStringLiteral("expressive"),
            QStringLiteral("emoji"), QStringLiteral("stickers"), QStringLiteral("replacement") };
        if (packKinds.contains(m_in.state.operation->kind))
            return CharacterGenerationKind::pack;
    }
    return m_in.generationKind;
}

bool CharacterOnboardingConditions::showsReveal() const
{
    if (!m_in.awaitingGenerationReveal || m_in.generationInFlight || operationPending() || m_in.error)
        return false;
    // A pack reveal needs a selected pack to show, while a character or update reveal needs at
    // least one saved version.
    if (displayedKind() == CharacterGenerationKind::pack)
        return m_in.state.selectedPack().has_value();
    return !m_in.state.versions.isEmpty();
}

bool CharacterOnboardingConditions::isReviewingNewPhoto() const
{
    return !m_in.requiresFreshPhoto && m_in.hasPhoto && (m_in.state.versions.isEmpty() || m_in.hasFreshPhoto)
        && !hasFailed() && !isGenerating() && !showsReveal();
}

bool CharacterOnboardingConditions::isInCreationFlow() const
{
    return m_in.requiresFreshPhoto || isReviewingNewPhoto() || hasFailed() || isGenerating() || showsReveal()
        || m_in.awaitingGenerationReveal;
}

QList<CharacterPackImage> CharacterOnboardingConditions::foundationLooks() const
{
    // A pending preview shows its images as they arrive. Any other pending or in-flight work shows
    // no looks until it ends, and after that the selected version's images show.
    if (operationPending() && m_in.state.operation->kind == QLatin1String("preview"))
        return m_in.state.operation->images;
    if (m_in.generationInFlight || operationPending())
        return {};
    const std::optional<CharacterPackVersion> selected = m_in.state.selectedVersion();
    return selected ? selected->images : QList<CharacterPackImage> {};
}

bool CharacterOnboardingConditions::foundationLooksReady() const
{
    // More than one look is required, so a single first image does not count as ready.
    return !m_in.generationInFlight && !operationPending() && !m_in.error && foundationLooks().size() > 1;
}

CharacterCreationStep CharacterOnboardingConditions::headerStep() const
{
    if (m_in.requiresFreshPhoto && !hasFailed() && !isGenerating() && !showsReveal())
        return CharacterCreationStep::photos;
    if (isReviewingNewPhoto())
        return CharacterCreationStep::review;
    return CharacterCreationStep::create;
}

QString CharacterOnboardingConditions::title() const
{
    const qsizetype saved = m_in.state.versions.size();
    if (saved == 0)
        return QStringLiteral("Create your character");
    // One saved version gives "2 of 3", and two or more give "3 of 3".
    return QStringLiteral("Create character %1 of 3").arg(saved == 1 ? 2 : 3);
}

std::optional<QString> CharacterOnboardingConditions::errorLine() const
{
    if (hasFailed())
        return std::nullopt;
    if (operationPending() && m_in.state.operation->error)
        return m_in.state.operation->error;
    return m_in.error;
}

CharacterOnboardingClose CharacterOnboardingConditions::closeAction() const
{
    const CharacterGenerationKind kind = displayedKind();
    // Only the character and update kinds can discard. A pack kind goes on to pause-and-close or
    // to a plain close.
    if (m_in.awaitingGenerationReveal && foundationLooksReady() && m_in.state.selectedVersion()
        && (kind == CharacterGenerationKind::character || kind == CharacterGenerationKind::update))
        return CharacterOnboardingClose::discardSelected;
    if (isGenerating())
        return CharacterOnboardingClose::pauseAndClose;
    return CharacterOnboardingClose::close;
}

QString CharacterOnboardingConditions::progressLabel() const
{
    if (!operationPending())
        return QStringLiteral("Getting everything ready\u2026");
    const CharacterPackOperation& operation = *m_in.state.operation;
    if (displayedKind() == CharacterGenerationKind::pack)
        return QStringLiteral("%1 of %2 poses ready").arg(operation.images.size()).arg(operation.total);
    return operation.images.isEmpty() ? QStringLiteral("Creating the first look\u2026")
                                      : QStringLiteral("Building the second foundation pose\u2026");
}

std::pair<int, int> CharacterOnboardingConditions::progressValue() const
{
    // With nothing pending the bar reads 0 of 2. The total is clamped to at least 1, so an
    // operation with total 0 and no images reads 0 of 1.
    if (!operationPending())
        return { 0, 2 };
    const CharacterPackOperation& operation = *m_in.state.operation;
    return { static_cast<int>(operation.images.size()), std::max<int>(1, static_cast<int>(operation.total)) };
}

QString CharacterOnboardingConditions::failureReason() const
{
    if (operationPending() && m_in.state.operation->error)
        return *m_in.state.operation->error;
    return m_in.error.value_or(QStringLiteral("Something interrupted character creation."));
}

} // namespace glimplet
