#pragma once

#include <QAbstractButton>

class QVBoxLayout;

namespace glimplet {

// A plain button whose face is a column of child widgets on a soft rounded card: a fill and an optional
// outline in the primary colour at low opacity. The children take no clicks; the whole card is the button.
// A disabled card can be drawn faded.
class CharacterCardButton : public QAbstractButton {
    Q_OBJECT
public:
    CharacterCardButton(double fillOpacity, double outlineOpacity, double radius, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    // Adds a child to the face, centred.
    void addToFace(QWidget* child, Qt::Alignment alignment = Qt::AlignHCenter);
    // Drawn at this opacity while disabled (1 draws it unchanged).
    void setDisabledOpacity(double opacity) { m_disabledOpacity = opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double m_fillOpacity;
    double m_outlineOpacity;
    double m_radius;
    double m_disabledOpacity = 1;
    QVBoxLayout* m_column = nullptr;
};

} // namespace glimplet
