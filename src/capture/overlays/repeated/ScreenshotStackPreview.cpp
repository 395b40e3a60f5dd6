/*
 * Draws the newest files, up to kMaximumCards of them, as rotated and offset cards around a
 * centred frame, with a badge counting every file. Hover enter and leave go through setHovered,
 * which animates m_spread between 0 and 1 over 320 ms or, with reduced motion, sets it to 0 at
 * once. paintEvent derives each card's placement from m_spread and passes the shown files to
 * requestImages. requestImages starts background decodes at the pixel size needed, caches the
 * results in m_images and repaints as each one arrives. setUrls trims both the cache and the
 * pending set down to the new list.
 */
#include "capture/overlays/repeated/ScreenshotStackPreview.h"

#include "platform/icons/Icons.h"
#include "platform/images/BackgroundImageLoad.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace glimplet {

namespace {

    // Progress 0 gives from and 1 gives to; values past 1, as the OutBack curve produces, go
    // beyond to.
    qreal lerp(qreal from, qreal to, qreal progress) { return from + (to - from) * progress; }

    // A few widening, fainter outlines stand in for a blurred shadow.
    void drawSoftShadow(QPainter& painter, const QRectF& rect, qreal radius, qreal opacity, qreal blur)
    {
        painter.setPen(Qt::NoPen);
        const int steps = 4;
        for (int i = steps; i >= 1; --i) {
            const qreal spread = blur * i / steps;
            painter.setBrush(QColor(0, 0, 0, qRound(255 * opacity / steps)));
            painter.drawRoundedRect(rect.adjusted(-spread, -spread, spread, spread), radius + spread, radius + spread);
        }
    }

} // namespace

ScreenshotStackPreview::CardPlacement ScreenshotStackPreview::placement(int depth, qreal spread)
{
    // Each level of depth turns the card further and moves it right and up; e.g. depth 2 at rest
    // gives 6° and (10, −8), and fully spread gives 16° and (16, −12).
    return { depth * lerp(3, 8, spread), QPointF(depth * lerp(5, 8, spread), -depth * lerp(4, 6, spread)) };
}

QSizeF ScreenshotStackPreview::cardSize(QSizeF size)
{
    // e.g. the panel's 272 × 82 preview gives 256 × 66 cards.
    return { std::max(1.0, size.width() - 16), std::max(1.0, size.height() - 16) };
}

ScreenshotStackPreview::ScreenshotStackPreview(QList<QUrl> urls, QWidget* parent)
    : QWidget(parent)
    , m_reduceMotion(qEnvironmentVariableIntValue("GLIMPLET_REDUCE_MOTION") == 1)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    m_animation->setDuration(320);
    // OutBack overshoots before settling, so m_spread briefly passes 1 when spreading and dips
    // below 0 when closing.
    m_animation->setEasingCurve(QEasingCurve::OutBack);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_spread = value.toReal();
        update();
    });
    // Goes through setUrls so the accessible name is set from the start.
    setUrls(std::move(urls));
}

ScreenshotStackPreview::~ScreenshotStackPreview() = default;

void ScreenshotStackPreview::setUrls(QList<QUrl> urls)
{
    m_urls = std::move(urls);
    // Drops cached images and pending marks only for files no longer listed, so appending one shot
    // reads just the new file.
    m_images.removeIf([this](const auto& entry) { return !m_urls.contains(entry.key()); });
    m_requested.removeIf([this](const QUrl& url) { return !m_urls.contains(url); });
    setAccessibleName(QStringLiteral("%1 screenshots in stack").arg(m_urls.size()));
    update();
}

void ScreenshotStackPreview::setReduceMotion(bool reduce)
{
    m_reduceMotion = reduce;
    // Stopping a running animation and setting the spread at once keeps a half-finished animation
    // from running on under the new setting.
    m_animation->stop();
    m_spread = m_hovered && !m_reduceMotion ? 1 : 0;
    update();
}

void ScreenshotStackPreview::setHovered(bool hovered)
{
    // Repeated enter or leave events change nothing, so a running animation is not restarted.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    const qreal target = m_hovered && !m_reduceMotion ? 1 : 0;
    m_animation->stop();
    if (m_reduceMotion) {
        m_spread = target;
        update();
        return;
    }
    // Starting from the current spread rather than from 0 or 1 lets a reversal in mid-animation
    // continue smoothly.
    m_animation->setStartValue(m_spread);
    m_animation->setEndValue(target);
    m_animation->start();
}

void ScreenshotStackPreview::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ScreenshotStackPreview::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ScreenshotStackPreview::requestImages(const QList<QUrl>& shown, int decodeSide)
{
    if (decodeSide != m_decodeSide) {
        // Another size: what was read is of the wrong size, and reads under way are for the old one.
        m_images.clear();
        m_requested.clear();
        m_decodeSide = decodeSide;
    }
    for (const QUrl& url : shown) {
        // A url once requested is skipped whether it was read, is pending or failed, so a failed
        // file is tried again only after the cache is cleared.
        if (m_requested.contains(url))
            continue;
        m_requested.insert(url);
        loadImageInBackground(
            this, url.toLocalFile(), { .maxPixelSize = decodeSide }, [this, url, decodeSide](QImage image) {
                if (decodeSide != m_decodeSide)
                    return;
                m_images.insert(url, std::move(image));
                update();
            });
    }
}

void ScreenshotStackPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const QColor text = palette().color(QPalette::WindowText);

    // With no files, a faint placeholder icon fills a third of the shorter side, at least 12
    // pixels, and no badge is drawn; e.g. 82 / 3 gives 27.
    if (m_urls.isEmpty()) {
        QColor tertiary = text;
        tertiary.setAlphaF(0.3);
        const int side = std::max(12, std::min(width(), height()) / 3);
        painter.drawPixmap(QRect(width() / 2 - side / 2, height() / 2 - side / 2, side, side),
            Icons::pixmap(QStringLiteral("photo.on.rectangle.angled"), side, tertiary, devicePixelRatioF()));
        return;
    }

    // On hover the whole stack grows by up to 2.5% about its centre.
    const qreal scale = lerp(1, 1.025, m_spread);
    painter.save();
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

    // Takes the last kMaximumCards urls, oldest first, so the newest is painted last and lies on
    // top.
    const QList<QUrl> shown = m_urls.mid(std::max<qsizetype>(0, m_urls.size() - kMaximumCards));
    // e.g. a 256 × 66 frame at device pixel ratio 2 asks for decodes of at most 512 pixels on the
    // longer side.
    const QSizeF frame = cardSize(bounds.size());
    const QRectF card(bounds.center() - QPointF(frame.width() / 2, frame.height() / 2), frame);
    // Decoded off the main thread, bounded to what the card can show, and kept: painting runs on every
    // frame of the hover animation. A card appears once its file is read; an unreadable file's never does.
    requestImages(shown, int(std::ceil(std::max(frame.width(), frame.height()) * devicePixelRatioF())));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto image = m_images.constFind(shown[i]);
        // A card whose image has not arrived or failed is skipped, but depth still comes from its
        // position in shown, so the remaining cards keep their places.
        if (image == m_images.cend() || image->isNull())
            continue;
        const int depth = int(shown.size() - 1 - i);
        const CardPlacement place = placement(depth, m_spread);
        painter.save();
        // Offsets the card, then turns it about its own centre.
        painter.translate(card.center() + place.offset);
        painter.rotate(place.rotationDegrees);
        painter.translate(-card.center());
        // The shadow sits 2 points lower; hovering doubles its opacity and widens it, with reduced
        // motion as well.
        drawSoftShadow(painter, card.translated(0, 2), 6, m_hovered ? 0.16 : 0.08, m_hovered ? 5 : 2);
        QPainterPath shape;
        shape.addRoundedRect(card, 6, 6);
        // Clipping to the rounded shape gives the image the same corners as the outline.
        painter.setClipPath(shape);
        // The window colour shows around an image whose aspect ratio differs from the card's.
        painter.fillRect(card, palette().color(QPalette::Window));
        // Fitted without cropping, e.g. 1920 × 1080 into 256 × 66 gives about 117 × 66, centred.
        const QSizeF fitted = QSizeF(image->size()).scaled(card.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(card.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *image);
        // Clipping is turned off before the outline, so the half of its stroke outside the path is
        // not cut away.
        painter.setClipping(false);
        QColor outline = text;
        outline.setAlphaF(0.15);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        painter.restore();
    }
    // The badge is drawn after the restore, so it does not grow with the hover scale.
    painter.restore();

    // The count of every file, in a white capsule 2 points in from the top-right corner.
    QFont font = this->font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const QString badge = QString::number(m_urls.size());
    // At least 17 wide, so one digit sits in a circle; longer counts get 4 points of padding on
    // each side.
    const qreal badgeWidth = std::max(17.0, QFontMetricsF(font).horizontalAdvance(badge) + 8);
    const QRectF badgeRect(bounds.right() + 1 - 2 - badgeWidth, bounds.top() + 2, badgeWidth, 17);
    drawSoftShadow(painter, badgeRect.translated(0, 1), 8.5, 0.18, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(badgeRect, 8.5, 8.5);
    // A fixed dark colour, since the capsule is white whatever the palette.
    painter.setPen(QColor::fromRgbF(0.06453f, 0.09773f, 0.27533f));
    painter.drawText(badgeRect, Qt::AlignCenter, badge);
}

} // namespace glimplet
