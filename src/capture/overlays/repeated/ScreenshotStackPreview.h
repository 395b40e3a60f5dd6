#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QWidget>

class QVariantAnimation;

namespace glimplet {

// A small stack of screenshots as fanned cards: the newest file on top, up to two older ones peeking out
// behind it, slightly turned, with a badge counting every file in the top-right corner. Hovering spreads
// the cards further apart. It reads only the files it is given and reports nothing.
class ScreenshotStackPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximumCards = 3;

    // `urls` oldest first; the last one is drawn on top.
    explicit ScreenshotStackPreview(QList<QUrl> urls, QWidget* parent = nullptr);
    ~ScreenshotStackPreview() override;

    const QList<QUrl>& urls() const { return m_urls; }
    void setUrls(QList<QUrl> urls);
    // With reduced motion, hovering deepens the shadows only: no growth, no spreading, no animation.
    void setReduceMotion(bool reduce);
    bool isHovered() const { return m_hovered; }

    // How one card lies, by its depth (0 for the top card) and whether the stack is spread.
    struct CardPlacement {
        qreal rotationDegrees = 0; // clockwise
        QPointF offset; // right and up are positive x and negative y, as on screen
        friend bool operator==(const CardPlacement&, const CardPlacement&) = default;
    };
    static CardPlacement placement(int depth, qreal spread);
    // The cards' frame inside a view of `size`: 8 points in on every side, never below 1 × 1.
    static QSizeF cardSize(QSizeF size);

    QSize sizeHint() const override { return { 58, 48 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    // Starts reading the shown files that are not read or being read at `decodeSide` pixels.
    void requestImages(const QList<QUrl>& shown, int decodeSide);

    QList<QUrl> m_urls;
    QHash<QUrl, QImage> m_images; // null for a file that could not be read
    QSet<QUrl> m_requested;
    int m_decodeSide = 0;
    bool m_reduceMotion = false;
    bool m_hovered = false;
    qreal m_spread = 0; // 0 at rest, 1 spread
    QVariantAnimation* m_animation;
};

} // namespace glimplet
