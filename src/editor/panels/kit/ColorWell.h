#pragma once

#include "core/Binding.h"
#include "editor/panels/kit/BoundControl.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>

class QLabel;
class QToolButton;

namespace glimplet {

// A titled colour well: the title, then a swatch that opens the colour dialog. The dialog writes every
// colour the user moves to, as the user moves; it stays open while the inspector refreshes. Wells "with
// opacity" offer and show the alpha channel; the others write opaque colours.
class ColorWell final : public BoundControl {
    Q_OBJECT
public:
    ColorWell(const QString& title, bool withOpacity, Binding<QColor> color, QWidget* parent = nullptr);
    ~ColorWell() override;

    void refresh() override;

    // What the dialog does when the user settles on `color`.
    void pick(const QColor& color);
    QColor shownColor() const { return m_shown; }
    QToolButton* swatch() const { return m_swatch; }
    QColorDialog* dialog() const { return m_dialog; }

private:
    void openDialog();
    void paintSwatch();

    Binding<QColor> m_color;
    bool m_withOpacity;
    QColor m_shown;
    QToolButton* m_swatch = nullptr;
    QPointer<QColorDialog> m_dialog;
};

} // namespace glimplet
