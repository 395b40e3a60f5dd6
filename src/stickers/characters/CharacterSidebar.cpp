/*
 * Shows one character view at a time and swaps it as state changes. The constructor connects six
 * change signals (document, editor state, and four from the library) to follow(). follow() routes
 * for this sidebar's place, refreshes the current view in place when the route is unchanged, and
 * otherwise replaces it with one built by makeContent. m_following blocks re-entry while that
 * runs. makeCharacterSidebar wraps a tray sidebar in a scroll area.
 */
#include "stickers/characters/CharacterSidebar.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/model/EditorDocument.h"
#include "editor/panels/LayerBindings.h"
#include "editor/window/EditorViewModel.h"
#include "stickers/characters/CharactersPanel.h"
#include "stickers/characters/FigureInspector.h"
#include "stickers/characters/SavedCharacterDetail.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace glimplet {

CharacterSidebar::CharacterSidebar(
    const CharacterSidebarContext& context, CharacterSidebarPlace place, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_place(place)
{
    setObjectName(QStringLiteral("characterSidebar"));
    m_stack = new QVBoxLayout(this);
    // Only the tray gets an 8-pixel margin; the inspector sections sit flush.
    const int margin = place == CharacterSidebarPlace::stickerTray ? 8 : 0;
    m_stack->setContentsMargins(margin, margin, margin, margin);
    m_stack->setSpacing(14);
    m_heading = new QLabel(QStringLiteral("Character"));
    QFont title;
    title.setPixelSize(14);
    title.setWeight(QFont::DemiBold);
    m_heading->setFont(title);
    m_heading->hide();
    m_stack->addWidget(m_heading);
    // Heading at index 0, content inserted at index 1, and this stretch last, which keeps the
    // content at the top.
    m_stack->addStretch(1);

    const auto follow = [this] { this->follow(); };
    connect(&context.editor.document(), &EditorDocument::changed, this, follow);
    connect(&context.editor, &EditorViewModel::stateChanged, this, follow);
    connect(&context.packs, &CharacterPackModel::stateChanged, this, follow);
    connect(&context.packs, &CharacterPackModel::imagesChanged, this, follow);
    connect(&context.packs, &CharacterPackModel::busyChanged, this, follow);
    connect(&context.packs, &CharacterPackModel::serviceAvailabilityChanged, this, follow);
    // Routes once straight away, so a view shows before any change arrives.
    this->follow();
}

std::optional<CharacterSidebarRoute> CharacterSidebar::currentRoute() const
{
    const EditorViewState& state = m_context.editor.state();
    // Only these two editor fields steer routing; the route is compared by value, so other edits
    // leave it equal and lead only to a refresh.
    const CharacterSidebarInputs inputs { state.selectedSavedCharacterID, state.characterBrowserOpen };
    const CharacterPackState& packs = m_context.packs.state();
    EditorDocument& document = m_context.editor.document();
    switch (m_place) {
    case CharacterSidebarPlace::stickerTray:
        return routeCharacterSidebar(packs, inputs, document);
    case CharacterSidebarPlace::puppetSection:
        // In the inspector section the main figure is routed by visibility alone, not by the
        // document's selection.
        return routePuppetInspector(packs, inputs, document.puppetVisible());
    case CharacterSidebarPlace::additionalPuppetSection:
        // The extra figure's section follows whichever layer the binding finds now; with none, the
        // route is empty and follow removes the view.
        if (const auto layer = bindAdditionalPuppetLayer(document))
            return routeAdditionalPuppetInspector(inputs, layer->get().id);
        return std::nullopt; // the layer has gone; the inspector sidebar leaves this section
    }
    return std::nullopt;
}

void CharacterSidebar::follow()
{
    // A write from a control of the view shown announces a change while that view refreshes.
    if (m_following)
        return;
    m_following = true;
    std::optional<CharacterSidebarRoute> route = currentRoute();
    // m_content is a QPointer, so a view destroyed elsewhere reads as null and is rebuilt even
    // when the route is equal.
    if (route == m_route && m_content) {
        refreshContent();
        m_following = false;
        return;
    }
    if (m_content) {
        // The view may be the sender of this change (its "All characters" button): it goes once that is done.
        m_content->hide();
        // Hidden at once, so it does not stay visible beside its replacement until the deferred
        // delete runs.
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_route = std::move(route);
    // A null route also hides the heading.
    m_heading->setVisible(m_route && m_route->underCharacterHeading);
    if (m_route) {
        m_content = makeContent(*m_route);
        // makeContent can return null (the extra figure's layer is gone); m_content then stays
        // null, so a later follow with the same route tries to build again.
        if (m_content)
            m_stack->insertWidget(1, m_content);
    }
    m_following = false;
}

QWidget* CharacterSidebar::makeContent(const CharacterSidebarRoute& route)
{
    switch (route.view) {
    case CharacterSidebarView::savedCharacter:
        // An absent id is passed on as an empty string.
        return new SavedCharacterDetail(m_context, route.savedCharacterID.value_or(QString()));
    case CharacterSidebarView::charactersPanel:
        return new CharactersPanel(m_context);
    case CharacterSidebarView::puppetInspector:
        return FigureInspector::forPuppet(m_context);
    case CharacterSidebarView::additionalPuppetInspector:
        // The layer is bound again at build time; it may have gone since routing.
        if (const auto layer = bindAdditionalPuppetLayer(m_context.editor.document()))
            return FigureInspector::forAdditionalPuppet(m_context, *layer);
        return nullptr;
    }
    return nullptr;
}

void CharacterSidebar::refreshContent()
{
    // Refreshes by the view's concrete type; any other widget is left as it is.
    if (auto* detail = qobject_cast<SavedCharacterDetail*>(m_content))
        detail->refresh();
    else if (auto* panel = qobject_cast<CharactersPanel*>(m_content))
        panel->refresh();
    else if (auto* inspector = qobject_cast<FigureInspector*>(m_content))
        inspector->refresh();
}

QWidget* makeCharacterSidebar(const CharacterSidebarContext& context, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("characterSidebarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always-visible vertical bar keeps the content width the same whether or not it overflows,
    // and widgetResizable makes the sidebar follow the viewport width.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the sidebar.
    scroll->setWidget(new CharacterSidebar(context, CharacterSidebarPlace::stickerTray));
    // The viewport paints no background of its own, so the tray behind shows through.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace glimplet
