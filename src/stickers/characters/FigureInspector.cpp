/*
 * Builds the inspector for one mascot figure from a `Figure` made of bindings and callbacks, so
 * the same widget serves the document's main puppet and any extra puppet layer. `forPuppet` wires
 * the bindings to the editor document's getters and setters, and `forAdditionalPuppet` wires them
 * to members of a layer binding. The mascot controls and the arm toggle receive the bindings
 * themselves; `refresh` reads the values again into the name label, the controls and the toggle's
 * visibility, and it runs at the end of construction.
 */
#include "stickers/characters/FigureInspector.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/kit/CheckToggle.h"
#include "editor/window/EditorViewModel.h"
#include "mascot/MascotCatalogue.h"
#include "mascot/TuvoMascotControls.h"
#include "stickers/characters/CharacterSidebarActions.h"
#include "stickers/characters/CharacterViewKit.h"
#include "stickers/characters/StickerPackDraftLink.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

// An unset pose counts as free arms; any other pose hides the arm toggle.
bool figureOffersArmControls(const TuvoMascotStyle& style)
{
    return !style.pose || *style.pose == TuvoMascotPose::freeArms;
}

FigureInspector::FigureInspector(const CharacterSidebarContext& context, Figure figure, QWidget* parent)
    : QWidget(parent)
    , m_figure(std::move(figure))
{
    setObjectName(QStringLiteral("figureInspector"));
    QVBoxLayout* rows = CharacterViewKit::makeRowsUnderAllCharacters(*this, context);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("figureName"));
    m_name->setFont(CharacterViewKit::font(13, QFont::DemiBold));
    rows->addWidget(m_name);
    m_controls = new TuvoMascotControls(m_figure.style, m_figure.reaction, false);
    rows->addWidget(m_controls);
    m_armControls = new CheckToggle(QStringLiteral("Show arm controls"), m_figure.showRig);
    rows->addWidget(m_armControls);
    // `makeWideButton` takes the callback by value, so the button keeps its own copy of
    // `resetPose`.
    rows->addWidget(CharacterViewKit::makeWideButton(QStringLiteral("Reset pose"), {}, m_figure.resetPose));
    // An empty `makeStickerPack` leaves the row out, as `forAdditionalPuppet` does.
    if (m_figure.makeStickerPack) {
        rows->addWidget(CharacterViewKit::makeWideButton(QStringLiteral("Make a sticker pack"),
            QStringLiteral("square.stack.3d.up"), m_figure.makeStickerPack));
    }
    refresh();
}

FigureInspector* FigureInspector::forPuppet(const CharacterSidebarContext& context, QWidget* parent)
{
    // The lambdas hold a raw pointer to the document, so the document must outlive the inspector
    // and its controls.
    EditorDocument* document = &context.editor.document();
    Figure figure {
        { [document] { return document->mascotStyle(); },
            [document](const TuvoMascotStyle& style) { document->setMascotStyle(style); } },
        { [document] { return document->emotion(); },
            [document](const PuppetEmotion& emotion) { document->setEmotion(emotion); } },
        { [document] { return document->showRig(); },
            [document](const bool& on) { document->setShowRig(on); } },
        [document] { document->resetPuppetPose(); },
        [context] { StickerPackDraftLink::openMascotStickerPack(context); },
    };
    return new FigureInspector(context, std::move(figure), parent);
}

FigureInspector* FigureInspector::forAdditionalPuppet(
    const CharacterSidebarContext& context, const Binding<AdditionalPuppetLayer>& layer, QWidget* parent)
{
    // Each field binds one member of the layer, so reads and writes go through the layer binding.
    Figure figure {
        layer.member(&AdditionalPuppetLayer::style),
        layer.member(&AdditionalPuppetLayer::emotion),
        layer.member(&AdditionalPuppetLayer::showRig),
        [layer] { CharacterSidebarActions::resetAdditionalPuppetPose(layer); },
        {},
    };
    return new FigureInspector(context, std::move(figure), parent);
}

void FigureInspector::refresh()
{
    const TuvoMascotStyle style = m_figure.style.get();
    // A style without a character is named as "tuvo".
    m_name->setText(characterDisplayName(style.character.value_or(QStringLiteral("tuvo"))));
    m_controls->refresh();
    // Visibility is re-evaluated on each refresh because the pose can change under the inspector.
    m_armControls->setVisible(figureOffersArmControls(style));
    m_armControls->refresh();
}

} // namespace glimplet
