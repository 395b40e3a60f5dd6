#pragma once

#include "stickers/characters/CharacterSidebarContext.h"
#include "stickers/characters/CharacterSidebarRouting.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace glimplet {

// Where the character views are shown, which decides how they are routed.
enum class CharacterSidebarPlace {
    stickerTray, // the Character tab of the sticker tray
    puppetSection, // the inspector sidebar's "Character" section, for the main figure
    additionalPuppetSection, // the same section, for the selected extra figure
};

// The Characters sidebar: one of the saved-character detail, the Characters panel and the figure
// inspectors, routed afresh from the editor's state, the document and the character library on every
// change of any of them. While the route stays the same the view shown refreshes in place (a slider being
// dragged or a name being typed carries on); another route replaces it.
class CharacterSidebar final : public QWidget {
    Q_OBJECT
public:
    CharacterSidebar(
        const CharacterSidebarContext& context, CharacterSidebarPlace place, QWidget* parent = nullptr);

    const std::optional<CharacterSidebarRoute>& route() const { return m_route; }
    QWidget* content() const { return m_content; }

private:
    void follow();
    std::optional<CharacterSidebarRoute> currentRoute() const;
    QWidget* makeContent(const CharacterSidebarRoute& route);
    void refreshContent();

    CharacterSidebarContext m_context;
    CharacterSidebarPlace m_place;
    QVBoxLayout* m_stack = nullptr;
    QLabel* m_heading = nullptr;
    std::optional<CharacterSidebarRoute> m_route;
    QPointer<QWidget> m_content;
    bool m_following = false;
};

// The Character tab's content for the sticker tray, in a vertical scroll area; the tray owns it.
QWidget* makeCharacterSidebar(const CharacterSidebarContext& context, QWidget* parent = nullptr);

} // namespace glimplet
