#pragma once

#include "mascot/MascotBinding.h"
#include "mascot/TuvoMascotStyle.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace glimplet {

// A pin symbol the badge tile can show, with the name read out for its button.
struct BadgeSymbolOption {
    QString symbol;
    QString accessibilityLabel;
};

const std::vector<BadgeSymbolOption>& badgeSymbolOptions();

// Whether the figure wears its shirt badges: as chosen, else on the pink shirts only.
bool badgesShown(const TuvoMascotStyle& style);

// Switches the shirt badges and edits their text, pin symbol and colour.
class MascotBadgeControls : public QWidget {
    Q_OBJECT
public:
    explicit MascotBadgeControls(MascotBinding<TuvoMascotStyle> style, QWidget* parent = nullptr);

    void refresh();

private:
    void write(const std::function<void(TuvoMascotStyle&)>& change);

    MascotBinding<TuvoMascotStyle> m_style;
    QCheckBox* m_toggle = nullptr;
    QWidget* m_details = nullptr;
    QLineEdit* m_text = nullptr;
    std::vector<QToolButton*> m_symbolButtons;
};

} // namespace glimplet
