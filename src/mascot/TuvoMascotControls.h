#pragma once

#include "core/PuppetEmotion.h"
#include "mascot/MascotBinding.h"
#include "mascot/MascotGridTile.h"
#include "mascot/TuvoMascotStyle.h"

#include <QWidget>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace glimplet {

class MascotBadgeControls;
class MascotOutfitGrid;
class MascotPoseGrid;

// An accent that can sit around the head, with the name the pickers show for it.
struct HeadAccentChoice {
    QString id;
    QString label;
};

// "None" first (stored as no accent), then the six accents.
const std::vector<HeadAccentChoice>& headAccentChoices();
// The reactions the panel offers, in order; "Celebrate" is not among them.
const std::vector<PuppetEmotion>& reactionOptions();
// The columns both tile grids of the panel use.
MascotGridColumns panelGridColumns();
// The weight the panel shows, in whole percent (truncated).
int bodyWeightPercent(const TuvoMascotStyle& style);

// The panel in which the user customises one figure. It keeps no state: every control reads the bound
// style when the panel refreshes and writes its one field back the moment it changes. The owner calls
// `refresh` when the bound style or reaction changes elsewhere.
class TuvoMascotControls : public QWidget {
    Q_OBJECT
public:
    TuvoMascotControls(MascotBinding<TuvoMascotStyle> style,
        std::optional<MascotBinding<PuppetEmotion>> reaction, bool showsCharacterPicker,
        QWidget* parent = nullptr);

    void refresh();

private:
    void write(const std::function<void(TuvoMascotStyle&)>& change);
    QWidget* addSlot(QWidget* content);
    QComboBox* addPicker(QWidget* slotWidget, const QString& title, const QString& objectName);

    MascotBinding<TuvoMascotStyle> m_style;
    std::optional<MascotBinding<PuppetEmotion>> m_reaction;
    bool m_showsCharacterPicker;
    bool m_refreshing = false;

    QButtonGroup* m_movement = nullptr;
    QWidget* m_characterSlot = nullptr;
    QComboBox* m_character = nullptr;
    QWidget* m_reactionSlot = nullptr;
    QButtonGroup* m_reactionGroup = nullptr;
    QLabel* m_weightValue = nullptr;
    QSlider* m_weight = nullptr;
    QWidget* m_swatches = nullptr;
    std::vector<QAbstractButton*> m_swatchButtons;
    QWidget* m_skinRow = nullptr;
    QComboBox* m_skin = nullptr;
    QComboBox* m_build = nullptr;
    QWidget* m_heightRow = nullptr;
    QComboBox* m_height = nullptr;
    QComboBox* m_chest = nullptr;
    QCheckBox* m_flip = nullptr;
    MascotPoseGrid* m_poseGrid = nullptr;
    QLabel* m_poseNote = nullptr;
    MascotOutfitGrid* m_outfitGrid = nullptr;
    MascotBadgeControls* m_badges = nullptr;
    QWidget* m_accentSlot = nullptr;
    QComboBox* m_accent = nullptr;
    QWidget* m_shirtSlot = nullptr;
    QLineEdit* m_shirtText = nullptr;
    QWidget* m_handSlot = nullptr;
    QComboBox* m_leftHand = nullptr;
    QComboBox* m_rightHand = nullptr;
    QSlider* m_leftRotation = nullptr;
    QSlider* m_rightRotation = nullptr;
};

} // namespace glimplet
