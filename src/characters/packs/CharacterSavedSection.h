#pragma once

#include "characters/service/CharacterPackState.h"

#include <QList>
#include <QString>
#include <optional>

namespace glimplet {

// The saved-characters part of the creation window: which rows show and what they say, from the library
// state and the window's comparison choice. Pure, so the widgets only render it.
class CharacterSavedSection {
public:
    // One entry of the comparison picker; no id means "No comparison".
    struct CompareChoice {
        QString label;
        std::optional<QString> id;
        friend bool operator==(const CompareChoice&, const CompareChoice&) = default;
    };

    CharacterSavedSection(CharacterPackState state, bool busy, bool serviceUsable,
        std::optional<QString> compareID = std::nullopt);

    // 1-based place of the selected character in the list; without a valid selection the number of saved
    // characters, at least 1.
    int characterPosition() const;
    QString title() const;
    QString subtitle() const;

    bool hasPosePack() const { return m_pack.has_value(); }
    bool showsCreateAnother() const;
    bool showsChangeDemoScreenshot() const { return !hasPosePack(); }
    // The selected character's foundation looks, shown large while it has no pose pack.
    QList<CharacterPackImage> foundationLooks() const;
    bool cardsEnabled() const { return !m_busy && !m_state.operation; }

    // Empty with fewer than two saved characters: the picker is not shown then.
    QList<CompareChoice> compareChoices() const;
    // The character shown alongside: the first whose id is the chosen one.
    std::optional<CharacterPackVersion> compared() const;

    QList<CharacterPackImage> poseGrid() const;
    bool showsUpdateStickers() const;
    bool updateStickersEnabled() const { return !m_busy && m_serviceUsable; }

    // A pose name as a label: every word capitalised, the rest of it in lower case.
    static QString poseLabel(const QString& pose);

private:
    CharacterPackState m_state;
    std::optional<CharacterPackResult> m_pack;
    bool m_busy;
    bool m_serviceUsable;
    std::optional<QString> m_compareID;
};

} // namespace glimplet
