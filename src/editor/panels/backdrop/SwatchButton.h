#pragma once

#include "editor/model/LayerColor.h"

#include <QAbstractButton>
#include <QList>

class QGridLayout;

namespace glimplet {

// A 24-pixel rounded square that applies a backdrop when clicked: a solid colour, or the colours of a
// gradient running from its top-left to its bottom-right corner.
class SwatchButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 24;

    SwatchButton(const QString& name, QList<LayerColor> colors, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<LayerColor> m_colors;
};

// The grid every swatch list shares: as many 24-pixel columns as fit the inspector's width (6 pixels apart,
// rows 7 apart), filled left to right.
QGridLayout* makeSwatchGrid(QWidget* host, const QList<QWidget*>& swatches, int columns = 7);

} // namespace glimplet
