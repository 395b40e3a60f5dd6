/*
 * Shows one recent capture as a fixed 58 × 48 thumbnail that either hosts a playing GIF child or
 * paints a still decoded off the main thread, with a "photo" placeholder while nothing is decoded.
 * loadContent is the single entry for content: the constructor, setUrl and the first show all go
 * through it, and it defers reading while the widget is hidden. Hover changes only the scale that
 * paintEvent applies to the still, animated unless reduced motion is on.
 */
#include "app/shell/RecentCaptureThumbnail.h"

#include "app/shell/AnimatedGIFPreview.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"
#include "platform/images/BackgroundImageLoad.h"

#include <QPainter>
#include <QVariantAnimation>

namespace glimplet {

namespace {
constexpr qreal kThumbnailCornerRadius = 7;
constexpr qreal kHoverScale = 1.045;
constexpr int kAnimationMs = 200;
// Enough pixels for a sharp 58 × 48 thumbnail on a display of scale 3, without decoding a tall capture
// whole.
constexpr int kDecodeSize = 3 * 2 * kHoverScale * RecentCaptureThumbnail::kWidth;
} // namespace

RecentCaptureThumbnail::RecentCaptureThumbnail(const QUrl& url, bool isHovered, QWidget* parent)
    : QWidget(parent)
    , m_url(url)
    , m_isHovered(isHovered)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(kWidth, kHeight);
    // A thumbnail built under an already hovered row starts at the grown size with no animation;
    // with reduced motion it starts at 1.
    m_scale = isHovered && !MotionPreference::reduceMotion() ? kHoverScale : 1;
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    // The animation only feeds m_scale; paintEvent reads it, so each step needs a repaint.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toReal();
        update();
    });
    loadContent();
}

RecentCaptureThumbnail::~RecentCaptureThumbnail() = default;

void RecentCaptureThumbnail::loadContent()
{
    m_image = {};
    // m_gif is a QPointer, so it reads null after this delete and also after Qt destroys the
    // child.
    delete m_gif;
    // The rows are rebuilt after every capture, also while the popover is closed: read the file only
    // once the thumbnail is on screen.
    m_loadWhenShown = !isVisible();
    if (m_loadWhenShown)
        return;
    if (MenuBarPopoverModel::isGIF(m_url)) {
        m_gif = new AnimatedGIFPreview(m_url, this);
        m_gif->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_gif->setGeometry(rect());
        m_gif->show();
    } else {
        const QUrl url = m_url;
        // The decode is capped at 363 pixels (3 × 2 × 1.045 × 58 = 363.66, truncated).
        loadImageInBackground(
            this, url.toLocalFile(), { .maxPixelSize = int(kDecodeSize) }, [this, url](QImage image) {
                // A later setUrl has asked for another file meanwhile.
                if (url != m_url || m_gif)
                    return;
                m_image = std::move(image);
                update();
            });
    }
    // Repaints at once so the cleared still gives way to the placeholder until the decode arrives.
    update();
}

void RecentCaptureThumbnail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadWhenShown)
        loadContent();
}

void RecentCaptureThumbnail::setUrl(const QUrl& url)
{
    if (url == m_url)
        return;
    m_url = url;
    loadContent();
}

void RecentCaptureThumbnail::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    const qreal target = hovered ? kHoverScale : 1;
    // Stopping first lets a reversal start from the current scale: leaving halfway at 1.02
    // animates 1.02 → 1, not 1.045 → 1.
    m_animation->stop();
    if (MotionPreference::reduceMotion()) {
        m_scale = target;
        update();
        return;
    }
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(target);
    m_animation->start();
}

void RecentCaptureThumbnail::paintEvent(QPaintEvent*)
{
    // The GIF child covers the whole rect and draws itself.
    if (m_gif)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(ShellPainting::continuousRoundedRect(QRectF(rect()), kThumbnailCornerRadius));
    if (!m_image.isNull()) {
        // Fill the frame, keeping the shape: the overflow is cropped by the clip.
        const QSizeF filled
            = QSizeF(m_image.size()).scaled(QSizeF(size()) * m_scale, Qt::KeepAspectRatioByExpanding);
        // A 1200 × 800 still in the 58 × 48 frame at scale 1 becomes 72 × 48, placed at x = 29 −
        // 36 = −7, so 7 pixels are cropped on each side.
        const QRectF target(
            QPointF(width() / 2.0 - filled.width() / 2, height() / 2.0 - filled.height() / 2), filled);
        painter.drawImage(target, m_image);
        return;
    }
    // Reached while the decode is pending or when the file gave no image.
    painter.fillRect(rect(), ShellPainting::secondary(this, 0.12));
    const int side = 16;
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
        Icons::pixmap(QStringLiteral("photo"), side, ShellPainting::secondary(this), devicePixelRatioF()));
}

} // namespace glimplet
