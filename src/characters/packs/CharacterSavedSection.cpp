/*
 * Builds every row of the saved-characters section from one snapshot of the library state taken at
 * construction, together with the busy flag, the service flag and the comparison choice. The
 * selected pack is read once into m_pack, so hasPosePack, the subtitle, the foundation looks and
 * the pose grid all agree with each other. Each getter is a pure query of that snapshot, and
 * nothing is re-read after construction.
 */
#include "characters/packs/CharacterSavedSection.h"

#include "characters/service/CharacterPoseCatalogue.h"

namespace glimplet {

// m_pack is read from m_state after the move, which works only because m_state is declared before
// m_pack; swapping the two members would read a moved-from state.
CharacterSavedSection::CharacterSavedSection(
    CharacterPackState state, bool busy, bool serviceUsable, std::optional<QString> compareID)
    : m_state(std::move(state))
    , m_pack(m_state.selectedPack())
    , m_busy(busy)
    , m_serviceUsable(serviceUsable)
    , m_compareID(std::move(compareID))
{ }

int CharacterSavedSection::characterPosition() const
{
    // Example: with three versions and the second one selected, the loop returns 2.
    if (m_state.selectedVersionID) {
        for (qsizetype i = 0; i < m_state.versions.size(); ++i) {
            if (m_state.versions[i].id == *m_state.selectedVersionID)
                return int(i) + 1;
        }
    }
    // Used when nothing is selected or the selected id is not among the versions: three versions
    // give 3, and an empty list gives 1, never 0.
    return std::max(1, int(m_state.versions.size()));
}

QString CharacterSavedSection::title() const
{
    return QStringLiteral("Character %1 of 3").arg(characterPosition());
}

QString CharacterSavedSection::subtitle() const
{
    return hasPosePack() ? QStringLiteral("Choose any pose to add to your screenshot.")
                         : QStringLiteral("Choose the look, then build its pose pack.");
}

bool CharacterSavedSection::showsCreateAnother() const
{
    // Offered with zero, one or two saved characters and no running operation; a third one hides
    // it, which matches the "of 3" in the title.
    return m_state.versions.size() <= 2 && !m_state.operation;
}

QList<CharacterPackImage> CharacterSavedSection::foundationLooks() const
{
    const std::optional<CharacterPackVersion> selected = m_state.selectedVersion();
    if (!selected || hasPosePack())
        return {};
    return selected->images;
}

QList<CharacterSavedSection::CompareChoice> CharacterSavedSection::compareChoices() const
{
    if (m_state.versions.size() < 2)
        return {};
    // The first entry carries no id, so picking it clears the comparison.
    QList<CompareChoice> choices { { QStringLiteral("No comparison"), std::nullopt } };
    for (const CharacterPackVersion& version : m_state.versions) {
        // Revision 0 is labelled "Original"; revision 2 is labelled "Revision 2". The entries
        // follow the list order of the versions.
        choices.append({ version.revision == 0 ? QStringLiteral("Original")
                                               : QStringLiteral("Revision %1").arg(version.revision),
            version.id });
    }
    return choices;
}

std::optional<CharacterPackVersion> CharacterSavedSection::compared() const
{
    // This is the same two-version threshold as compareChoices, so an id chosen earlier is ignored
    // once the list drops below two.
    if (!m_compareID || m_state.versions.size() < 2)
        return std::nullopt;
    for (const CharacterPackVersion& version : m_state.versions) {
        if (version.id == *m_compareID)
            return version;
    }
    return std::nullopt;
}

QList<CharacterPackImage> CharacterSavedSection::poseGrid() const
{
    return m_pack ? m_pack->images : QList<CharacterPackImage> {};
}

bool CharacterSavedSection::showsUpdateStickers() const
{
    // Shown only for a character with a pose pack, while no operation runs, and when some sticker
    // pose is missing for that pack's pose version.
    return m_pack && !m_state.operation
        && !missingStickerPoses(m_pack->images, m_pack->poseVersion).isEmpty();
}

QString CharacterSavedSection::poseLabel(const QString& pose)
{
    QString label = pose;
    bool wordStart = true;
    // Any whitespace character starts a new word and is kept as it is. Example: "HAPPY  wave"
    // becomes "Happy  Wave" with both spaces kept.
    for (QChar& c : label) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return label;
}

} // namespace glimplet
