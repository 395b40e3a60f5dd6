#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class QLabel;

namespace glimplet {

// Column layout of the panel's tile grids: equal flexible columns with a minimum width and spacing.
struct MascotGridColumns {
    int count = 3;
    int minimumWidth = 10;
    int spacing = 7;
};

// A small secondary label, as the panel's headers and notes use.
QLabel* makeCaptionLabel(const QString& text, QWidget* parent);

// One tile of the outfit and pose grids: a picture above a short title on a rounded card, filled and
// outlined in the selection colour while selected.
class MascotGridTile : public QAbstractButton {
    Q_OBJECT
public:
    MascotGridTile(QString id, QColor selectionColor, double selectedFillOpacity, int verticalPadding,
        QWidget* parent = nullptr);

    const QString& id() const { return m_id; }
    void setPicture(const QPixmap& picture, QSize pictureSize);
    void setTitleFont(const QFont& font, int titleHeight, int maxLines);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QColor m_selectionColor;
    double m_selectedFillOpacity;
    int m_verticalPadding;
    QPixmap m_picture;
    QSize m_pictureSize;
    QFont m_titleFont;
    int m_titleHeight = 16;
    int m_maxLines = 1;
    bool m_selected = false;
};

} // namespace glimplet
