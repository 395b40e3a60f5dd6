#pragma once

#include "editor/window/ocr/LiveTextSelection.h"

#include <QImage>
#include <QWidget>

namespace glimplet {

// A screenshot drawn to fit, with its recognised words selectable by dragging across them as in ordinary
// text. The selection is cleared only when a new analysis arrives, not when the same one is shown again.
class LiveTextImageView final : public QWidget {
    Q_OBJECT
public:
    explicit LiveTextImageView(QWidget* parent = nullptr);

    // Shows `image` and makes the words of `analysis` selectable.
    void configure(const QImage& image, std::shared_ptr<const TextAnalysis> analysis);

    const LiveTextSelection& selection() const { return m_selection; }
    QString selectedText() const { return m_selection.selectedText(); }

    // Where the image is drawn, and the mapping between its pixels and this widget.
    QRectF imageRect() const;
    QPointF mapFromImage(QPointF imagePoint) const;
    QPointF mapToImage(QPointF widgetPoint) const;

Q_SIGNALS:
    void selectionChanged(const QString& selectedText);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportSelection();

    QImage m_image;
    LiveTextSelection m_selection;
    QString m_reported;
    bool m_dragging = false;
};

} // namespace glimplet
