/*
 * Builds the guided character camera panel as one column: the camera frame, a message, the capture
 * button, an upload link, a captures header with a count, a row of eight step tiles and a progress
 * bar. The frame, button and tiles are private painters that hold a const reference to the panel.
 * They ask it and its GuidedCharacterCamera for state at paint time instead of caching anything.
 * refresh(), run on the camera's changed signal, pushes labels and enabled state and repaints
 * them. The camera starts on the first show and stops on a non-spontaneous hide. Button clicks
 * drive it through beginning, countdown and retake.
 */
#include "characters/camera/EmbeddedCharacterCapturePanel.h"

#include "characters/camera/CaptureStepLooks.h"
#include "characters/camera/GuidedCharacterCamera.h"
#include "platform/icons/Icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace glimplet {

namespace {

// Fixed RGB colours shared by the painters below; unlike the text colours, which come from
// palette(), these stay the same in every theme.
const QColor kSystemBlue(10, 132, 255);
const QColor kSystemGreen(52, 199, 89);
const QColor kSystemTeal(48, 176, 199);
const QColor kSystemPurple(175, 82, 222);
const QColor kSystemRed(255, 59, 48);

// Replaces the alpha outright, so withAlpha(kSystemGreen, 0.12) is that green at 12 % whatever
// alpha it had before.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// A default font at a pixel size rather than a point size, so it lines up with the fixed pixel
// geometry of the painters.
QFont roundedBold(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Draws `image` filling `target`, cropping what overflows (the aspect ratio is kept).
void drawFilled(QPainter& painter, const QRectF& target, const QImage& image)
{
    // Scales to cover and then centres. For example, a 640×480 image in a 300×280 target scales by
    // max(300/640, 280/480) = 0.583 to 373×280, so about 37 px are cropped off each side.
    const QSizeF scaled = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF placed(target.center().x() - scaled.width() / 2, target.center().y() - scaled.height() / 2,
        scaled.width(), scaled.height());
    // save/restore keeps the clip and smoothing hint from reaching later drawing; IntersectClip
    // keeps any clip already set, such as the frame's rounded shape.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, image);
    painter.restore();
}

// The camera frame: the final photo or the live image, the waist guide, the status pill, the countdown,
// the outline and the live badge.
class CameraFrame final : public QWidget {
public:
    // m_preview refers to the panel's own m_preview, so each frame the panel stores is seen on the
    // next paint without being copied here.
    CameraFrame(const EmbeddedCharacterCapturePanel& panel, const QImage& preview)
        : m_panel(panel)
        , m_preview(preview)
    {
        // The 300 px width matches the capture button's 300 px body.
        setFixedSize(300, 280);
        setAccessibleName(QStringLiteral("Camera"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const GuidedCharacterCamera& camera = m_panel.camera();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        QPainterPath shape;
        // Everything inside is clipped to this 20 px rounded shape, so the photo and overlays keep
        // the rounded corners.
        shape.addRoundedRect(bounds, 20, 20);
        painter.save();
        painter.setClipPath(shape);
        // A faint 6 % wash of the text colour shows when there is no image yet.
        painter.fillRect(bounds, withAlpha(palette().color(QPalette::WindowText), 0.06));
        // The final photo wins over the live image, so after the last shot the frame holds the
        // result.
        if (camera.finalPhoto())
            drawFilled(painter, bounds, *camera.finalPhoto());
        else if (!m_preview.isNull())
            drawFilled(painter, bounds, m_preview);
        // The guide and status pill show only while the run is unfinished, which is also the only
        // time statusCue() is non-empty.
        if (!camera.finished()) {
            paintWaistGuide(painter, bounds);
            paintStatus(painter, bounds);
        }
        // The clip is dropped before the outline, so the border stroke is not cut off at the
        // corners.
        painter.restore();

        // While capturing, the outline is a 2 px blue stroke; otherwise it is a 1 px faint one.
        const bool active = camera.captureActive();
        const double width = active ? 2 : 1;
        painter.setPen(QPen(
            active ? withAlpha(kSystemBlue, 0.75) : withAlpha(palette().color(QPalette::WindowText), 0.08),
            width));
        painter.setBrush(Qt::NoBrush);
        // The inset of half the pen width keeps the stroke inside the widget; for width 2 that is
        // 1 px on each side.
        painter.drawRoundedRect(bounds.adjusted(width / 2, width / 2, -width / 2, -width / 2), 20, 20);
        if (active)
            paintLiveBadge(painter);
    }

private:
    // A line near the bottom, split by a centred WAIST label and drawn in two passes.
    void paintWaistGuide(QPainter& painter, const QRectF& bounds)
    {
        const QFont font = roundedBold(8);
        const QFontMetricsF metrics(font);
        const QString waist = QStringLiteral("WAIST");
        const double textWidth = metrics.horizontalAdvance(waist);
        const double y = bounds.bottom() - 12 - metrics.height() / 2;
        const double left = bounds.left() + 18;
        const double right = bounds.right() - 18;
        // Each bar gets half of what is left after the text and a 7 px gap on either side. For 300
        // px bounds: (264 − text − 14) / 2, about 110 px with 30 px of text.
        const double lineWidth = (right - left - textWidth - 14) / 2;
        // A soft shadow first, then the white line.
        for (int pass = 0; pass < 2; ++pass) {
            const QColor line = pass == 0 ? withAlpha(Qt::black, 0.3) : withAlpha(Qt::white, 0.82);
            // The shadow pass is drawn 1 px lower.
            const QPointF offset = pass == 0 ? QPointF(0, 1) : QPointF();
            painter.setPen(Qt::NoPen);
            painter.setBrush(line);
            painter.drawRoundedRect(QRectF(left, y - 1, lineWidth, 2).translated(offset), 1, 1);
            painter.drawRoundedRect(QRectF(right - lineWidth, y - 1, lineWidth, 2).translated(offset), 1, 1);
            painter.setPen(pass == 0 ? withAlpha(Qt::black, 0.55) : QColor(Qt::white));
            painter.setFont(font);
            // The label starts 7 px after the left bar, the same gap that was subtracted above.
            painter.drawText(
                QRectF(left + lineWidth + 7, y - metrics.height() / 2, textWidth, metrics.height())
                    .translated(offset),
                Qt::AlignCenter, waist);
        }
    }

    void paintStatus(QPainter& painter, const QRectF& bounds)
    {
        const QString cue = m_panel.statusCue();
        const QFont font = roundedBold(15);
        const QFontMetricsF metrics(font);
        // The pill pads the cue by 13 px on each side and 7 px above and below; a radius of half
        // its height turns it into a capsule.
        const QSizeF pill(metrics.horizontalAdvance(cue) + 26, metrics.height() + 14);
        const QRectF pillRect(
            bounds.center().x() - pill.width() / 2, bounds.top() + 12, pill.width(), pill.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(Qt::black, 0.58));
        painter.drawRoundedRect(pillRect, pill.height() / 2, pill.height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pillRect, Qt::AlignCenter, cue);

        // A running countdown draws its number twice: a 45 % black copy 3 px lower as a shadow,
        // then white on top.
        if (const std::optional<int> count = m_panel.camera().countdown()) {
            const QString number = QString::number(*count);
            QFont big = roundedBold(76);
            painter.setFont(big);
            painter.setPen(withAlpha(Qt::black, 0.45));
            painter.drawText(bounds.translated(0, 3), Qt::AlignCenter, number);
            painter.setPen(Qt::white);
            painter.drawText(bounds, Qt::AlignCenter, number);
        }
    }

    void paintLiveBadge(QPainter& painter)
    {
        const QFont font = roundedBold(9);
        const QFontMetricsF metrics(font);
        const QString live = QStringLiteral("LIVE");
        const double dot = 7;
        // Width = 8 px left padding + 7 px dot + 4 px gap + text + 8 px right padding; the text
        // rect below skips the same 8 + 7 + 4 on the left.
        const QRectF badge(10, 10, 8 + dot + 4 + metrics.horizontalAdvance(live) + 8, metrics.height() + 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSystemRed);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(badge.left() + 8, badge.center().y() - dot / 2, dot, dot));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge.adjusted(8 + dot + 4, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, live);
    }

    const EmbeddedCharacterCapturePanel& m_panel;
    const QImage& m_preview;
};

// The capture button: a gradient capsule with an icon disc, title (and subtitle while idle) and an arrow,
// breathing while idle once the panel has started.
class CaptureButton final : public QAbstractButton {
public:
    explicit CaptureButton(const EmbeddedCharacterCapturePanel& panel)
        : m_panel(panel)
    {
        // The 300×54 body sits at (14, 10). The largest glow grows 13 px (6 + 7) and shifts 5 px
        // down, reaching 10 + 54 + 13 + 5 = 82 at the bottom and 14 − 13 = 1 at the left.
        setFixedSize(300 + 28, 54 + 28); // room for the glow
        setCursor(Qt::PointingHandCursor);
        m_breath.setStartValue(0.0);
        m_breath.setEndValue(1.0);
        m_breath.setDuration(1050);
        m_breath.setEasingCurve(QEasingCurve::InOutSine);
        // Each finished run flips direction and restarts, so the value swings 0 → 1 → 0, 1.05 s
        // each way, until it is stopped.
        QObject::connect(&m_breath, &QVariantAnimation::finished, this, [this] {
            m_breath.setDirection(m_breath.direction() == QAbstractAnimation::Forward
                    ? QAbstractAnimation::Backward
                    : QAbstractAnimation::Forward);
            m_breath.start();
        });
        // Every step of the animation repaints, because the paint reads currentValue() directly.
        QObject::connect(&m_breath, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void startBreathing()
    {
        // Starting again while running would restart from the current direction's start value, so
        // a second call is ignored.
        if (m_breath.state() != QAbstractAnimation::Running)
            m_breath.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const GuidedCharacterCamera& camera = m_panel.camera();
        const bool finished = camera.finished();
        const bool active = camera.captureActive();
        const bool pulsing = m_panel.capturePulse();
        // When not pulsing, breath is 0, so the scale and glow below fall back to their resting
        // values.
        const double breath = pulsing ? m_breath.currentValue().toDouble() : 0;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF body(14, 10, 300, 54);
        // Scales about the body's centre by at most 1.8 %: move the centre to the origin, scale,
        // then move it back.
        if (pulsing && !active && !finished) {
            const double scale = 1.0 + 0.018 * breath;
            painter.translate(body.center());
            painter.scale(scale, scale);
            painter.translate(-body.center());
        }
        // Disabled draws at 55 % opacity; the subtitle branch restores this same value after its
        // own dimming.
        if (!isEnabled())
            painter.setOpacity(0.55);

        // The glow.
        const bool strongGlow = pulsing && !active;
        const QColor glowColour = finished ? kSystemGreen : kSystemPurple;
        const double glowRadius = strongGlow ? 6 + 7 * breath : 6;
        const double glowOpacity = strongGlow ? 0.16 + 0.22 * breath : 0.16;
        // Four rounded rects grow by a quarter of the radius each, each at a quarter of the
        // opacity, so the glow is densest near the body. At breath 1 that is radius 13 and opacity
        // 0.38, or 0.095 per layer, all shifted 5 px down.
        for (int i = 1; i <= 4; ++i) {
            const double grow = glowRadius * i / 4;
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(glowColour, glowOpacity / 4));
            painter.drawRoundedRect(body.adjusted(-grow, -grow + 5, grow, grow + 5), 15 + grow, 15 + grow);
        }

        QLinearGradient fill(body.topLeft(), body.topRight());
        if (finished) {
            fill.setColorAt(0, kSystemGreen);
            fill.setColorAt(1, kSystemTeal);
        } else {
            fill.setColorAt(0, QColor::fromRgbF(0.38f, 0.25f, 0.93f));
            fill.setColorAt(1, QColor::fromRgbF(0.90f, 0.28f, 0.60f));
        }
        painter.setBrush(fill);
        painter.drawRoundedRect(body, 15, 15);

        // A 34 px disc 12 px in from the left and vertically centred; the 17 px icon is placed 8.5
        // px up and left of its centre.
        const QRectF disc(body.left() + 12, body.center().y() - 17, 34, 34);
        painter.setBrush(withAlpha(Qt::white, 0.22));
        painter.drawEllipse(disc);
        const QPixmap icon = Icons::pixmap(m_panel.captureButtonSymbol(), 17, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QPointF(disc.center().x() - 8.5, disc.center().y() - 8.5), icon);

        // The text width leaves room for the disc (34), its margin (12), a gap (10) and 30 px for
        // the arrow: 300 − 86 = 214 px.
        const QRectF text(disc.right() + 10, body.top(), body.width() - 34 - 12 - 10 - 30, body.height());
        painter.setPen(Qt::white);
        painter.setFont(roundedBold(14));
        // The subtitle shows only while idle: not capturing and not finished.
        const bool subtitle = !active && !finished;
        const QFontMetricsF titleMetrics(painter.font());
        if (subtitle) {
            QFont small;
            small.setPixelSize(10);
            small.setWeight(QFont::Medium);
            const QFontMetricsF smallMetrics(small);
            // The title and subtitle are stacked with a 1 px gap, and the pair is centred
            // vertically in the text area.
            const double top = text.center().y() - (titleMetrics.height() + 1 + smallMetrics.height()) / 2;
            painter.drawText(QRectF(text.left(), top, text.width(), titleMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, m_panel.captureButtonTitle());
            painter.setFont(small);
            // Multiplying keeps the disabled dimming when it applies, so a disabled subtitle draws
            // at 0.55 × 0.8.
            painter.setOpacity(painter.opacity() * 0.8);
            painter.drawText(
                QRectF(text.left(), top + titleMetrics.height() + 1, text.width(), smallMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Eight quick guided shots"));
            painter.setOpacity(isEnabled() ? 1.0 : 0.55);
        } else {
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_panel.captureButtonTitle());
        }
        const QPixmap arrow
            = Icons::pixmap(QStringLiteral("arrow.right"), 13, Qt::white, devicePixelRatioF());
        // The 13 px arrow sits 12 px from the body's right edge, centred vertically.
        painter.drawPixmap(QPointF(body.right() - 12 - 13, body.center().y() - 6.5), arrow);
    }

private:
    const EmbeddedCharacterCapturePanel& m_panel;
    QVariantAnimation m_breath;
};

// One step tile: the snapshot, fixture or guide portrait over the step's title.
class StepTile final : public QWidget {
public:
    StepTile(const EmbeddedCharacterCapturePanel& panel, CharacterCaptureStep step)
        : m_panel(panel)
        , m_step(step)
    {
        // The minimum is 5 px of padding on each side, a 48 px thumb, a 4 px gap, 12 px of title
        // and the bottom padding. The tile expands in width only, so the eight tiles, each with
        // stretch 1, share the row equally.
        setMinimumSize(10 + 10, 48 + 4 + 12 + 10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(captureStepTitle(step));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const GuidedCharacterCamera& camera = m_panel.camera();
        // A tile counts as current only while a capture is active; before beginning and after
        // finishing, no tile is highlighted.
        const bool current = camera.captureActive() && camera.current() == m_step;
        const bool done = camera.completed().contains(m_step);
        const QColor text = palette().color(QPalette::WindowText);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(done ? withAlpha(kSystemGreen, 0.12) : withAlpha(text, 0.04));
        painter.drawRoundedRect(bounds, 10, 10);

        const QRectF thumb(bounds.left() + 5, bounds.top() + 5, bounds.width() - 10, 48);
        // A taken snapshot, else a fixture, else the drawn guide portrait (see tileImage).
        if (const std::optional<QImage> image = m_panel.tileImage(m_step))
            drawFilled(painter, thumb, *image);
        else
            paintPortrait(painter, thumb, current);

        QFont font;
        font.setPixelSize(9);
        font.setWeight(current ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(current ? kSystemBlue : text);
        // The title fills from 4 px under the thumb to 5 px above the tile's bottom and is elided
        // to that width.
        const QRectF title(
            thumb.left(), thumb.bottom() + 4, thumb.width(), bounds.bottom() - 5 - thumb.bottom() - 4);
        painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop,
            QFontMetricsF(font).elidedText(captureStepTitle(m_step), Qt::ElideRight, title.width()));

        if (current) {
            painter.setPen(QPen(kSystemBlue, 1.5));
            painter.setBrush(Qt::NoBrush);
            // The 1.5 px stroke is inset by half its width so it stays inside the tile.
            painter.drawRoundedRect(bounds.adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        }
        if (done) {
            // A 12 px green disc 8 px in from the top-right corner, with a white tick drawn as a
            // three-point polyline.
            const QRectF mark(bounds.right() - 8 - 12, bounds.top() + 8, 12, 12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSystemGreen);
            painter.drawEllipse(mark);
            painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({ mark.topLeft() + QPointF(3.2, 6.2),
                mark.topLeft() + QPointF(5.2, 8.2), mark.topLeft() + QPointF(8.8, 4.2) }));
        }
    }

private:
    // The guide portrait: the step's emoji on a soft gradient, turned and with an arrow for the side steps.
    void paintPortrait(QPainter& painter, const QRectF& area, bool active)
    {
        const QColor text = palette().color(QPalette::WindowText);
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, withAlpha(text, 0.035));
        gradient.setColorAt(1, withAlpha(kSystemBlue, active ? 0.14 : 0.045));
        painter.fillRect(area, gradient);
        painter.save();
        painter.setClipRect(area);
        QFont font;
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(text);
        // Moving the origin to the area's centre makes the rotation below turn the emoji about its
        // own middle.
        painter.translate(area.center());
        if (m_step == CharacterCaptureStep::left || m_step == CharacterCaptureStep::right) {
            // A turn about the vertical axis shows as a narrowing; the arrow says which way.
            QTransform turn;
            // The transform is combined with the translation already set, not set in place of it.
            turn.rotate(m_step == CharacterCaptureStep::left ? -22.0 : 22.0, Qt::YAxis);
            painter.setTransform(turn, true);
        }
        // The text rect is centred on the translated origin, so the emoji lands in the middle of
        // the thumb.
        painter.drawText(QRectF(-30, -24, 60, 44), Qt::AlignCenter, captureStepEmoji(m_step));
        // Restoring before the arrow keeps the arrow upright and outside the clip.
        painter.restore();
        if (m_step == CharacterCaptureStep::left || m_step == CharacterCaptureStep::right) {
            const QString arrow = m_step == CharacterCaptureStep::left ? QStringLiteral("arrow.left")
                                                                       : QStringLiteral("arrow.right");
            const QColor tint = active ? kSystemBlue : palette().color(QPalette::PlaceholderText);
            const QPixmap icon = Icons::pixmap(arrow, 10, tint, devicePixelRatioF());
            // The arrow goes 27 px below the centre, but no lower than 10 px above the bottom. For
            // a 48 px thumb at top 5 the centre is 29, and min(56, 43) puts it at 43.
            painter.drawPixmap(
                QPointF(area.center().x() - 5, std::min(area.center().y() + 27, area.bottom() - 10)), icon);
        }
    }

    const EmbeddedCharacterCapturePanel& m_panel;
    CharacterCaptureStep m_step;
};

} // namespace

EmbeddedCharacterCapturePanel::EmbeddedCharacterCapturePanel(std::unique_ptr<GuidedCharacterCamera> camera,
    QHash<CharacterCaptureStep, QImage> fixtureSnapshots, QWidget* parent)
    : QWidget(parent)
    , m_camera(std::move(camera))
    , m_fixtures(std::move(fixtureSnapshots))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    auto* column = new QVBoxLayout();
    column->setSpacing(10);
    // The frame gets a reference to m_preview, which the frameArrived handler below overwrites.
    m_frame = new CameraFrame(*this, m_preview);
    column->addWidget(m_frame, 0, Qt::AlignHCenter);
    m_message = new QLabel(this);
    // A fixed 360 px width with word wrap keeps long camera messages from widening the panel.
    m_message->setFixedWidth(360);
    m_message->setMinimumHeight(34);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    QFont caption = m_message->font();
    caption.setPixelSize(11);
    m_message->setFont(caption);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    auto* button = new CaptureButton(*this);
    // Every click is interpreted by activateCaptureButton according to the camera's state.
    connect(button, &QAbstractButton::clicked, this, &EmbeddedCharacterCapturePanel::activateCaptureButton);
    // m_button is stored as the base type; showEvent casts it back to CaptureButton, relying on
    // this assignment.
    m_button = button;
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    auto* upload = new QPushButton(QStringLiteral("Upload an image instead"), this);
    upload->setFlat(true);
    upload->setCursor(Qt::PointingHandCursor);
    upload->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; }"));
    // The upload click is forwarded straight to uploadRequested.
    connect(upload, &QPushButton::clicked, this, &EmbeddedCharacterCapturePanel::uploadRequested);
    column->addWidget(upload, 0, Qt::AlignHCenter);
    layout->addLayout(column);

    auto* header = new QHBoxLayout();
    auto* captures = new QLabel(QStringLiteral("Your captures"), this);
    QFont bold = caption;
    bold.setBold(true);
    captures->setFont(bold);
    header->addWidget(captures);
    header->addStretch();
    m_count = new QLabel(this);
    m_count->setFont(caption);
    m_count->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_count);
    layout->addLayout(header);

    auto* grid = new QHBoxLayout();
    grid->setSpacing(6);
    // One tile per step in capture order; m_tiles keeps them so refresh() can repaint each one.
    for (CharacterCaptureStep step : kCharacterCaptureSteps) {
        auto* tile = new StepTile(*this, step);
        m_tiles.append(tile);
        grid->addWidget(tile, 1);
    }
    layout->addLayout(grid);

    m_progress = new QProgressBar(this);
    // The range 0 … 8 matches the eight steps, so the value is simply the number completed.
    m_progress->setRange(0, 8);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    layout->addWidget(m_progress);

    // refresh() is the single place where text, enabled state and repaints follow the camera.
    connect(m_camera.get(), &GuidedCharacterCamera::changed, this, &EmbeddedCharacterCapturePanel::refresh);
    // photoTaken is emitted only when photoFinished leaves a final photo behind.
    connect(m_camera.get(), &GuidedCharacterCamera::photoFinished, this, [this] {
        if (m_camera->finalPhoto())
            Q_EMIT photoTaken(*m_camera->finalPhoto());
    });
    // The live image: every frame of the running camera, the way round it arrives.
    connect(&m_camera->backend(), &CameraBackend::frameArrived, this, [this](const QImage& frame) {
        // Storing and then repainting only the frame keeps the tiles and labels from repainting on
        // every camera frame.
        m_preview = frame;
        m_frame->update();
    });
    // An initial refresh fills the labels and button state before the camera sends any signal.
    refresh();
}

EmbeddedCharacterCapturePanel::~EmbeddedCharacterCapturePanel() = default;

QString EmbeddedCharacterCapturePanel::captureButtonTitle() const
{
    // The title follows the same three states as the click handler: finished, capturing (with or
    // without a countdown), and idle.
    if (m_camera->finished())
        return QStringLiteral("Retake last capture");
    if (m_camera->captureActive())
        return m_camera->countdown() ? QStringLiteral("Hold your pose") : QStringLiteral("Start countdown");
    return QStringLiteral("Start your character");
}

QString EmbeddedCharacterCapturePanel::captureButtonSymbol() const
{
    if (m_camera->finished())
        return Icons::symbol("arrow.counterclockwise");
    if (m_camera->captureActive())
        return Icons::symbol("camera.fill");
    return Icons::symbol("sparkles");
}

bool EmbeddedCharacterCapturePanel::captureButtonEnabled() const
{
    // The button is disabled until the camera has started and during a countdown, so clicks then
    // never reach activateCaptureButton.
    return m_camera->started() && !m_camera->countdown();
}

QString EmbeddedCharacterCapturePanel::statusCue() const
{
    if (m_camera->finished())
        return {};
    if (m_camera->captureActive())
        return captureStepCue(m_camera->current());
    return QStringLiteral("Look toward the camera");
}

QString EmbeddedCharacterCapturePanel::capturesCount() const
{
    // For example, three completed steps give "3/8".
    return QStringLiteral("%1/8").arg(m_camera->completed().size());
}

std::optional<QImage> EmbeddedCharacterCapturePanel::tileImage(CharacterCaptureStep step) const
{
    // A real snapshot takes precedence over a fixture for the same step.
    if (m_camera->snapshots().contains(step))
        return m_camera->snapshots().value(step);
    if (m_fixtures.contains(step))
        return m_fixtures.value(step);
    return std::nullopt;
}

void EmbeddedCharacterCapturePanel::activateCaptureButton()
{
    GuidedCharacterCamera& camera = *m_camera;
    if (camera.finished()) {
        camera.retakeLast();
        return;
    }
    if (!camera.captureActive()) {
        camera.beginCapture();
        return;
    }
    // A countdown starts only when camera.latest() is set, the camera has started and no countdown
    // task is running, so repeated clicks never stack countdowns.
    if (camera.latest() && camera.started() && !camera.hasCountdownTask())
        camera.startCountdown(false);
}

void EmbeddedCharacterCapturePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_started limits the pulse, the breathing and the camera start to the first show.
    if (m_started)
        return;
    m_started = true;
    m_capturePulse = true;
    static_cast<CaptureButton*>(m_button)->startBreathing();
    m_camera->start();
}

void EmbeddedCharacterCapturePanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, such as a minimised window; only a hide made
    // by the application stops the camera.
    if (m_started && !event->spontaneous())
        m_camera->stop();
}

void EmbeddedCharacterCapturePanel::refresh()
{
    m_message->setText(m_camera->message());
    m_button->setEnabled(captureButtonEnabled());
    // The tooltip describes what the next click does in each state.
    m_button->setToolTip(m_camera->captureActive()
            ? QStringLiteral("Starts the three-second countdown for this guided photo")
            : QStringLiteral("Begins the eight guided character photos"));
    m_button->setAccessibleName(captureButtonTitle());
    m_count->setText(capturesCount());
    const int done = static_cast<int>(m_camera->completed().size());
    m_progress->setValue(done);
    // The bar turns green once the run is finished. The style sheet is rebuilt each time with the
    // colour's name, for example #34c759 for the green.
    const QColor bar = m_camera->finished() ? kSystemGreen : kSystemBlue;
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: rgba(128,128,128,50); }"
                       "QProgressBar::chunk { border-radius: 3px; background: %1; }")
            .arg(bar.name()));
    // The frame and tiles read the camera state only when painted, so each refresh repaints them.
    m_frame->update();
    for (QWidget* tile : m_tiles)
        tile->update();
}

} // namespace glimplet
