/*
 * Builds the backdrop-kind picker: a tinted tray holding one checkable icon segment per entry of
 * the static modes list, with a caption under it naming the current kind. A segment's click writes
 * its mode through the binding and then calls refresh, which reads the binding back, checks only
 * the segment whose mode equals it and sets the caption. ModeSegment paints itself: a rounded face
 * whose fill follows checked, hovered and pressed state, with a centred icon tinted to contrast.
 * m_segments is filled in the same order as modes, and segment() and refresh() depend on that
 * pairing.
 */
#include "editor/panels/backdrop/BackgroundModeSelector.h"

#include "platform/icons/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace glimplet {

ModeSegment::ModeSegment(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
}

void ModeSegment::enterEvent(QEnterEvent* event)
{
    // Hover is tracked by hand because paintEvent draws the whole face itself; update() schedules
    // the repaint that shows or clears the hover fill.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ModeSegment::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ModeSegment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the antialiased rounded edge is drawn inside the widget instead of
    // being cut off at its border.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Qt::transparent;
    QColor tint = palette().color(QPalette::WindowText);
    // Checked wins over hover: the accent fill with the highlighted-text tint. An unchecked
    // hovered segment gets the text colour at 8 % opacity, or 14 % while pressed; otherwise the
    // face stays transparent.
    if (isChecked()) {
        fill = palette().color(QPalette::Highlight);
        tint = palette().color(QPalette::HighlightedText);
    } else if (m_hovered) {
        fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(isDown() ? 0.14f : 0.08f);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 7, 7);
    const int side = 18;
    // The icon is rendered for the device pixel ratio so it stays sharp on high-density screens,
    // then centred: in a 40 × 30 segment it lands at (11, 6).
    const QPixmap icon = Icons::pixmap(m_symbol, side, tint, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), icon);
}

QString BackgroundModeSelector::label(BackgroundMode mode)
{
    return mode == BackgroundMode::transparent ? QStringLiteral("Transparent") : toRaw(mode);
}

QString BackgroundModeSelector::symbol(BackgroundMode mode)
{
    switch (mode) {
    case BackgroundMode::wallpaper:
        return Icons::symbol("photo.on.rectangle");
    case BackgroundMode::gradient:
        return Icons::symbol("circle.lefthalf.filled");
    case BackgroundMode::solid:
        return Icons::symbol("paintpalette.fill");
    case BackgroundMode::image:
        return Icons::symbol("photo");
    case BackgroundMode::transparent:
        return Icons::symbol("checkerboard.rectangle");
    }
    // Reached only for a value outside the five enumerators, which yields an empty symbol.
    return {};
}

BackgroundModeSelector::BackgroundModeSelector(Binding<BackgroundMode> mode, QWidget* parent)
    : BoundControl(parent)
    , m_mode(std::move(mode))
{
    setObjectName(QStringLiteral("backgroundModeSelector"));
    setAccessibleName(QStringLiteral("Background type"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Created without a parent; adding it to the column reparents it to the selector.
    auto* tray = new QWidget;
    tray->setObjectName(QStringLiteral("backgroundModeTray"));
    // The faint rounded tray behind the segments.
    tray->setStyleSheet(
        QStringLiteral("#backgroundModeTray { background: rgba(127, 127, 127, 26); border-radius: 9px; }"));
    auto* row = new QHBoxLayout(tray);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(4);
    // The same index i is used for modes and m_segments, so segment i always shows and writes
    // modes[i].
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const BackgroundMode segmentMode = modes[i];
        auto* segment = new ModeSegment(symbol(segmentMode));
        segment->setObjectName(toRaw(segmentMode));
        segment->setToolTip(toRaw(segmentMode));
        segment->setAccessibleName(toRaw(segmentMode));
        // segmentMode is captured by value so each segment writes its own kind, even the current
        // one. Clicking a checkable button has already flipped its checked state, so refresh must
        // follow set: without it, clicking the current segment would leave it unchecked.
        connect(segment, &QAbstractButton::clicked, this, [this, segmentMode] {
            m_mode.set(segmentMode);
            refresh();
        });
        row->addWidget(segment);
        m_segments[i] = segment;
    }
    column->addWidget(tray);
    m_label = new QLabel;
    QFont font = m_label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_label);
    // Runs last because refresh needs every segment and the label to exist.
    refresh();
}

// A linear search through modes; a mode not in the list gives nullptr.
ModeSegment* BackgroundModeSelector::segment(BackgroundMode mode) const
{
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == mode)
            return m_segments[i];
    }
    return nullptr;
}

QString BackgroundModeSelector::labelText() const
{
    return m_label->text();
}

void BackgroundModeSelector::refresh()
{
    const BackgroundMode current = m_mode.get();
    // A current value missing from modes leaves every segment unchecked.
    for (std::size_t i = 0; i < modes.size(); ++i)
        m_segments[i]->setChecked(modes[i] == current);
    m_label->setText(label(current));
}

} // namespace glimplet
