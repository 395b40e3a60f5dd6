#pragma once

#include "core/Binding.h"
#include "core/PuppetEmotion.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "mascot/TuvoMascotStyle.h"
#include "stickers/characters/CharacterSidebarContext.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace glimplet {

class CheckToggle;
class TuvoMascotControls;

// Whether a figure offers its arm handles: only while its arms are free.
bool figureOffersArmControls(const TuvoMascotStyle& style);

// The inspector of one mascot figure: "All characters", the figure's name, the mascot panel (without its
// character picker), "Show arm controls" while the arms are free, "Reset pose" and, for the main figure,
// "Make a sticker pack". It keeps no values; `refresh` reads the figure again.
class FigureInspector final : public QWidget {
    Q_OBJECT
public:
    struct Figure {
        Binding<TuvoMascotStyle> style;
        Binding<PuppetEmotion> reaction;
        Binding<bool> showRig;
        std::function<void()> resetPose;
        std::function<void()> makeStickerPack; // empty: no such row
    };

    FigureInspector(const CharacterSidebarContext& context, Figure figure, QWidget* parent = nullptr);

    // The main figure of the document.
    static FigureInspector* forPuppet(const CharacterSidebarContext& context, QWidget* parent = nullptr);
    // One extra figure, through the binding to its layer.
    static FigureInspector* forAdditionalPuppet(const CharacterSidebarContext& context,
        const Binding<AdditionalPuppetLayer>& layer, QWidget* parent = nullptr);

    void refresh();

private:
    Figure m_figure;
    QLabel* m_name = nullptr;
    TuvoMascotControls* m_controls = nullptr;
    CheckToggle* m_armControls = nullptr;
};

} // namespace glimplet
